// fuzz/fuzz_csstokens.cpp
// Feeds any bytes to the CSS tokenizer in random pieces, in sheet and in value mode.
#include "doc/css/CssTokenDump.h"
#include "fuzz/FuzzInput.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and the mode.
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::ChunkSizes chunks(data[0]);
    std::vector<size_t> pieces;
    for (size_t at = 0; at < text.size(); at += pieces.back())
        pieces.push_back(chunks.Next());
    DumpCssTokens(text, (data[0] & 0x80) != 0, pieces);
    return 0;
}
