// ssl/names/NamePattern.h
// A compiled server-name pattern: a list of wildcard elements matched against a host name.
#pragma once

#include "core/containers/LinkedList.h"
#include "ssl/items/SSLErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>

class NamePatternElement;

// The pattern language: literal characters (case-blind), `*` (any run, dots included), `?`
// (one character), `[...]` classes with ranges and `^`, `$` (end of subject), `~` (negation of
// the next element) and `( | )` groups of alternatives; a backslash makes the next character
// of a literal run ordinary. Compile and match errors are alerts on the pattern's own status.
class NamePattern {
public:
    // Longer pattern texts do not compile (511, 16639).
    static constexpr size_t kMaximumText = 256;
    // A match that has tried this many elements gives up with (511, 336) and no match.
    static constexpr uint32_t kMaximumTries = 100000;
    static constexpr size_t kNone = static_cast<size_t>(-1);

    explicit NamePattern(bool wholeSubject);
    ~NamePattern();
    NamePattern(const NamePattern&) = delete;
    NamePattern& operator=(const NamePattern&) = delete;

    // Parses a zero-terminated text (null is a syntax error); answers the offset after what
    // was compiled. `continueAfterBar` lets a parenthesised group go on after a bar.
    size_t Compile(const char* text, bool continueAfterBar);
    // Matches from offset `start` of the subject. A later call resumes after the last match
    // (groups use it for their next alternative); a finished whole-subject match, or a
    // failed one, resets the pattern first.
    size_t Match(const std::string& subject, size_t start, bool& matched);

    bool IsExhausted() const;
    void Reset();

    SSLErrorStatus& Status() { return m_status; }
    bool Alternatives() const { return m_alternatives; }
    bool LastElementVariable() const { return m_lastVariable; }

private:
    friend class NamePatternElement;

    // The shared try count of one top-level match; null on the top pattern means its own.
    struct Budget {
        uint32_t tries = 0;
    };

    size_t CompileAt(const char* text, size_t position, bool continueAfterBar);
    NamePatternElement* AppendElement(const char* text, size_t from, bool continueAfterBar, size_t& end);
    size_t MatchWith(const std::string& subject, size_t start, bool& matched, Budget& budget);
    size_t MatchSequence(const std::string& subject, size_t start, bool& matched, Budget& budget);
    size_t MatchAlternatives(const std::string& subject, size_t start, bool& matched, Budget& budget);
    NamePatternElement* FirstElement() const;
    void SyntaxError();

    LinkedList m_elements;
    SSLErrorStatus m_status;
    bool m_alternatives = false;
    bool m_wholeSubject;
    bool m_lastVariable = false;
    NamePatternElement* m_current = nullptr;
    size_t m_start = kNone;
    // The nearest variable element appended so far, handed to the next element.
    NamePatternElement* m_lastVariableElement = nullptr;
};
