// doc/css/CssTokenDump.cpp
// The CSS token dump behind tirel-parse css-tokens and the tokenizer's data-file tests.
#include "doc/css/CssTokenDump.h"

#include "doc/css/CssTokenizer.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/DumpText.h"

bool CssTokenCarriesText(unsigned token)
{
    if (IsCssNumberToken(token))
        return true;
    switch (token) {
    case CSS_TOKEN_AT_NUMBER:
    case CSS_TOKEN_IDENT:
    case CSS_TOKEN_STRING:
    case CSS_TOKEN_ESCAPED_STRING:
    case CSS_TOKEN_AT_KEYWORD:
    case CSS_TOKEN_HASH:
    case CSS_TOKEN_FUNCTION:
    case CSS_TOKEN_URL:
    case CSS_TOKEN_RGB:
    case CSS_TOKEN_ATTR:
    case CSS_TOKEN_COUNTER:
    case CSS_TOKEN_COUNTERS:
    case CSS_TOKEN_CLASS:
    case CSS_TOKEN_NAMESPACE:
    case CSS_TOKEN_ATTRIBUTE_SELECTOR:
        return true;
    default:
        return false;
    }
}

std::string DumpCssTokens(const std::string& data, bool valueMode, const std::vector<size_t>& pieces)
{
    const bool previousMode = CssValueMode();
    SetCssValueMode(valueMode);
    std::string out;
    std::string buffer;
    size_t offset = 0;
    size_t piece = 0;
    for (;;) {
        const bool last = piece >= pieces.size() || offset + pieces[piece] >= data.size();
        const size_t take = last ? data.size() - offset : pieces[piece];
        buffer.append(data, offset, take);
        offset += take;
        ++piece;
        const char* begin = buffer.data();
        const char* end = begin + buffer.size();
        const char* position = begin;
        for (;;) {
            // Blanks before a token are not a move: an error that only skipped them is
            // stepped over like one that moved nothing.
            while (position < end && IsAsciiSpace(static_cast<unsigned char>(*position)))
                ++position;
            const char* before = position;
            const char* start = nullptr;
            int32_t length = 0;
            const uint32_t token = GetCssToken(position, start, length, end, !last);
            if (token == CSS_TOKEN_MORE) {
                if (position >= end || !last)
                    break;
                // Nothing more will come, yet the tokenizer asks for it: step over the byte.
                ++position;
                continue;
            }
            out += std::to_string(token);
            if (CssTokenCarriesText(token)) {
                out += ' ';
                AppendQuoted(out, start, static_cast<size_t>(length));
            }
            out += '\n';
            if (token == CSS_TOKEN_ERROR && position == before)
                ++position;
        }
        buffer.erase(0, static_cast<size_t>(position - begin));
        if (last)
            break;
    }
    SetCssValueMode(previousMode);
    return out;
}
