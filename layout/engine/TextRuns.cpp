// layout/engine/TextRuns.cpp
// The run and word scanners of the text layout.
#include "layout/engine/TextRuns.h"

#include "doc/text/AsciiClasses.h"
#include "layout/boxes/inline/TextTransform.h"

namespace {

// Cuts NUL-ended text into pieces by moving the caller's pointer past each one, so repeated calls
// step through the whole text. ScanTextRun and GetNextWord return a pointer into the text itself,
// copying nothing, with the length beside it. The last two functions work on a word already cut:
// one measures its leading run of one letter case, the other its first letter.
bool IsWhite(char c)
{
    return IsAsciiSpace(static_cast<unsigned char>(c));
}

bool IsNoBreakSpace(char c)
{
    return static_cast<unsigned char>(c) == 160;
}

bool IsLineBreakChar(char c)
{
    return c == '\r' || c == '\n' || c == '\v';
}

// Past one break: CR LF, CR, LF or VT.
const char* SkipBreak(const char* p)
{
    if (*p == '\r' && p[1] == '\n')
        return p + 2;
    return p + 1;
}

}  // namespace

const char* ScanTextRun(const char** text, int* length, bool* lineBreak, int* tabs, bool* noBreakSpace)
{
    const char* start = *text;
    const char* p = start;
    bool nbsp = false;
    while (*p && *p != '\r' && *p != '\n' && *p != '\t') {
        if (IsNoBreakSpace(*p))
            nbsp = true;
        ++p;
    }
    *length = static_cast<int>(p - start);
    int count = 0;
    while (*p == '\t') {
        ++count;
        ++p;
    }
    bool broke = false;
    // A break right after TABs is left for the next call: a, TAB, LF, b gives first "a" with one
    // TAB, then an empty run with the break.
    if (count == 0 && (*p == '\r' || *p == '\n')) {
        broke = true;
        p = SkipBreak(p);
    }
    *text = p;
    *lineBreak = broke;
    *tabs = count;
    *noBreakSpace = nbsp;
    return start;
}

const char* GetNextWord(const char** text, int* length, bool keepBlank, bool breakMode, bool* noBreakSpace,
                        bool* lineBreak)
{
    const char* p = *text;
    *noBreakSpace = false;
    *lineBreak = false;
    const char* blanks = p;
    if (breakMode) {
        // The blanks come with the word unless a break ends them.
        while (IsWhite(*p) && !IsLineBreakChar(*p))
            ++p;
        if (IsLineBreakChar(*p)) {
            // Two blanks and an LF take two calls: the first returns the blanks with length 2, the
            // second finds the LF at once and reports the break.
            if (p > blanks) {
                *length = static_cast<int>(p - blanks);
                *text = p;
                return blanks;
            }
            *length = 0;
            *lineBreak = true;
            *text = SkipBreak(p);
            return p;
        }
    } else {
        while (IsWhite(*p))
            ++p;
    }
    const bool hadWhite = p > blanks;
    if (!*p) {
        // The text ends in white space (or is empty).
        *text = p;
        // The pointer already stands at the NUL, so the call after this one finds no white space
        // and answers length 0.
        if (hadWhite && keepBlank && !breakMode) {
            *length = 1;
            return p - 1;
        }
        *length = breakMode ? static_cast<int>(p - blanks) : 0;
        return breakMode ? blanks : p;
    }
    // For two blanks and "ab", keepBlank gives length 3, as p - 1 keeps just the last blank; break
    // mode keeps both and gives 4.
    const char* start = breakMode ? blanks : (hadWhite && keepBlank ? p - 1 : p);
    while (*p && !IsWhite(*p)) {
        if (IsNoBreakSpace(*p))
            *noBreakSpace = true;
        ++p;
    }
    *length = static_cast<int>(p - start);
    *text = p;
    return start;
}

int GetCaseRunLength(const char* word, int length, int* state)
{
    if (!word || length <= 0) {
        *state = 1;
        return 0;
    }
    auto changes = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return Latin1Lower(u) != u;
    };
    const bool first = changes(word[0]);
    *state = first ? 2 : 1;
    // The state still comes from the first character alone, even if the case changes later in the
    // word.
    if (length > 4095)
        return length;
    int n = 1;
    // "ABc" gives 2 with state 2. Digits are unchanged by lower-casing, so "A1" splits after the
    // A.
    while (n < length && changes(word[n]) == first)
        ++n;
    return n;
}

int GetFirstLetterLength(const char* word, int length)
{
    if (!word || length <= 0)
        return 0;
    int n = 0;
    while (n < length && IsWhite(word[n]))
        ++n;
    if (n >= length)
        return length;
    // A quotation mark and the letter after it count as one.
    if (word[n] == '"' && n + 1 < length)
        ++n;
    // n counts what stands before the letter: a blank, a quote, A and b give n = 2 and a result of
    // 3.
    return n + 1;
}
