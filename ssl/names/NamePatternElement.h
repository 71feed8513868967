// ssl/names/NamePatternElement.h
// One element of a server-name pattern: a literal run, a wildcard, a class, a group or the end mark.
#pragma once

#include "core/containers/ListElement.h"
#include "ssl/items/SSLErrorStatus.h"
#include "ssl/names/NamePattern.h"

#include <memory>
#include <string>

class NamePatternElement : public ListElement {
public:
    enum Kind : uint32_t {
        Empty = 0,
        AnyString = 1,
        AnyCharacter = 2,
        CharacterClass = 3,
        Literal = 4,
        Group = 5,
        EndOfSubject = 6
    };

    NamePatternElement(bool wholeSubject, SSLErrorStatus* parentStatus);
    ~NamePatternElement() override;

    // Reads one element at `position`; answers the offset after it. `continueAfterBar` is
    // handed to the body of a group.
    size_t Parse(const char* text, size_t position, NamePatternElement* previousVariable, bool continueAfterBar);
    // Tries the element at `position` (a tried element tries its next length instead);
    // sets ok and answers the position after what it took.
    size_t Match(const std::string& subject, size_t position, bool& ok, NamePattern::Budget& budget);

    bool IsVariable() const;
    bool IsExhausted() const;
    void Reset();

    Kind GetKind() const { return m_kind; }
    bool Negated() const { return m_negated; }
    const std::string& Text() const { return m_text; }
    NamePatternElement* PreviousVariable() const { return m_previousVariable; }
    // Where the element was last tried; NamePattern::kNone before.
    size_t Begin() const { return m_begin; }
    SSLErrorStatus& Status() { return m_status; }

private:
    size_t ParseClass(const char* text, size_t position);
    size_t ParseGroup(const char* text, size_t position, bool continueAfterBar);
    bool SyntaxError();

    SSLErrorStatus m_status;
    Kind m_kind = Empty;
    bool m_negated = false;
    bool m_wholeSubject;
    std::string m_text;
    std::unique_ptr<NamePattern> m_body;
    size_t m_begin = NamePattern::kNone;
    // Where a `*` ended its last match.
    size_t m_end = NamePattern::kNone;
    size_t m_groupStart = NamePattern::kNone;
    // A `*` that has taken the rest of the subject has no longer length to give.
    bool m_atEnd = false;
    NamePatternElement* m_previousVariable = nullptr;
};
