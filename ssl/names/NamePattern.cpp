// ssl/names/NamePattern.cpp
// Compiling a server-name pattern into elements and matching it with backtracking.
#include "ssl/names/NamePattern.h"

#include "ssl/names/NamePatternElement.h"

#include <cstring>
#include <new>

namespace {

// The offset of the `)` that closes the `(` at `open`, passing over classes and escapes;
// false when there is none.
bool FindClose(const char* text, size_t open, size_t& close)
{
    // The depth becomes 1 at `open` itself, so the first return to 0 is the answer. In `(a(b)c)`
    // with `open` at 0, the `)` at offset 4 lowers the depth from 2 to 1 and the one at offset 6
    // brings it to 0.
    int depth = 0;
    size_t i = open;
    while (text[i] != 0) {
        const char c = text[i];
        if (c == '\\' && text[i + 1] != 0) {
            i += 2;
            continue;
        }
        // Parentheses inside a class are plain members and must not change the depth, so the class
        // is skipped as a whole. An unclosed class swallows the rest of the text, which leaves no
        // `)` to find.
        if (c == '[') {
            ++i;
            while (text[i] != 0 && text[i] != ']')
                i += (text[i] == '\\' && text[i + 1] != 0) ? 2 : 1;
            if (text[i] == 0)
                return false;
            ++i;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0) {
            close = i;
            return true;
        }
        ++i;
    }
    return false;
}

}  // namespace

NamePattern::NamePattern(bool wholeSubject) : m_wholeSubject(wholeSubject)
{
}

NamePattern::~NamePattern()
{
    m_elements.Clear();
}

// The cast holds because AppendElement is the one place that fills the list.
NamePatternElement* NamePattern::FirstElement() const
{
    return static_cast<NamePatternElement*>(m_elements.First());
}

void NamePattern::SyntaxError()
{
    m_status.RaiseAlert(511, 16639);
}

// A null or overlong text answers 0. Later errors answer the offset where compiling stopped, so
// the offset alone does not tell success from failure; the status does.
size_t NamePattern::Compile(const char* text, bool continueAfterBar)
{
    if (text == nullptr || std::strlen(text) > kMaximumText) {
        SyntaxError();
        return 0;
    }
    return CompileAt(text, 0, continueAfterBar);
}

NamePatternElement* NamePattern::AppendElement(const char* text, size_t from, bool continueAfterBar, size_t& end)
{
    auto* element = new (std::nothrow) NamePatternElement(m_wholeSubject, &m_status);
    if (element == nullptr) {
        m_status.RaiseAlert(511, 336);
        return nullptr;
    }
    element->AppendTo(&m_elements);
    end = element->Parse(text, from, m_lastVariableElement, continueAfterBar);
    if (m_status.IsRaised())
        return nullptr;
    // Recorded only after Parse, so an element is never its own predecessor. In `*a*b` both `a`
    // and the second `*` point back to the first `*`, and `b` points to the second; MatchSequence
    // walks this chain when it backtracks.
    if (element->IsVariable())
        m_lastVariableElement = element;
    return element;
}

size_t NamePattern::CompileAt(const char* text, size_t position, bool continueAfterBar)
{
    bool inParentheses = text[position] == '(';
    // The `)` closing the list's own `(`: an element reaching past it ends the parentheses.
    size_t ownClose = kNone;
    if (inParentheses && !FindClose(text, position, ownClose))
        ownClose = kNone;
    for (;;) {
        const char c = text[position];
        if (c == 0)
            return position;
        if (c == ')') {
            // A group body ends here and answers the offset behind its `)`. The outermost list
            // merely steps over the `)` and goes on reading.
            if (!m_wholeSubject || m_alternatives)
                return position + 1;
            ++position;
            inParentheses = false;
            continue;
        }
        if (c == ']') {
            SyntaxError();
            return position;
        }
        size_t end = position;
        if (c == '|' || c == '(') {
            if (c == '|') {
                // A bar outside parentheses ends the list with the offset still on the bar: `a|b`
                // compiles `a` and answers 1.
                if (!inParentheses)
                    return position;
                if (!m_wholeSubject)
                    m_alternatives = true;
            }
            size_t from = position;
            bool flag = continueAfterBar;
            // In `(a|b)` the outer list hands offset 0 to a group element with the flag set. The
            // group's body then meets the same `(` and takes this branch, so its first element is
            // read from offset 1 and, after the bar, its second from offset 3.
            if (!m_wholeSubject && (c == '|' || continueAfterBar)) {
                from = position + 1;
            } else if (c == '(') {
                size_t close = 0;
                if (!FindClose(text, position, close)) {
                    m_status.RaiseAlert(511, 336);
                    return position;
                }
                const char after = text[close + 1];
                if (after != ')' && after != '|')
                    flag = true;  // a nested group: its body skips the `(` it starts at
                else
                    from = position + 1;
            }
            if (AppendElement(text, from, flag, end) == nullptr)
                return end;
        } else {
            NamePatternElement* element = AppendElement(text, position, continueAfterBar, end);
            if (element == nullptr)
                return end;
            m_lastVariable = element->IsVariable();
            // An element read here while still inside the list's own parentheses must be followed
            // by `|`, `(` or `)`. In `(ab*)` the `*` ends at offset 4, on the `)`, so the body
            // answers 4 and the enclosing pattern steps over that `)` itself.
            if (inParentheses && (ownClose == kNone || end <= ownClose)) {
                const char next = text[end];
                if (next == '|') {
                    if (!continueAfterBar)
                        return end;
                } else if (next == '(' || next == ')') {
                    return end;
                } else {
                    SyntaxError();
                    return end;
                }
            }
        }
        // Every element takes at least one character, so compiling always ends.
        if (end <= position) {
            SyntaxError();
            return position;
        }
        // Behind its own `)` the list is outside parentheses again. Without this, the second bar
        // in `(a|b)c|d` would be taken for one more alternative instead of ending the list at
        // offset 6.
        if (m_wholeSubject && inParentheses && ownClose != kNone && end > ownClose)
            inParentheses = false;
        position = end;
    }
}

// A pattern with no current element has nothing to resume. Alternatives are used up when the last
// one is; a sequence when its last element is and no variable element stands before it. An earlier
// variable counts as more to try even if it is spent itself, and the next match then fails and
// resets.
bool NamePattern::IsExhausted() const
{
    if (m_current == nullptr)
        return true;
    if (!m_current->IsExhausted())
        return false;
    if (m_alternatives)
        return m_current->NextElement() == nullptr;
    return m_current->PreviousVariable() == nullptr;
}

void NamePattern::Reset()
{
    m_current = nullptr;
    m_start = kNone;
    for (ListElement* e = m_elements.First(); e != nullptr; e = e->NextElement())
        static_cast<NamePatternElement*>(e)->Reset();
}

size_t NamePattern::Match(const std::string& subject, size_t start, bool& matched)
{
    Budget budget;
    const size_t end = MatchWith(subject, start, matched, budget);
    // Reaching the limit overrides the result, even if the last permitted try matched. The reset
    // makes the next call start afresh instead of resuming a search that was cut short.
    if (budget.tries >= kMaximumTries) {
        matched = false;
        Reset();
        m_status.RaiseAlert(511, 336);
    }
    return end;
}

size_t NamePattern::MatchWith(const std::string& subject, size_t start, bool& matched, Budget& budget)
{
    if (m_alternatives)
        return MatchAlternatives(subject, start, matched, budget);
    return MatchSequence(subject, start, matched, budget);
}

size_t NamePattern::MatchAlternatives(const std::string& subject, size_t start, bool& matched, Budget& budget)
{
    NamePatternElement* alternative = nullptr;
    // Three ways in: a first call remembers where the alternatives begin, a resumed call retries
    // the current alternative while it has more to offer, and otherwise moves to the next one.
    // Each alternative is tried from m_start, whatever `start` a resumed call passes.
    if (m_current == nullptr) {
        m_start = start;
        alternative = FirstElement();
    } else if (!m_current->IsExhausted()) {
        alternative = m_current;
    } else {
        alternative = static_cast<NamePatternElement*>(m_current->NextElement());
    }
    while (alternative != nullptr && budget.tries < kMaximumTries) {
        bool ok = false;
        const size_t end = alternative->Match(subject, m_start, ok, budget);
        if (ok) {
            m_current = alternative;
            matched = true;
            return end;
        }
        // A failed alternative that can still match differently is tried again before the next one
        // gets its turn.
        if (!alternative->IsExhausted())
            continue;
        alternative = static_cast<NamePatternElement*>(alternative->NextElement());
    }
    matched = false;
    Reset();
    return start;
}

size_t NamePattern::MatchSequence(const std::string& subject, size_t start, bool& matched, Budget& budget)
{
    const size_t length = subject.size();
    NamePatternElement* element = nullptr;
    size_t position = start;
    // Resuming a match is the same as a failure of the element matched last.
    bool failed = false;
    if (m_current == nullptr) {
        m_start = start;
        element = FirstElement();
        // An empty list takes no characters: it matches as a group body, but as a whole-subject
        // pattern only when nothing is left of the subject.
        if (element == nullptr) {
            matched = !m_wholeSubject || start >= length;
            return start;
        }
    } else {
        element = m_current;
        failed = true;
    }
    while (budget.tries < kMaximumTries) {
        bool ok = false;
        size_t end = position;
        if (failed) {
            // Worked case: `*a` on `ba`. The `*` takes nothing and `a` fails at 0; `a` has no
            // other length, so the search goes back to the `*`, which now takes `b`, and `a`
            // matches at 1.
            if (!element->IsExhausted()) {
                end = element->Match(subject, element->Begin(), ok, budget);
            } else {
                NamePatternElement* back = element->PreviousVariable();
                if (back == nullptr || element->Begin() >= length)
                    break;
                while (back != nullptr && back->IsExhausted())
                    back = back->PreviousVariable();
                if (back == nullptr)
                    break;
                // Elements behind the retried one will be tried at new positions. Left as they
                // are, they would count as already tried: a literal would seem exhausted and a `*`
                // would go on from its old end.
                for (ListElement* e = back->NextElement(); e != nullptr; e = e->NextElement())
                    static_cast<NamePatternElement*>(e)->Reset();
                element = back;
                end = element->Match(subject, element->Begin(), ok, budget);
            }
        } else {
            end = element->Match(subject, position, ok, budget);
        }
        if (!ok) {
            failed = true;
            continue;
        }
        m_current = element;
        position = end;
        auto* next = static_cast<NamePatternElement*>(element->NextElement());
        if (next != nullptr) {
            element = next;
            failed = false;
            continue;
        }
        // The whole subject must be used up: characters left count as a failure.
        if (m_wholeSubject && position < length) {
            failed = true;
            continue;
        }
        matched = true;
        // A group body skips this reset and keeps m_current, because the enclosing pattern may
        // come back for another way to match.
        if (m_wholeSubject)
            Reset();
        return position;
    }
    matched = false;
    Reset();
    return start;
}
