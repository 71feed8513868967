// url/names/TextToHtml.cpp
// Outside text made safe for generated HTML pages, with the addresses in it turned into links.
#include "url/names/TextToHtml.h"

#include "url/names/UrlScheme.h"

#include <string>

namespace {

// Escapes text for HTML and, unless links are off, wraps addresses in anchors. TextToHtml makes
// one pass and writes escaped characters as it goes; when a ":" shows that the word before it is a
// known scheme, it cuts the output back to the start of that word and writes the link instead. The
// two other public functions are the same pass with links off.
void AppendEscaped(std::string& out, char c)
{
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        out += c;
        break;
    }
}

bool IsSchemeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
        c == '.';
}

bool EndsLink(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '"' || c == '>' ||
        c == ')';
}

}  // namespace

std::string TextToHtml(std::string_view text, bool noLinks)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Where the current run of scheme characters began, in the text and in the output.
    size_t wordStart = 0;
    // Escaping makes the output longer than the text, so both positions are needed: after "a&"
    // wordStart is 2 and wordOut 6.
    size_t wordOut = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A ":" with no scheme characters before it cannot start a link.
        if (!noLinks && c == ':' && wordStart < i) {
            const std::string word(text.substr(wordStart, i - wordStart));
            if (LookupUrlScheme(word.c_str()) != URL_UNKNOWN) {
                size_t end = i + 1;
                while (end < text.size() && !EndsLink(text[end]))
                    ++end;
                std::string link;
                for (char l : text.substr(wordStart, end - wordStart))
                    AppendEscaped(link, l);
                // Removes the scheme word, which was already written as plain text.
                out.resize(wordOut);
                out += "<A href=\"";
                out += link;
                out += "\">";
                out += link;
                out += "</A>";
                i = end;
                // The character that ended the link is handled by the next round as ordinary text.
                wordStart = i;
                wordOut = out.size();
                continue;
            }
        }
        AppendEscaped(out, c);
        ++i;
        if (!IsSchemeChar(c)) {
            wordStart = i;
            wordOut = out.size();
        }
    }
    return out;
}

std::string EscapeHtml(std::string_view text)
{
    return TextToHtml(text, true);
}

std::string EscapeHtmlText(std::string_view text)
{
    return TextToHtml(text, true);
}
