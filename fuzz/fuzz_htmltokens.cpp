// fuzz/fuzz_htmltokens.cpp
// Feeds any bytes to the HTML tokenizer in random pieces, as the document feeder reads markup.
#include "doc/html/HtmlTokenDump.h"
#include "fuzz/FuzzInput.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and whether the text is preformatted.
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::ChunkSizes chunks(data[0]);
    std::vector<size_t> pieces;
    for (size_t at = 0; at < text.size(); at += pieces.back())
        pieces.push_back(chunks.Next());
    DumpHtmlTokens(text, (data[0] & 0x80) != 0, pieces);
    return 0;
}
