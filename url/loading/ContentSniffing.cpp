// url/loading/ContentSniffing.cpp
// Recognising the content type of untyped data by its first bytes.
#include "url/loading/ContentSniffing.h"

#include "core/viewers/ContentType.h"
#include "url/loading/HtmlTokenizerHooks.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <QByteArrayAlgorithms>
#include <cstring>

namespace {

// Data shorter than this waits for more while the load runs.
constexpr uint64_t kSniffLength = 512;

// The element names of the tag table, by element type from 256.
constexpr const char* kTagNames[] = {
    "A",        "P",         "I",          "B",        "U",        "S",        "Q",        "LI",       "UL",
    "OL",       "DL",        "DT",         "DD",       "H1",       "H2",       "H3",       "H4",       "H5",
    "H6",       "HR",        "BR",         "EM",       "TT",       "TH",       "TR",       "TD",       "BQ",
    "IMG",      "PRE",       "DIR",        "DIV",      "KBD",      "VAR",      "XMP",      "MAP",      "WBR",
    "BIG",      "DFN",       "SUB",        "SUP",      "BDO",      "COL",      "DEL",      "INS",      "MENU",
    "FONT",     "AREA",      "META",       "NOBR",     "FORM",     "HEAD",     "BODY",     "BASE",     "HTML",
    "CITE",     "CODE",      "SAMP",       "SPAN",     "LINK",     "ABBR",     "TABLE",    "INPUT",    "TITLE",
    "FRAME",    "SMALL",     "STYLE",      "IMAGE",    "EMBED",    "PARAM",    "LABEL",    "TBODY",    "TFOOT",
    "THEAD",    "OBJECT",    "APPLET",     "STRIKE",   "STRONG",   "SELECT",   "OPTION",   "CENTER",   "SCRIPT",
    "KEYGEN",   "BUTTON",    "IFRAME",     "LEGEND",   "CAPTION",  "ADDRESS",  "ISINDEX",  "LISTING",  "BGSOUND",
    "NOEMBED",  "ACRONYM",   "TEXTAREA",   "BASEFONT", "FRAMESET", "NOFRAMES", "NOSCRIPT", "COLGROUP", "OPTGROUP",
    "FIELDSET", "PLAINTEXT", "BLOCKQUOTE",
};
constexpr int kFirstTag = 256;
constexpr int kOtherTag = 358;
constexpr int kTextRun = 128;
constexpr int kEndTag = 1024;

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAlpha(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A '<' that starts markup: followed by '?', '!', '/' or a letter.
bool StartsMarkup(const char* p, const char* end)
{
    if (p + 1 >= end)
        return false;
    const unsigned char next = static_cast<unsigned char>(p[1]);
    return next == '?' || next == '!' || next == '/' || IsAlpha(next);
}

// The end of a comment that begins at p (after "<!--"): two hyphens not followed by a third,
// optional white space and '>'. Null when there is none.
const char* FindCommentEnd(const char* p, const char* end)
{
    for (; p + 1 < end; ++p) {
        if (p[0] != '-' || p[1] != '-')
            continue;
        const char* q = p + 2;
        if (q < end && *q == '-')
            continue;
        while (q < end && IsSpace(static_cast<unsigned char>(*q)))
            ++q;
        if (q < end && *q == '>')
            return q + 1;
    }
    return nullptr;
}

// The '>' that closes a tag whose attributes start at p: quoted values end only at their
// closing quote; when a quote never closes, the first '>' after p. Null without any '>'.
const char* FindTagEnd(const char* p, const char* end)
{
    char quote = 0;
    for (const char* q = p; q < end; ++q) {
        if (quote) {
            if (*q == quote)
                quote = 0;
        } else if (*q == '"' || *q == '\'') {
            // A quote opens a value only after '=' (and blanks).
            const char* before = q - 1;
            while (before >= p && IsSpace(static_cast<unsigned char>(*before)))
                --before;
            if (before >= p && *before == '=')
                quote = *q;
        } else if (*q == '>') {
            return q;
        }
    }
    return static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
}

}  // namespace

int SniffTagCode(const char* name, size_t length)
{
    if (length == 0 || length > 10)
        return kOtherTag;
    for (size_t i = 0; i < sizeof kTagNames / sizeof kTagNames[0]; ++i) {
        if (std::strlen(kTagNames[i]) == length && qstrnicmp(kTagNames[i], name, length) == 0)
            return kFirstTag + static_cast<int>(i);
    }
    return kOtherTag;
}

int ScanSniffToken(const char*& position, const char* end)
{
    if (position >= end)
        return -1;
    const char* p = position;
    // A text run up to markup; a '<' at the very end of the data stops it too.
    while (p < end && !(*p == '<' && (StartsMarkup(p, end) || p + 1 == end)))
        ++p;
    if (p > position) {
        position = p;
        return kTextRun;
    }
    ++p;
    while (p < end && IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    bool endTag = false;
    if (p < end && *p == '/') {
        endTag = true;
        ++p;
    }
    const char* name = p;
    while (p < end && IsAlnum(static_cast<unsigned char>(*p)))
        ++p;
    const size_t nameLength = static_cast<size_t>(p - name);
    if (nameLength == 0 && !endTag && end - p >= 3 && std::memcmp(p, "!--", 3) == 0) {
        if (const char* after = FindCommentEnd(p + 3, end)) {
            position = after;
            return kOtherTag;
        }
        // An unclosed comment ends at the first '>' after "<!"; without one it is text.
        const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
        position = close ? close + 1 : end;
        return close ? kOtherTag : kTextRun;
    }
    const char* close = FindTagEnd(p, end);
    if (!close) {
        position = end;
        return kTextRun;
    }
    int type = kOtherTag;
    if (p < end && (*p == '>' || IsSpace(static_cast<unsigned char>(*p)) || *p == '/'))
        type = SniffTagCode(name, nameLength);
    position = close + 1;
    return endTag ? type + kEndTag : type;
}

bool IsPngSignature(const unsigned char* bytes, size_t length)
{
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes && length >= 8 && std::memcmp(bytes, kPng, 8) == 0;
}

bool IsGifSignature(const unsigned char* bytes, size_t length)
{
    return bytes && length >= 5 && std::memcmp(bytes, "GIF8", 4) == 0 && (bytes[4] == '7' || bytes[4] == '9');
}

bool IsJpegSignature(const unsigned char* bytes, size_t length)
{
    return bytes && length >= 10 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF &&
        std::memcmp(bytes + 6, "JFIF", 4) == 0;
}

int DetectContentType(UrlLoadState* state, UrlDataReader* reader)
{
    (void)state;
    if (!reader)
        return ContentNoViewer;
    bool more = false;
    const size_t length = reader->ReadData(more);
    if (!length || !reader->GetBuffer())
        return ContentNoViewer;
    const char* data = reader->GetBuffer();
    const char* end = data + length;
    const char* p = data;
    while (p < end && IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    const size_t left = static_cast<size_t>(end - p);
    if (left >= 15 && qstrnicmp(p, "<!DOCTYPE HTML", 14) == 0)
        return ContentHtml;
    if (left > 5 && qstrnicmp(p, "<?xml", 5) == 0 && IsSpace(static_cast<unsigned char>(p[5])))
        return ContentXml;
    if (left) {
        HtmlTokenizerHooks* tokenizer = HtmlTokenizerHooks::Installed();
        const char* position = p;
        for (;;) {
            const int code = tokenizer ? tokenizer->GetNextToken(position, end) : ScanSniffToken(position, end);
            if (code == -1)
                break;
            if (code != kTextRun && code != kOtherTag)
                return ContentHtml;
        }
    }
    bool printable = true;
    for (const char* q = data; q < end && printable; ++q) {
        const unsigned char c = static_cast<unsigned char>(*q);
        printable = IsSpace(c) || (c >= 0x20 && c < 0x7F);
    }
    if (printable)
        return ContentText;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (IsPngSignature(bytes, length))
        return ContentPng;
    if (IsGifSignature(bytes, length))
        return ContentGif;
    if (IsJpegSignature(bytes, length))
        return ContentJpeg;
    return ContentNoViewer;
}

void SniffContentType(UrlLoadState* state)
{
    if (!state || state->GetContentType() != ContentUnknown)
        return;
    if (state->DataPresent() < kSniffLength && state->GetLoadStatus() != URL_LOADED)
        return;
    // The bytes are looked at as stored (decoded, but not converted to the document's
    // character set, which would change the signatures).
    UrlDataReader* reader = state->CreateDataReader(nullptr, false);
    const int type = DetectContentType(state, reader);
    delete reader;
    state->SetContentType(type);
    if (const char* mime = MimeTypeFromContentType(type))
        state->SetMimeTypeText(mime);
}
