// doc/html/HtmlTokenDump.cpp
// The token dump behind tirel-parse tokens and the tokenizer's data-file tests.
#include "doc/html/HtmlTokenDump.h"

#include "doc/html/HtmlNames.h"
#include "doc/html/HtmlTokenizer.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/DumpText.h"

namespace {

// Turns HTML text into one line per token. DumpHtmlTokens hands the pieces to a TokenFeeder, which
// appends each to its buffer, steps through the tokens and erases what was read, so an unfinished
// construct meets the next piece. The mode kept between steps picks the scanner: a start tag can
// switch to raw or plain text, and the end of the raw text switches back to markup.
constexpr int kAttributeSlots = 100;

enum class Mode {
    Markup,
    RawText,
    PlainText
};

bool IsRawTextType(int type)
{
    return type == HE_SCRIPT || type == HE_STYLE || type == HE_TITLE || type == HE_TEXTAREA;
}

// An end tag's code is its element type plus the offset, so 1382 is looked up as 358. The
// attribute list ends at code 0, not at a count.
void AppendTag(std::string& out, const char* kind, int code, const TokenAttribute* attributes)
{
    const int type = code >= kEndTagOffset ? code - kEndTagOffset : code;
    const char* name = GetTagName(type);
    out += kind;
    out += ' ';
    out += std::to_string(code);
    out += ' ';
    out += name ? name : "-";
    for (const TokenAttribute* a = attributes; a && a->code != 0; ++a) {
        out += ' ';
        out += std::to_string(a->code);
        out += ':';
        AppendEscaped(out, a->name, static_cast<size_t>(a->nameLength));
        // The pointer decides, not the length: a="" prints an empty quoted value, a bare name
        // prints none.
        if (a->value) {
            out += '=';
            AppendQuoted(out, a->value, static_cast<size_t>(a->valueLength));
        }
    }
    out += '\n';
}

class TokenFeeder {
public:
    TokenFeeder(bool preformatted, std::string& out) : m_preformatted(preformatted), m_out(out) {}

    // Tokenizes what can be read of the buffer and keeps the rest for the next piece.
    void Feed(const char* data, size_t length, bool moreData)
    {
        m_buffer.append(data, length);
        // Taken only after the append, which may move the buffer.
        const char* begin = m_buffer.data();
        const char* end = begin + m_buffer.size();
        const char* position = begin;
        while (Step(position, end, moreData)) {}
        m_buffer.erase(0, static_cast<size_t>(position - begin));
    }

private:
    // One token; false when the tokenizer waits for more data or the span is used up.
    bool Step(const char*& position, const char* end, bool moreData)
    {
        const char* start = nullptr;
        int32_t length = 0;
        if (m_mode == Mode::RawText) {
            // SkipToEndTag can move its position even when it finds no end tag, so it works on a
            // copy and the start of the raw text is kept for a rescan.
            const char* scan = position;
            const int code = SkipToEndTag(m_pending, m_endTag, scan, start, length, end, moreData);
            if (code == kTokenNone && moreData) {
                // The whole text is wanted: scan it again from its start with more data.
                m_pending.inComment = 0;
                return false;
            }
            m_out += "raw ";
            AppendQuoted(m_out, start, static_cast<size_t>(length));
            m_out += '\n';
            m_mode = Mode::Markup;
            // The text may stop short of the end of the data: for abc< the raw line holds abc, and
            // the '<' is then read as markup and comes out as text.
            if (code == kTokenNone) {
                position = start + length;
                return position < end;
            }
            // SkipToEndTag fills in no attributes; without this the line could repeat those of the
            // start tag.
            m_attributes[0].code = 0;
            AppendTag(m_out, "end", code, m_attributes);
            position = scan;
            return true;
        }
        if (m_mode == Mode::PlainText) {
            if (ScanPlainText(m_pending, position, start, length, end, moreData) == kTokenNone)
                return false;
            AppendText(start, length);
            return true;
        }
        const int code = GetNextToken(m_pending, position, start, length, m_attributes, kAttributeSlots, end, moreData,
                                      m_preformatted);
        if (code == kTokenNone)
            return false;
        if (code == kTokenText) {
            AppendText(start, length);
        } else if (code >= kEndTagOffset) {
            AppendTag(m_out, "end", code, m_attributes);
        } else {
            AppendTag(m_out, "start", code, m_attributes);
            if (IsRawTextType(code)) {
                m_mode = Mode::RawText;
                m_endTag = code + kEndTagOffset;
            } else if (code == HE_PLAINTEXT) {
                // No step leaves this mode: later tags are part of the text.
                m_mode = Mode::PlainText;
            }
        }
        return true;
    }

    void AppendText(const char* start, int32_t length)
    {
        m_out += "text ";
        AppendQuoted(m_out, start, static_cast<size_t>(length));
        m_out += '\n';
    }

    bool m_preformatted;
    std::string& m_out;
    std::string m_buffer;
    PendingToken m_pending;
    TokenAttribute m_attributes[kAttributeSlots];
    Mode m_mode = Mode::Markup;
    int m_endTag = 0;
};

}  // namespace

std::string DumpHtmlTokens(const std::string& data, bool preformatted, const std::vector<size_t>& pieces)
{
    std::string out;
    TokenFeeder feeder(preformatted, out);
    size_t offset = 0;
    for (size_t piece : pieces) {
        // The piece that would reach the end is left to the last Feed, the one call with moreData
        // false. With 10 bytes and pieces 4 and 6, the loop feeds 4 and the last call 6.
        if (offset + piece >= data.size())
            break;
        feeder.Feed(data.data() + offset, piece, true);
        offset += piece;
    }
    feeder.Feed(data.data() + offset, data.size() - offset, false);
    return out;
}
