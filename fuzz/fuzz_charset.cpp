// fuzz/fuzz_charset.cpp
// Feeds any bytes through a document's character converter, chosen as a load chooses it:
// by content type, MIME type and response charset, then by the META or @charset scanner.
#include "doc/charset/CharsetNames.h"
#include "doc/charset/DocumentConverter.h"
#include "doc/charset/DocumentConverterFactory.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The content types a converter is made for: HTML, plain text, CSS and a generic one.
constexpr int kContentTypes[] = {1, 5, 29, 31};
constexpr const char* kMimeTypes[] = {"text/html", "text/plain", "text/css", "application/octet-stream"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and the content type; the rest is the response
    // charset, a NUL, and the data.
    if (size == 0)
        return 0;
    const int kind = data[0] & 3;
    std::vector<std::string> parts = fuzz::SplitInput(data + 1, size - 1, 2);
    GetCanonicalCharset(parts[0].c_str());
    std::unique_ptr<DocumentConverter> converter =
        CreateCharsetConverter(kContentTypes[kind], kMimeTypes[kind], parts[0].empty() ? nullptr : parts[0].c_str());
    if (!converter)
        return 0;
    // Input and output room come in random sizes, as a data reader's buffer fills and drains.
    fuzz::ChunkSizes chunks(data[0]);
    const std::string& text = parts[1];
    std::vector<char> out(4096);
    size_t at = 0;
    while (at < text.size()) {
        const size_t piece = std::min(chunks.Next(), text.size() - at);
        size_t room = chunks.Next();
        size_t consumed = 0;
        size_t written = converter->Convert(text.data() + at, piece, out.data(), room, consumed);
        if (written > room)
            std::abort();
        // A converter that neither takes nor gives anything with room to spare would make
        // a reader spin for ever.
        if (consumed == 0 && written == 0) {
            written = converter->Convert(text.data() + at, piece, out.data(), out.size(), consumed);
            if (consumed == 0 && written == 0)
                std::abort();
        }
        if (written > out.size() || consumed > piece)
            std::abort();
        at += consumed;
    }
    for (int rounds = 0; converter->Flush(out.data(), chunks.Next()) > 0; ++rounds) {
        if (rounds > 1 << 16)
            std::abort();
    }
    return 0;
}
