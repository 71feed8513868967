// doc/text/TextConversion.h
// In-place conversions of document text: UTF-8 to Latin-1, white space collapsed and trimmed.
#pragma once

// Every routine works on a counted span; a NUL is an ordinary byte. Routines that
// terminate their result need room for one byte after the span.

// Two- and three-byte sequences become their value (0x81 above 255); a four-byte sequence
// becomes one 0x81; any other byte is copied; a sequence cut by the end is dropped.
// Returns the new length and writes a NUL after it.
int ConvertUtf8ToLatin1(char* text, int length);

// Copies with each run of white space made one space; when anything was written and the
// result is shorter than limit, one more space is appended; then a NUL. target holds
// limit + 1 bytes; at most limit bytes of text are written. Returns the length written.
int CollapseWhitespace(const char* source, int length, char* target, int limit);

// Drops leading and trailing white space and every CR and LF; writes a NUL.
void TrimAndRemoveLineBreaks(char* text, int& length);
// Drops leading and trailing white space and every LF, turns CR and TAB into spaces;
// writes a NUL.
void TrimAndFlattenLineBreaks(char* text, int& length);

// True when every byte is a space or a control character (an empty span too).
bool IsBlankText(const char* text, int length);

// The decimal number at the start (after white space, with an optional sign), clamped to
// the 32-bit range; 0 without digits.
int ParseDecimal(const char* text, int length);
