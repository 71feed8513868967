// core/text/ParameterList.cpp
// Header values split into name/value parameters, cut in place in one text buffer.
#include "core/text/ParameterList.h"

#include <QByteArrayAlgorithms>
#include <cstring>
#include <new>

namespace {

// Name terminators (T) and separators (S) of the eight rows.
const char* const kTerminators[8] = {
    "= \t\r\n", "= \t\r\n,", "= \t\r\n;", "= \t\r\n,;", "= \t\r\n", "= \t\r\n,", "= \t\r\n;", "= \t\r\n,;",
};
const char* const kSeparators[8] = {
    "", ",", ";", ",;", " \t\r\n", " \t\r\n,", " \t\r\n;", " \t\r\n,;",
};

bool In(const char* set, char c)
{
    // strchr also finds the terminating NUL of the set, so without the first test the skipping
    // loops would run past the end of the text.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

}  // namespace

// In row 2, "a=b; c=d" yields name "a" and value "b" with both delimiters overwritten by NULs. The
// returned position is just after the semicolon, and the next call skips the blank there.
char* Parameter::Parse(char* p, unsigned flags)
{
    name = nullptr;
    value = nullptr;
    hasValue = 0;
    if (!p)
        return nullptr;
    const unsigned row = flags & ParameterList::SeparatorRow;
    const char* terminators = kTerminators[row];
    // Each terminator row starts with '=', so adding 1 drops exactly that character.
    const char* separators = kSeparators[row];
    // The characters skipped before an item: the terminators without '=', or the separators.
    const char* skip = (flags & ParameterList::SeparatorMode) ? separators : terminators + 1;

    while (In(skip, *p))
        ++p;
    if (!*p)
        return nullptr;

    char c = '=';
    if (!(flags & ParameterList::ValuesOnly)) {
        name = p;
        while (*p && !In(terminators, *p))
            ++p;
        c = *p;
        // The returned position is at the NUL, so ParseItems keeps this item and then ends its
        // loop.
        if (!c)
            return p;  // a name at the end of the text
        *p++ = '\0';
        // Another terminator ended the name, so the item has no value, like "secure" in "secure;
        // path=x".
        if (c != '=')
            return p;
    }
    hasValue = 1;
    value = p;
    const bool valuesOnly = flags & ParameterList::ValuesOnly;

    if (flags & ParameterList::SeparatorMode) {
        // The value runs to the next separator outside double quotes.
        char* q = p;
        // Each round hops over one quoted stretch, so in a="x;y";b=1 with row 2 the first
        // semicolon belongs to the value.
        for (;;) {
            while (*q && !In(separators, *q) && *q != '"')
                ++q;
            if (*q != '"')
                break;
            char* close = std::strchr(q + 1, '"');
            // An unclosed quote fails the whole item; ParseItems then deletes it and parses no
            // further.
            if (!close) {
                value = nullptr;
                return nullptr;
            }
            q = close + 1;
        }
        char* next = q;
        if (*q) {
            *q = '\0';
            next = q + 1;
        }
        // Trailing white space of the value is cut, never before the item's start.
        for (char* end = q; end > p && In(" \t\r\n", end[-1]); --end)
            end[-1] = '\0';
        // Name and value now share the same bytes, so a later StripQuotes on the value changes the
        // name too, unless a keyword has replaced it.
        if (valuesOnly)
            name = value;
        return next;
    }

    if (*p == '"') {
        char* close = std::strchr(p + 1, '"');
        if (!close) {
            value = nullptr;
            return nullptr;
        }
        char* cut;
        if (flags & ParameterList::DropQuotes) {
            value = p + 1;
            cut = close;
        } else {
            cut = close + 1;  // the character after the closing quote is lost
        }
        // This must be read before the NUL is written, or the end of the text could no longer be
        // told from a cut in the middle, and cut + 1 would lie beyond the buffer.
        const bool cutWasEnd = *cut == '\0';
        *cut = '\0';
        if (valuesOnly)
            name = value;
        if (!*separators || cutWasEnd)
            return cut;
        return cut + 1;
    }

    while (*p && !In(skip, *p))
        ++p;
    if (valuesOnly)
        name = value;
    if (!*p)
        return p;
    // The NUL overwrites the delimiter, so it is saved first to tell a separator from plain white
    // space.
    const char ending = *p;
    *p++ = '\0';
    if (!*separators || In(separators, ending))
        return p;
    // The value ended at white space that is not a separator: skip to after the next separator.
    while (*p && !In(separators, *p))
        ++p;
    // In row 2, "a=b c; d=e" gives the value "b"; the stray "c" is dropped and parsing resumes
    // after the semicolon.
    return *p ? p + 1 : p;
}

void Parameter::StripQuotes()
{
    // The text only shrinks, so the write position never passes the read position and no second
    // buffer is needed.
    if (!value)
        return;
    char* out = value;
    for (const char* in = value; *in; ++in) {
        if (*in != '"')
            *out++ = *in;
    }
    *out = '\0';
}

// Only the pointer to the table is kept, so the table must outlive the list. A null table forces
// the count to 0, whatever the caller passed.
ParameterList::ParameterList(const char* const* keywords, int count)
    : m_keywords(keywords),
      m_keywordCount(keywords ? count : 0)
{
}

ParameterList::~ParameterList()
{
    Clear();
    ReleaseText();
}

void ParameterList::ReleaseText()
{
    // The buffer goes back through delete[], so a text handed over with TakeText must come from
    // array new.
    if (!m_textBorrowed)
        delete[] m_text;
    m_text = nullptr;
    m_textBorrowed = false;
}

// The old buffer is released before the text is read, so the text must not lie in a buffer that
// this list owns.
void ParameterList::Parse(char* text, unsigned flags)
{
    Clear();
    ReleaseText();
    // BorrowText together with RemoveAllQuotes, but without TakeText, works on a copy. That copy
    // is owned, because ReleaseText has just reset m_textBorrowed.
    const bool inPlace = (flags & TakeText) || ((flags & BorrowText) && !(flags & RemoveAllQuotes));
    if (inPlace) {
        m_text = text;
        m_textBorrowed = (flags & BorrowText) != 0;
    } else if (text && *text) {
        const size_t length = std::strlen(text);
        m_text = new char[length + 1];
        std::memcpy(m_text, text, length + 1);
    }
    if (!m_text)
        return;
    if (flags & RemoveAllQuotes) {
        char* out = m_text;
        for (const char* in = m_text; *in; ++in) {
            if (*in != '"')
                *out++ = *in;
        }
        *out = '\0';
    }
    ParseItems(flags);
}

void ParameterList::Parse(const char* text, unsigned flags)
{
    Clear();
    ReleaseText();
    if (!text || !*text)
        return;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    // The private copy is passed on as taken, which avoids a second copy and makes ReleaseText
    // free it later. BorrowText must be masked out or the copy would leak.
    Parse(copy, (flags & ~BorrowText) | TakeText);
}

void ParameterList::ParseItems(unsigned flags)
{
    char* position = m_text;
    bool first = true;
    while (position && *position) {
        Parameter* parameter = new (std::nothrow) Parameter;
        if (!parameter)
            return;
        // With this flag "Digest realm=x" first gives an item named "Digest" without a value, and
        // the caller's own row applies from "realm" on.
        const unsigned itemFlags = first && (flags & FirstWordAlone) ? 4u : flags & ~FirstWordAlone;
        first = false;
        char* next = parameter->Parse(position, itemFlags);
        if (!next) {
            delete parameter;
            return;
        }
        if (m_keywordCount > 0 && parameter->name) {
            // The name in the buffer is left as it was; only the pointer moves to the table's
            // spelling, which the identity pass in Find relies on.
            if (const char* keyword = LookupKeyword(parameter->name))
                parameter->name = keyword;
        }
        parameter->AppendTo(this);
        position = next;
    }
}

const char* ParameterList::LookupKeyword(const char* name) const
{
    if (!m_keywords || m_keywordCount <= 0 || !name)
        return nullptr;
    // A pointer that already comes from the table is recognised without comparing any characters.
    for (int i = 0; i < m_keywordCount; ++i) {
        if (m_keywords[i] == name)
            return name;
    }
    int lo = 0;
    int hi = m_keywordCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = qstricmp(name, m_keywords[mid]);
        if (c == 0)
            return m_keywords[mid];
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

Parameter* ParameterList::Find(const char* name, Parameter* after, int mode) const
{
    // Passing null with the last hit walks through the parameters that repeat its name.
    if (!name && after)
        name = after->name;
    Parameter* start = after ? after->Next() : FirstParameter();
    if (!name || !*name)
        return start;
    if (mode == 1 && m_keywordCount > 0) {
        if (const char* keyword = LookupKeyword(name))
            name = keyword;
        else
            mode = 2;
    }
    if (m_keywordCount > 0 && mode != 2) {
        // This pass covers the whole rest of the list before any text is compared, so a pointer
        // match wins even over an earlier match by spelling.
        for (Parameter* p = start; p; p = p->Next()) {
            if (p->name == name)
                return p;
        }
    }
    for (Parameter* p = start; p; p = p->Next()) {
        if (p->name && qstricmp(p->name, name) == 0)
            return p;
    }
    return nullptr;
}
