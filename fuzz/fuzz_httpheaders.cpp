// fuzz/fuzz_httpheaders.cpp
// Collects any bytes as a response header block in random pieces, parses it into a header list and splits values.
#include "comm/http/HttpHeader.h"
#include "comm/http/HttpHeaderBlock.h"
#include "comm/http/HttpHeaderList.h"
#include "core/text/ParameterList.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and the parameter flags; the rest arrives as the
    // connection would receive it.
    if (size == 0)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const size_t length = size - 1;
    fuzz::ChunkSizes chunks(data[0]);
    HttpHeaderBlock block;
    size_t at = 0;
    while (at < length && !block.Complete()) {
        const size_t n = std::min(chunks.Next(), length - at);
        block.Append(bytes + at, n);
        at += n;
    }
    HttpHeaderList list;
    list.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    list.ParseCopy(block.Text().data(), block.Text().size());
    for (const char* name : HttpHeaderNames)
        for (HttpHeader* h = list.Find(name); h; h = list.Find(name, h))
            h->GetParameters(nullptr, 0, data[0] & 0xFF);
    for (HttpHeader* h = list.FirstHeader(); h; h = h->Next())
        list.Find(h->Name(), nullptr, 2);

    // The same bytes as a list parsed in place, as the trailers are.
    const size_t whole = std::min<size_t>(length, 1 << 16);
    char* text = new char[whole + 1];
    std::copy(bytes, bytes + whole, text);
    text[whole] = '\0';
    HttpHeaderList trailers;
    trailers.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    trailers.Parse(text, HttpHeaderList::TakeText);
    trailers.FindValue(HttpHeaderNames[HTTP_CONTENT_TYPE]);
    return 0;
}
