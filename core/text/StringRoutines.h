// core/text/StringRoutines.h
// Routines on 8-bit NUL-terminated texts: copies, case, trimming, searching, escaping.
#pragma once

#include <cstddef>
#include <cstdint>

// Texts are Latin-1 bytes. A new text returned by these routines is allocated with
// new[] and belongs to the caller (delete[]). Routines that write into a caller's
// buffer take its size and never write past it.

// Rectangle of four signed 32-bit numbers, right and bottom exclusive.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Copies at most size-1 characters and terminates; a null source gives "".
// A null destination or a size below 1 does nothing. Returns the destination.
char* SafeStrCopy(char* destination, int size, const char* source);
// Removes in place every character that occurs in `set`.
void StrRemoveChars(char* text, const char* set);
// The text after the last '.', or null when there is none, when it is the first
// character or when it follows another '.'. A trailing '.' gives "".
const char* FileExtension(const char* text);
// The intersection of two rectangles (touching ones do not intersect): 1 and the
// result, or 0 and an all-zero result. A null argument gives 0 and writes nothing.
int IntersectRect(IntRect* result, const IntRect* a, const IntRect* b);
// Escapes the bytes that are not plain 40..159 (and not a space) as "&#N;", and with
// `nbsp` every space as "&nbsp;". With a null destination only counts. Returns the
// escaped length, or -1 for a null source or when the text and its NUL do not fit
// in `size` bytes. Destination and source may be the same buffer.
int HtmlEscapeText(char* destination, const char* source, int size, bool nbsp);
// Case conversion in place, with the C library's tables.
char* StrUpr(char* text);
void StrToUpper(char* text);
void StrToLower(char* text);
char* StrReverse(char* text);
// A new text without leading and trailing white space; null for null, "" for a
// text of nothing but white space.
char* StrDupTrim(const char* text);
// Appends the non-null texts to the destination's text, cutting what does not fit
// in `size` bytes (always terminated). Returns the destination.
char* StrCat3(char* destination, int size, const char* a, const char* b = nullptr, const char* c = nullptr);
char* StrCat7(char* destination, int size, const char* a, const char* b = nullptr, const char* c = nullptr,
              const char* d = nullptr, const char* e = nullptr, const char* f = nullptr, const char* g = nullptr);
// Formats at the end of the destination's text within `size` bytes. Returns the
// number of characters added, or -1 when the output had to be cut (or on error).
int StrAppendF(char* destination, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A new text of the non-null texts joined; always a text ("" when all are null).
char* StrConcat4(const char* a, const char* b = nullptr, const char* c = nullptr, const char* d = nullptr);
char* StrConcat7(const char* a, const char* b = nullptr, const char* c = nullptr, const char* d = nullptr,
                 const char* e = nullptr, const char* f = nullptr, const char* g = nullptr);
// A new copy; null for a null or empty text (an empty string gives none).
char* StrDup(const char* text);
// A new copy; "" for null.
char* StrDupAlways(const char* text);
// Replaces *member by a copy of the text (null for null or ""), freeing the old one.
// The text may be *member itself.
void SetStr(char** member, const char* text);
// Replaces *member by the first n characters of the text (null when the text is
// empty or n < 1).
void SetStrN(char** member, const char* text, int n);
// Replaces *member by a copy ("" for null); returns the new length.
int SetStrAlways(char** member, const char* text);
// Case-insensitive strstr; an empty or null sought text gives the text itself.
const char* StrStrNoCase(const char* text, const char* sought);
// Case-insensitive match with '*' for any run. Without `full` the pattern need only
// match a prefix of the subject.
bool WildcardMatch(const char* subject, const char* pattern, bool full);
// Replaces every occurrence of `find` by `replacement`. The destination holds
// size+1 bytes (size characters and the NUL); with a null destination and a length
// output it only counts. Returns 1, or 0 when the result does not fit or the
// arguments are unusable. Destination and source may overlap.
int StrReplaceAll(char* destination, int size, const char* source, const char* find, const char* replacement,
                  int* length = nullptr, int* found = nullptr);
char* StrReplaceChar(char* text, char oldChar, char newChar);
// The prefix's length when the text begins with it, else 0 (0 for null or empty).
int StrBeginsWith(const char* text, const char* prefix, bool caseInsensitive);
// 1 when the two ranges overlap or touch; 0 when a start is null.
int RangesOverlap(const void* a, size_t lengthA, const void* b, size_t lengthB);
// Removes from the front, trying each prefix once in order, a prefix that is shorter
// than what remains. Returns the text.
char* StrStripPrefixes(char* text, const char* const* prefixes, int count, bool caseSensitive);
// Zeroes `size` bytes (whole) or the first byte. False for null or size below 1.
bool ClearBuffer(void* buffer, int size, bool whole);
// Deletes the object (through its virtual destructor) and nulls the pointer;
// 0 when it was null already.
template <typename T>
int DeleteAndNull(T*& object)
{
    if (!object)
        return 0;
    delete object;
    object = nullptr;
    return 1;
}
// Splits the text in place at the characters of `separators` into at most `maximum`
// fields, trimming the characters of `trim` from both ends of each. Returns the
// number of fields, 0 when there is a single empty one.
int SplitFields(char* text, const char* separators, const char* trim, char** fields, int maximum);
// Case-sensitive search of `sought` within the first `length` bytes of the text.
const char* StrNStr(const char* text, int length, const char* sought);
// For mode 1, 2 or 3, removes in place leading and trailing characters of `set`.
char* StrTrimChars(char* text, const char* set, int mode);
// CRC-16 with the reflected polynomial 0xA001, without final inversion.
uint16_t Crc16(const void* data, size_t length, uint16_t initial);
// 1 when `first` begins with the first n characters of `second`, where a lower-case
// letter or '{' in `second` matches only its upper-case form in `first`.
int MatchUpperCasePrefix(const char* first, const char* second, int n);
// The value in decimal (radix ignored), at most size-1 characters, terminated.
char* IntToString(long value, char* buffer, int radix, int size);
// The value in decimal (radix ignored) within `size` bytes.
char* LongToString(long value, char* buffer, int radix, int size);
