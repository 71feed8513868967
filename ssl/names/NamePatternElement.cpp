// ssl/names/NamePatternElement.cpp
// Parsing and matching one element of a server-name pattern.
#include "ssl/names/NamePatternElement.h"

#include <cctype>
#include <cstring>

namespace {

// std::strchr also finds the terminating zero, so that character is ruled out first. `^`, `-` and
// the backslash are not in the set: outside a class they do not end a literal run.
bool IsSpecial(char c)
{
    return c != 0 && std::strchr("*?$[]()~|", c) != nullptr;
}

// One member character of a class: a backslash may escape only `]`, `-` or itself.
bool ReadClassCharacter(const char* text, size_t& position, unsigned char& out)
{
    // The caller makes sure that `position` is not at the end of the text. A backslash in front of
    // the terminator is refused here too, so the read never steps past it.
    if (text[position] == '\\') {
        const char next = text[position + 1];
        if (next != ']' && next != '-' && next != '\\')
            return false;
        out = static_cast<unsigned char>(next);
        position += 2;
        return true;
    }
    out = static_cast<unsigned char>(text[position]);
    ++position;
    return true;
}

}  // namespace

NamePatternElement::NamePatternElement(bool wholeSubject, SSLErrorStatus* parentStatus) : m_wholeSubject(wholeSubject)
{
    m_status.SetParent(parentStatus);
}

NamePatternElement::~NamePatternElement() = default;

bool NamePatternElement::SyntaxError()
{
    m_status.RaiseAlert(511, 16639);
    return false;
}

size_t NamePatternElement::Parse(const char* text, size_t position, NamePatternElement* previousVariable,
                                 bool continueAfterBar)
{
    m_previousVariable = previousVariable;
    // Pairs of tildes cancel out, so `~~a` is plain `a`. The loop repeats because more tildes may
    // follow a dropped wildcard: in `~*~a` the first `~*` disappears and the second `~` negates
    // `a`.
    for (;;) {
        bool tilde = false;
        while (text[position] == '~') {
            m_negated = !m_negated;
            tilde = true;
            ++position;
        }
        if (tilde && text[position] == '|') {
            SyntaxError();
            return position;
        }
        // A negated `*` or `?` vanishes together with its negation.
        if (m_negated && (text[position] == '*' || text[position] == '?')) {
            m_negated = false;
            ++position;
            continue;
        }
        break;
    }
    switch (text[position]) {
    case '*':
        m_kind = AnyString;
        return position + 1;
    case '?':
        m_kind = AnyCharacter;
        return position + 1;
    case '$':
        m_kind = EndOfSubject;
        return position + 1;
    case '[':
        return ParseClass(text, position + 1);
    case '(':
    case '|':
        return ParseGroup(text, position, continueAfterBar);
    default:
        break;
    }
    std::string run;
    size_t end = position;
    while (text[end] != 0 && !IsSpecial(text[end])) {
        // A backslash at the very end stays an ordinary backslash.
        if (text[end] == '\\' && text[end + 1] != 0) {
            run.push_back(text[end + 1]);
            end += 2;
        } else {
            run.push_back(text[end]);
            ++end;
        }
    }
    if (text[end] == ']') {
        SyntaxError();
        return end;
    }
    // The run is read again from its start as the body of a group. That body is built with
    // m_wholeSubject false, so there the same characters become a plain literal and do not come
    // back to this branch. A negation already read stays on this element.
    if (m_wholeSubject && (text[end] == '|' || text[end] == ')'))
        return ParseGroup(text, position, continueAfterBar);
    // An empty run arises in `()`, where the body's element starts right on the `)`. It matches
    // anywhere and takes nothing.
    m_kind = run.empty() ? Empty : Literal;
    m_text = std::move(run);
    return end;
}

size_t NamePatternElement::ParseClass(const char* text, size_t position)
{
    m_kind = CharacterClass;
    // The caret toggles the flag instead of setting it, so `~[^a]` accepts the same characters as
    // `[a]`.
    if (text[position] == '^') {
        m_negated = !m_negated;
        ++position;
    }
    std::string members;
    while (text[position] != 0 && text[position] != ']') {
        unsigned char first = 0;
        if (!ReadClassCharacter(text, position, first)) {
            SyntaxError();
            return position;
        }
        // A hyphen forms a range only when a member follows it: `[a-c]` holds a, b and c, while
        // `[a-]` holds a and the hyphen itself.
        if (text[position] == '-' && text[position + 1] != 0 && text[position + 1] != ']') {
            ++position;
            unsigned char last = 0;
            if (!ReadClassCharacter(text, position, last)) {
                SyntaxError();
                return position;
            }
            if (first <= last) {
                // The counter is wider than a byte on purpose: with an unsigned char, a range
                // ending at 255 would wrap to 0 and never finish.
                for (unsigned c = first; c <= last; ++c)
                    members.push_back(static_cast<char>(c));
            } else {
                // A range running backwards adds its two ends only.
                members.push_back(static_cast<char>(first));
                members.push_back(static_cast<char>(last));
            }
        } else {
            members.push_back(static_cast<char>(first));
        }
    }
    // The loop also stops at the end of the text, so an unclosed class is caught here together
    // with one that has no members, such as `[]` or `[^]`.
    if (text[position] != ']' || members.empty()) {
        SyntaxError();
        return position;
    }
    m_text = std::move(members);
    return position + 1;
}

// The body compiles from the element's own offset, including a leading `(` or `|`, and CompileAt
// decides what to skip. Going straight to CompileAt leaves out the null and length checks, which
// Compile has already made for the whole text.
size_t NamePatternElement::ParseGroup(const char* text, size_t position, bool continueAfterBar)
{
    m_kind = Group;
    m_body = std::make_unique<NamePattern>(false);
    m_body->m_status.SetParent(&m_status);
    const size_t end = m_body->CompileAt(text, position, continueAfterBar);
    if (m_body->m_status.IsRaised() && !m_status.IsRaised())
        m_status.RaiseFrom(m_body->m_status);
    return end;
}

// Variable elements are the ones a sequence goes back to when a later element fails. The answer
// depends on the parsed kind and body, so it is asked only after Parse.
bool NamePatternElement::IsVariable() const
{
    if (m_kind == AnyString)
        return true;
    if (m_kind != Group)
        return false;
    return m_negated || m_body->m_alternatives || m_body->m_lastVariable;
}

// An untried element always has a try left. After that, a `*` is used up once it reaches the end
// of the subject and a group when its body is; the other kinds have a single length, so one try
// uses them up.
bool NamePatternElement::IsExhausted() const
{
    if (m_begin == NamePattern::kNone)
        return false;
    if (m_kind == AnyString)
        return m_atEnd;
    if (m_kind == Group)
        return m_body->IsExhausted();
    return true;
}

void NamePatternElement::Reset()
{
    m_begin = NamePattern::kNone;
    m_end = NamePattern::kNone;
    m_groupStart = NamePattern::kNone;
    m_atEnd = false;
    if (m_body)
        m_body->Reset();
}

size_t NamePatternElement::Match(const std::string& subject, size_t position, bool& ok, NamePattern::Budget& budget)
{
    // Counted before anything else, so elements inside groups use up the same budget as those of
    // the outermost list.
    ++budget.tries;
    const size_t length = subject.size();
    const bool again = m_begin != NamePattern::kNone;
    if (!again)
        m_begin = position;
    size_t next = position;
    switch (m_kind) {
    case Empty:
        ok = true;
        break;
    case AnyString:
        // Nothing first, then one character more on every later try, up to the end.
        next = again ? m_end + 1 : position;
        if (next > length) {
            next = length;
            ok = false;
        } else {
            ok = true;
        }
        m_end = next;
        m_atEnd = next >= length;
        break;
    case AnyCharacter:
        ok = position < length;
        if (ok)
            ++next;
        break;
    case CharacterClass:
        // Returning here bypasses the negation below; otherwise `[^a]` would match at the end of
        // the subject, where there is no character to take.
        if (position >= length) {
            ok = false;
            return position;
        }
        ok = m_text.find(subject[position]) != std::string::npos;
        ++next;
        break;
    case Literal:
        // Relies on `position` being at most `length`, since the difference is unsigned. The
        // conversions to unsigned char keep bytes above 127 within the range std::tolower accepts.
        ok = length - position >= m_text.size();
        for (size_t i = 0; ok && i < m_text.size(); ++i) {
            const int a = std::tolower(static_cast<unsigned char>(subject[position + i]));
            const int b = std::tolower(static_cast<unsigned char>(m_text[i]));
            ok = a == b;
        }
        if (ok)
            next += m_text.size();
        break;
    case Group:
        if (!again)
            m_groupStart = position;
        next = m_body->MatchWith(subject, m_groupStart, ok, budget);
        break;
    case EndOfSubject:
        ok = position >= length;
        break;
    }
    // Negation turns the verdict but not the distance. `~ab` tried on `cd` succeeds and takes
    // nothing, because the literal did not advance, while `[^a]` on `c` takes one character.
    if (m_negated)
        ok = !ok;
    return next;
}
