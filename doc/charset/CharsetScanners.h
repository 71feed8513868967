// doc/charset/CharsetScanners.h
// Scanners that find a document's character set in its first bytes, and their span helpers.
#pragma once

#include <cstddef>
#include <string>

// The first two bytes are FE FF or FF FE (length at least 2).
bool HasUtf16ByteOrderMark(const char* data, size_t length);

// The name of a style sheet that starts with "@charset" and a quoted name before any ';'.
// Every scanner answers empty for a span of 9 bytes or less, and "utf-16" after a UTF-16
// byte-order mark.
std::string GetCssCharset(const char* data, size_t length);

// The charset of the first META whose HTTP-EQUIV is Content-Type and whose CONTENT names a
// charset, attributes in any order; a CONTENT without "charset=" (a refresh, say) ends the
// search with no name.
std::string GetMetaCharset(const char* data, size_t length);

// The position of the byte in [start, end), or end.
const char* FindCharInSpan(char byte, const char* start, const char* end);
// The position right after the first occurrence of the text, or null.
const char* FindStringInSpan(const char* text, const char* start, const char* end);
// The same, compared without case.
const char* FindStringNoCase(const char* text, const char* start, const char* end);
// At position: white space, '=', white space, then a value in either quotes (the position
// moves past the closing quote) or unquoted; answers the value's start and sets length (0
// without an '=').
const char* ParseDeclValue(const char*& position, const char* end, size_t& length);
