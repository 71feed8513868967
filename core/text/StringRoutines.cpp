// core/text/StringRoutines.cpp
// Routines on 8-bit NUL-terminated texts: copies, case, trimming, searching, escaping.
#include "core/text/StringRoutines.h"

#include "core/text/ByteBuffer.h"

#include <QByteArray>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <strings.h>

namespace {

// The source needs only length readable bytes, not a NUL, which lets StrDupTrim copy from the
// middle of a text. The caller frees the result with delete[].
char* NewCopy(const char* text, size_t length)
{
    char* copy = new char[length + 1];
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

bool InSet(const char* set, char c)
{
    // NUL is never a member, so loops that advance while InSet holds stop at the end of the text.
    // A null set has no members.
    return c != '\0' && set && strchr(set, c) != nullptr;
}

// Appends `piece` of `length` bytes at *used within a buffer of `size` bytes,
// keeping room for the NUL. False (and nothing written) when it does not fit.
bool AppendBounded(char* buffer, int size, int* used, const char* piece, int length)
{
    // Written as a subtraction so that a long piece cannot overflow the sum. With size 5 and 2
    // bytes used there is room for 2 more, the last byte being kept for the NUL.
    if (length > size - 1 - *used)
        return false;
    memcpy(buffer + *used, piece, length);
    *used += length;
    return true;
}

// The first case-insensitive occurrence of the n characters at `sought` in `text`.
const char* FindNoCase(const char* text, const char* sought, size_t n)
{
    // An empty segment matches at once; this is how a trailing '*' or a double '*' in a pattern is
    // handled.
    if (n == 0)
        return text;
    for (const char* p = text; *p; ++p) {
        if (qstrnicmp(p, sought, n) == 0)
            return p;
    }
    return nullptr;
}

// Matches `subject` against the pattern from the '*' at `star`.
bool MatchStar(const char* subject, const char* star, bool full)
{
    // The segment is the literal between this star and the next. For "*b*d" against "abcd" it is
    // "b", found at index 1; the recursion then matches "*d" against "cd".
    const char* segment = star + 1;
    size_t length = strcspn(segment, "*");
    bool last = segment[length] == '\0';
    const char* occurrence = FindNoCase(subject, segment, length);
    if (!occurrence)
        return false;
    if (!last) {
        while (occurrence) {
            if (MatchStar(occurrence + length, segment + length, full))
                return true;
            // An empty segment can match at the final NUL; stepping one further would read outside
            // the subject.
            if (*occurrence == '\0')
                break;
            occurrence = FindNoCase(occurrence + 1, segment, length);
        }
        return false;
    }
    // When the whole subject need not be used up, the occurrence found is enough, and an empty
    // last segment accepts whatever remains.
    if (!full || length == 0)
        return true;
    size_t subjectLength = strlen(subject);
    if (subjectLength < length)
        return false;
    // The last literal must sit at the very end, which need not be its first occurrence: "*.htm"
    // fully matches "a.htm.htm", although the search stopped at index 1.
    const char* tail = subject + subjectLength - length;
    return tail >= occurrence && qstrnicmp(tail, segment, length) == 0;
}

}  // namespace

char* SafeStrCopy(char* destination, int size, const char* source)
{
    if (!destination || size < 1)
        return destination;
    if (!source) {
        destination[0] = '\0';
        return destination;
    }
    // At most size - 1 source bytes are examined, so a longer source is cut: "abcdef" with size 4
    // becomes "abc". memmove permits source and destination to overlap.
    size_t n = strnlen(source, static_cast<size_t>(size - 1));
    memmove(destination, source, n);
    destination[n] = '\0';
    return destination;
}

void StrRemoveChars(char* text, const char* set)
{
    if (!text || !*text || !set || !*set)
        return;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        // Kept characters slide down over the removed ones, so the text shrinks in place and needs
        // no allocation.
        if (!strchr(set, *in))
            *out++ = *in;
    }
    *out = '\0';
}

const char* FileExtension(const char* text)
{
    if (!text)
        return nullptr;
    const char* dot = strrchr(text, '.');
    // A leading dot or a doubled dot does not start an extension: ".profile" and "a..b" give null.
    // "a.tar.gz" gives "gz", and "name." gives an empty text, not null.
    if (!dot || dot == text || dot[-1] == '.')
        return nullptr;
    return dot + 1;
}

int IntersectRect(IntRect* result, const IntRect* a, const IntRect* b)
{
    if (!result || !a || !b)
        return 0;
    // The comparisons are strict, so rectangles that only share an edge, such as 0 to 10 and 10 to
    // 20, do not intersect.
    if (a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom) {
        // Built in a local so that result may be the same object as a or b.
        IntRect r;
        r.left = a->left > b->left ? a->left : b->left;
        r.top = a->top > b->top ? a->top : b->top;
        r.right = a->right < b->right ? a->right : b->right;
        r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
        *result = r;
        return 1;
    }
    *result = IntRect();
    return 0;
}

// A null destination only measures: the return value is then the length without the NUL. Otherwise
// size includes the NUL, and -1 reports a null source, a bad size, a failed allocation or a text
// that does not fit.
int HtmlEscapeText(char* destination, const char* source, int size, bool nbsp)
{
    if (!source)
        return -1;
    ByteBuffer scratch(0);
    char* out = destination;
    if (destination) {
        if (size < 1)
            return -1;
        // Each source byte yields at least one output byte, so no more than size source bytes are
        // read before the output is full. That is why size serves as the length of both ranges.
        if (RangesOverlap(destination, size, source, size)) {
            if (!scratch.Allocate(size))
                return -1;
            out = scratch.Data();
        }
    }
    int used = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(source); *p; ++p) {
        // The longest piece is six characters, as in "&nbsp;" or "&#255;", so 16 bytes are ample.
        char piece[16];
        int length;
        unsigned c = *p;
        if (nbsp && c == ' ') {
            length = 6;
            memcpy(piece, "&nbsp;", 6);
        } else if (c == ' ' || (c >= 40 && c <= 159)) {
            piece[0] = static_cast<char>(c);
            length = 1;
        } else {
            length = snprintf(piece, sizeof piece, "&#%u;", c);
        }
        if (!out) {
            if (used > INT_MAX - length)
                return -1;
            used += length;
            continue;
        }
        if (!AppendBounded(out, size, &used, piece, length)) {
            // A failed direct write leaves an empty text. When the scratch buffer was in use, the
            // destination has not been touched.
            if (out == destination)
                destination[0] = '\0';
            return -1;
        }
    }
    if (!out)
        return used;
    out[used] = '\0';
    if (out != destination)
        memcpy(destination, out, used + 1);
    return used;
}

char* StrUpr(char* text)
{
    StrToUpper(text);
    return text;
}

void StrToUpper(char* text)
{
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF, and bytes above 127 are negative where char is signed.
    for (char* p = text; p && *p; ++p)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
}

void StrToLower(char* text)
{
    for (char* p = text; p && *p; ++p)
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
}

char* StrReverse(char* text)
{
    if (!text)
        return text;
    size_t n = strlen(text);
    // Pairs are swapped from the outside in, and the middle character of an odd length stays:
    // "abcd" needs two swaps, "abc" one.
    for (size_t i = 0; i < n / 2; ++i) {
        char c = text[i];
        text[i] = text[n - 1 - i];
        text[n - 1 - i] = c;
    }
    return text;
}

char* StrDupTrim(const char* text)
{
    if (!text)
        return nullptr;
    const char* start = text;
    while (*start && isspace(static_cast<unsigned char>(*start)))
        ++start;
    const char* end = start + strlen(start);
    // The test against start keeps a text of white space only from being scanned backwards past
    // its beginning; the result is then an allocated empty text, not null.
    while (end > start && isspace(static_cast<unsigned char>(end[-1])))
        --end;
    return NewCopy(start, end - start);
}

// The destination must already hold a terminated text. Null pieces are skipped and the result is
// cut to fit: "ab" with size 8 plus "cdef" and "ghi" becomes "abcdefg". Pieces are copied with
// memcpy, so they must not overlap the area being written.
static char* StrCatList(char* destination, int size, std::initializer_list<const char*> texts)
{
    if (!destination || size < 1)
        return destination;
    size_t used = strnlen(destination, static_cast<size_t>(size));
    if (used >= static_cast<size_t>(size)) {
        // Not terminated within its size: nothing can be appended safely.
        return destination;
    }
    for (const char* text : texts) {
        if (!text)
            continue;
        // This cannot wrap, because used starts below size and grows by no more than the room
        // left.
        size_t room = static_cast<size_t>(size) - 1 - used;
        size_t n = strnlen(text, room);
        memcpy(destination + used, text, n);
        used += n;
    }
    destination[used] = '\0';
    return destination;
}

char* StrCat3(char* destination, int size, const char* a, const char* b, const char* c)
{
    return StrCatList(destination, size, {a, b, c});
}

char* StrCat7(char* destination, int size, const char* a, const char* b, const char* c, const char* d, const char* e,
              const char* f, const char* g)
{
    return StrCatList(destination, size, {a, b, c, d, e, f, g});
}

int StrAppendF(char* destination, int size, const char* format, ...)
{
    if (!destination || size < 1 || !format)
        return -1;
    size_t used = strnlen(destination, static_cast<size_t>(size));
    if (used >= static_cast<size_t>(size))
        return -1;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(destination + used, static_cast<size_t>(size) - used, format, args);
    va_end(args);
    // A result as long as the remaining space has no place for its NUL, so equality counts as a
    // failure too. vsnprintf has by then appended the part that fits, and it stays there after the
    // -1.
    if (n < 0 || static_cast<size_t>(n) >= static_cast<size_t>(size) - used)
        return -1;
    return n;
}

// The first pass adds up the lengths and the second copies, so both must skip nulls alike. With
// null pieces only, the result is an allocated empty text. The caller frees it with delete[].
static char* StrConcatList(std::initializer_list<const char*> texts)
{
    size_t total = 0;
    for (const char* text : texts) {
        if (text)
            total += strlen(text);
    }
    char* joined = new char[total + 1];
    size_t used = 0;
    for (const char* text : texts) {
        if (!text)
            continue;
        size_t n = strlen(text);
        memcpy(joined + used, text, n);
        used += n;
    }
    joined[used] = '\0';
    return joined;
}

char* StrConcat4(const char* a, const char* b, const char* c, const char* d)
{
    return StrConcatList({a, b, c, d});
}

char* StrConcat7(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                 const char* g)
{
    return StrConcatList({a, b, c, d, e, f, g});
}

char* StrDup(const char* text)
{
    // An empty text is stored as null, so callers must be ready for null even when they passed a
    // valid pointer. StrDupAlways returns an allocated text instead.
    if (!text || !*text)
        return nullptr;
    return NewCopy(text, strlen(text));
}

char* StrDupAlways(const char* text)
{
    if (!text)
        text = "";
    return NewCopy(text, strlen(text));
}

// The member must hold null or memory from array new. A null or empty text leaves it null.
void SetStr(char** member, const char* text)
{
    if (!member)
        return;
    // Copy before freeing: the text may be the member's own.
    char* copy = StrDup(text);
    delete[] * member;
    *member = copy;
}

void SetStrN(char** member, const char* text, int n)
{
    if (!member)
        return;
    char* copy = nullptr;
    if (text && *text && n >= 1) {
        // The array has room for n characters even when the text is shorter. No more than n bytes
        // of the text are read, so it needs no NUL within them.
        copy = new char[static_cast<size_t>(n) + 1];
        size_t length = strnlen(text, static_cast<size_t>(n));
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    delete[] * member;
    *member = copy;
}

int SetStrAlways(char** member, const char* text)
{
    if (!member)
        return 0;
    char* copy = StrDupAlways(text);
    // Freed only after the copy exists, so the text may point into the member's old value. The
    // member is not null afterwards.
    delete[] * member;
    *member = copy;
    return static_cast<int>(strlen(copy));
}

const char* StrStrNoCase(const char* text, const char* sought)
{
    if (!text)
        return nullptr;
    // An empty search text counts as found at the start, whereas a null text finds nothing.
    if (!sought || !*sought)
        return text;
    return FindNoCase(text, sought, strlen(sought));
}

bool WildcardMatch(const char* subject, const char* pattern, bool full)
{
    if (!subject || !pattern)
        return false;
    // The literal before the first star is anchored at the start of the subject. "ind*.htm"
    // matches "index.html" when full is false, but not when it is true, since the last four
    // characters are "html".
    size_t literal = strcspn(pattern, "*");
    if (literal > 0) {
        if (qstrnicmp(subject, pattern, literal) != 0)
            return false;
        // The comparison succeeded over literal characters, so the subject has at least that many
        // and this step stays inside it.
        subject += literal;
        pattern += literal;
    }
    // Without a star the pattern is a plain prefix test, unless full also demands that the subject
    // ends here.
    if (*pattern == '\0')
        return !full || *subject == '\0';
    return MatchStar(subject, pattern, full);
}

int StrReplaceAll(char* destination, int size, const char* source, const char* find, const char* replacement,
                  int* length, int* found)
{
    if (found)
        *found = 0;
    if (length)
        *length = 0;
    if (!source || !find || !*find || !replacement)
        return 0;
    // Without a usable destination the function only measures the result, which is pointless
    // without a place to store the length.
    bool counting = !destination || size < 1;
    if (counting && !length)
        return 0;

    size_t findLength = strlen(find);
    size_t replacementLength = strlen(replacement);
    if (counting) {
        size_t total = 0;
        for (const char* p = source;;) {
            const char* hit = strstr(p, find);
            if (!hit) {
                total += strlen(p);
                break;
            }
            if (found)
                *found = 1;
            total += static_cast<size_t>(hit - p) + replacementLength;
            // The search resumes behind the match and does not look at the replacement, so a
            // replacement containing the sought text cannot loop. In "aaa" the text "aa" is found
            // once and the last "a" is kept.
            p = hit + findLength;
        }
        *length = total > INT_MAX ? INT_MAX : static_cast<int>(total);
        return 1;
    }

    // Here size does not count the NUL: the destination must have size + 1 bytes, because a result
    // of exactly size characters puts its NUL at index size.
    size_t bytes = static_cast<size_t>(size) + 1;
    std::unique_ptr<char[]> scratch;
    char* out = destination;
    // A replacement longer than the sought text would overwrite source bytes not yet read, so
    // overlapping ranges are built in a scratch buffer.
    if (RangesOverlap(destination, bytes, source, strlen(source) + 1)) {
        scratch.reset(new (std::nothrow) char[bytes]);
        if (!scratch)
            return 0;
        out = scratch.get();
    }
    size_t used = 0;
    auto append = [&](const char* piece, size_t n) {
        // used never exceeds size, so the subtraction cannot wrap.
        if (n > static_cast<size_t>(size) - used)
            return false;
        memcpy(out + used, piece, n);
        used += n;
        return true;
    };
    bool fits = true;
    for (const char* p = source;;) {
        const char* hit = strstr(p, find);
        if (!hit) {
            fits = append(p, strlen(p));
            break;
        }
        if (found)
            *found = 1;
        if (!append(p, static_cast<size_t>(hit - p)) || !append(replacement, replacementLength)) {
            fits = false;
            break;
        }
        p = hit + findLength;
    }
    // After a failure this is the number of bytes appended before the first piece that did not
    // fit, not the length that would have been needed.
    if (length)
        *length = static_cast<int>(used);
    if (!fits) {
        if (out == destination)
            destination[0] = '\0';
        return 0;
    }
    out[used] = '\0';
    if (out != destination)
        memcpy(destination, out, used + 1);
    return 1;
}

char* StrReplaceChar(char* text, char oldChar, char newChar)
{
    if (!text)
        return text;
    // The length is taken before the loop, so replacing with NUL still treats every original
    // character.
    size_t n = strlen(text);
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == oldChar)
            text[i] = newChar;
    }
    return text;
}

int StrBeginsWith(const char* text, const char* prefix, bool caseInsensitive)
{
    if (!text || !*text || !prefix || !*prefix)
        return 0;
    size_t n = strlen(prefix);
    int differs = caseInsensitive ? qstrnicmp(text, prefix, n) : strncmp(text, prefix, n);
    // The prefix length doubles as the true value, so a caller can add it to the text to step past
    // the prefix. An empty prefix therefore counts as no match.
    return differs == 0 ? static_cast<int>(n) : 0;
}

int RangesOverlap(const void* a, size_t lengthA, const void* b, size_t lengthB)
{
    if (!a || !b)
        return 0;
    // Compared as integers, since ordering pointers into different arrays has no specified result.
    uintptr_t startA = reinterpret_cast<uintptr_t>(a);
    uintptr_t startB = reinterpret_cast<uintptr_t>(b);
    // Ranges that merely touch count as overlapping: 10 bytes at 100 and a range starting at 110
    // give 1. For the callers in this file that costs at most an extra buffer.
    return startA + lengthA >= startB && startA <= startB + lengthB ? 1 : 0;
}

char* StrStripPrefixes(char* text, const char* const* prefixes, int count, bool caseSensitive)
{
    if (!text || !*text || !prefixes || count <= 0)
        return text;
    char* rest = text;
    // The prefixes are tried once each, in table order, on what the earlier ones left. With "Fw: "
    // before "Re: ", the text "Re: Fw: x" becomes "Fw: x".
    for (int i = 0; i < count; ++i) {
        const char* prefix = prefixes[i];
        if (!prefix)
            continue;
        size_t n = strlen(prefix);
        // A prefix that would use up the whole remaining text is not removed, so a text that was
        // not empty does not become empty.
        if (n < 1 || n >= strlen(rest))
            continue;
        int differs = caseSensitive ? strncmp(rest, prefix, n) : strncasecmp(rest, prefix, n);
        if (differs == 0)
            rest += n;
    }
    if (rest != text)
        memmove(text, rest, strlen(rest) + 1);
    return text;
}

bool ClearBuffer(void* buffer, int size, bool whole)
{
    if (!buffer || size < 1)
        return false;
    // Without whole only the first byte is cleared: the buffer reads as an empty text, but its
    // other bytes keep their content.
    if (whole)
        memset(buffer, 0, static_cast<size_t>(size));
    else
        static_cast<char*>(buffer)[0] = '\0';
    return true;
}

// The fields point into the text, which is cut with NULs, so they are valid only as long as the
// text is. With ';' as separator and blank as trim, " a ; b " gives "a" and "b", while "a;;b"
// keeps an empty middle field.
int SplitFields(char* text, const char* separators, const char* trim, char** fields, int maximum)
{
    if (!text || !fields || maximum < 1)
        return 0;
    int count = 0;
    char* start = text;
    while (count < maximum) {
        char* end = start;
        while (*end && !InSet(separators, *end))
            ++end;
        // Remembered before the NUL is written, since afterwards a separator and the end of the
        // text look the same.
        bool separated = *end != '\0';
        if (separated)
            *end = '\0';
        char* last = end;
        while (last > start && InSet(trim, last[-1]))
            *--last = '\0';
        char* first = start;
        while (InSet(trim, *first))
            ++first;
        fields[count++] = first;
        // A separator at the very end does not open another empty field, so "a;" counts as one.
        // end[1] is read only after a separator, where it still lies within the text.
        if (!separated || end[1] == '\0')
            break;
        start = end + 1;
    }
    // A text with nothing but trimmed characters counts as no fields, although fields[0] has been
    // set.
    if (count == 1 && fields[0][0] == '\0')
        return 0;
    return count;
}

const char* StrNStr(const char* text, int length, const char* sought)
{
    if (!text || !sought)
        return nullptr;
    size_t n = strlen(sought);
    if (length < 0)
        return nullptr;
    // All length bytes must be readable, because the comparison runs before the test for NUL. An
    // empty search text matches at the start, even for length 0.
    for (size_t start = 0; start + n <= static_cast<size_t>(length); ++start) {
        if (memcmp(text + start, sought, n) == 0)
            return text + start;
        if (text[start] == '\0')
            break;
    }
    return nullptr;
}

char* StrTrimChars(char* text, const char* set, int mode)
{
    if (!text || !*text || !set || !*set || mode < 1 || mode > 3)
        return text;
    size_t n = strlen(text);
    // The end is cut first; if every character is in the set, n reaches 0 and the leading scan has
    // nothing to do.
    while (n > 0 && strchr(set, text[n - 1]))
        text[--n] = '\0';
    size_t lead = 0;
    while (lead < n && strchr(set, text[lead]))
        ++lead;
    // The extra byte moves the NUL along: "xxabx" trimmed of "x" is first "xxab", then three bytes
    // move down to give "ab".
    if (lead > 0)
        memmove(text, text + lead, n - lead + 1);
    return text;
}

uint16_t Crc16(const void* data, size_t length, uint16_t initial)
{
    // The reflected polynomial 0xA001 applied four bits at a time.
    static constexpr uint16_t kLow[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
                                          0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
    // Null data gives 0, not the initial value. For data in several blocks, pass each result as
    // the initial value of the next call.
    if (!data)
        return 0;
    uint16_t crc = initial;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i) {
        // The low half of the byte goes first, as the reflected form requires. From 0, byte 0x01
        // gives 0xCC01 here, and the high half then gives 0x0CC0 ^ 0xCC01 = 0xC0C1.
        crc = static_cast<uint16_t>((crc >> 4) ^ kLow[(crc ^ p[i]) & 0x0F]);
        crc = static_cast<uint16_t>((crc >> 4) ^ kLow[(crc ^ (p[i] >> 4)) & 0x0F]);
    }
    return crc;
}

int MatchUpperCasePrefix(const char* first, const char* second, int n)
{
    if (!first || !second)
        return 0;
    for (int i = 0; i < n && second[i]; ++i) {
        char c = second[i];
        // Only the second text is folded, so the first must already be in upper case; "{" is
        // folded to "[" as well.
        char wanted = ((c >= 'a' && c <= 'z') || c == '{') ? static_cast<char>(c & ~0x20) : c;
        // If the first text is shorter, its NUL differs from the wanted character, so the loop
        // does not read beyond it.
        if (first[i] != wanted)
            return 0;
    }
    return 1;
}

char* IntToString(long value, char* buffer, int radix, int size)
{
    (void)radix;
    if (!buffer || size < 1)
        return buffer;
    char digits[32];
    int n = 0;
    // Negated as unsigned, because the most negative long has no positive counterpart and negating
    // it directly would overflow.
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // The body runs at least once, so 0 produces the digit "0" and not an empty text.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        digits[n++] = '-';
    int written = 0;
    // Digits were collected from the last to the first and are written back reversed. A small
    // buffer keeps the leading characters: -1234 with size 4 becomes "-12".
    while (n > 0 && written < size - 1)
        buffer[written++] = digits[--n];
    buffer[written] = '\0';
    return buffer;
}

char* LongToString(long value, char* buffer, int radix, int size)
{
    (void)radix;
    if (!buffer || size < 1)
        return buffer;
    // snprintf also keeps the leading characters and terminates the text when the number does not
    // fit.
    snprintf(buffer, static_cast<size_t>(size), "%ld", value);
    return buffer;
}
