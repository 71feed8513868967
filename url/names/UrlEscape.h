// url/names/UrlEscape.h
// Escaping of the bytes that may not stand in an address, and hexadecimal digit helpers.
#pragma once

#include <string>
#include <string_view>

// The upper-case hexadecimal digits of a byte's high and low nibble (0-9, then A-F).
char HexDigitHigh(unsigned char byte);
char HexDigitLow(unsigned char byte);
// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char c);

// True for TAB, LF, CR, space, '"', '<', '>', '[', '\\', ']', '^', '`', '{', '}' and the
// Latin-1 acute accent (byte 180).
bool UrlCharNeedsEscape(unsigned char byte);

// How many bytes of the text need escaping: 0 for a null or empty text and for a text
// that begins with "file:" (local file names are kept as they are typed).
int CountUrlEscapes(const char* text);

// Copies the text with each byte that needs escaping written as "%" and two upper-case
// hexadecimal digits. The destination holds at least strlen(text) + 2 * count + 1 bytes.
void EscapeUrlText(char* destination, const char* text);

// Decodes every %XX sequence of the text in place; a '%' not followed by two hexadecimal
// digits, and %00, are kept as they are.
void DecodeUrlEscapes(char* text);

// The byte of two hexadecimal digits of either case; any other character counts as 0.
int HexPairValue(char high, char low);
// Decodes every "%" followed by two characters in place, invalid digits counting as 0, as
// FTP arguments and local file paths are decoded; length is updated.
void UnescapeInPlace(char* text, size_t* length);

// A file name made fit for an address in a directory page: every byte that needs escaping,
// and every "#" and "%", as "%" and two upper-case hexadecimal digits.
std::string EscapeUrlName(std::string_view name);
