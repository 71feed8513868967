// doc/css/CssStyleAttribute.cpp
// Reads the declarations of a STYLE attribute with a small state machine over the tokens.
#include "doc/css/CssStyleAttribute.h"

#include "doc/css/CssDecl.h"
#include "doc/css/CssTokenizer.h"
#include "doc/css/CssValueTokens.h"

namespace {

// Splits the text of one attribute into declarations and adds them to a new list. Tokens move the
// state from property name to colon to value, and the pieces gather in one CssValueTokens, which a
// ';' or the end of the text hands to the declaration parser. A token out of place moves to the
// skip state, which lasts until the next ';'. The tokenizer's value mode is global to the calls,
// so a scope object switches it on and puts it back on every way out.
enum class State {
    Name,
    Colon,
    Value,
    Skip,
};

bool IsValueToken(uint32_t code)
{
    switch (code) {
    case CSS_TOKEN_STRING:
    case CSS_TOKEN_ESCAPED_STRING:
    case CSS_TOKEN_HASH:
    case CSS_TOKEN_FUNCTION:
    case CSS_TOKEN_URL:
    case CSS_TOKEN_RGB:
    case CSS_TOKEN_ATTR:
    case CSS_TOKEN_COUNTER:
    case CSS_TOKEN_COUNTERS:
        return true;
    default:
        return IsCssNumberToken(code);
    }
}

// Restores the tokenizer's value mode when the attribute has been read.
class ValueModeScope {
public:
    // The old mode is saved before the switch, as member initialisers run before the body.
    ValueModeScope() : m_previous(CssValueMode()) { SetCssValueMode(true); }
    ~ValueModeScope() { SetCssValueMode(m_previous); }
    ValueModeScope(const ValueModeScope&) = delete;
    ValueModeScope& operator=(const ValueModeScope&) = delete;

private:
    bool m_previous;
};

}  // namespace

LinkedList* ParseStyleAttribute(const char* text, const char* end, const Url* base)
{
    // Made before the checks, so null or empty text still gives the caller a list.
    LinkedList* list = NewDeclarationList();
    if (!text || end <= text)
        return list;
    ValueModeScope valueMode;
    CssValueTokens tokens;
    State state = State::Name;
    uint32_t previous = 0;
    const char* p = text;
    for (;;) {
        const char* start = nullptr;
        int32_t length = 0;
        const uint32_t code = GetCssToken(p, start, length, end, false);
        if (code == CSS_TOKEN_MORE)
            break;
        // Declarations already parsed stay in the list, while the one being read is lost.
        if (code == CSS_TOKEN_ERROR)
            return list;
        if (code == CSS_TOKEN_IDENT) {
            if (state == State::Name) {
                tokens.name = start;
                tokens.nameLength = length;
                tokens.minus = previous == '-';
                state = State::Colon;
            } else if (state == State::Value) {
                tokens.Add(previous == '-' ? CSS_TOKEN_MINUS_IDENT : CSS_TOKEN_IDENT, start, length);
                // This leaves the token loop, not just the branch. The tokens gathered so far are
                // still parsed below.
                if (tokens.Full())
                    break;
            } else {
                state = State::Skip;
            }
        } else if (code == ':') {
            if (state == State::Colon) {
                state = State::Value;
            } else {
                // A second colon, as in "a:b:c; d:e", discards the first declaration, and reading
                // resumes at d.
                tokens.Clear();
                state = State::Skip;
            }
        } else if (IsValueToken(code)) {
            if (state == State::Value && tokens.name) {
                if (IsCssNumberToken(code))
                    WidenNegativeNumber(previous, text, start, length);
                tokens.Add(code, start, length);
            }
        } else if (code == ',' || code == '/') {
            // The separators of font lists and of the font shorthand's line height.
            if (state == State::Value)
                tokens.Add(code, p - 1, 0);
        } else if (code == ';') {
            if (state == State::Skip || (state == State::Value && tokens.count))
                tokens.Parse(list, base, previous == CSS_TOKEN_IMPORTANT);
            tokens.Clear();
            state = State::Name;
        }
        // A '-' matches no branch above and is known only through this, when the next identifier
        // checks for a leading minus.
        previous = code;
    }
    // The last declaration needs no closing ';'.
    if (state == State::Value && tokens.count)
        tokens.Parse(list, base, false);
    return list;
}
