// doc/text/DumpText.h
// Writes document text into stable, line-oriented dumps: quoted, with escapes for odd bytes.
#pragma once

#include <cstddef>
#include <string>

// Appends the bytes with \\, \", \n, \r, \t and \xhh (lower case) for every other byte
// outside 0x20-0x7E.
void AppendEscaped(std::string& out, const char* text, size_t length);
// The same between double quotes.
void AppendQuoted(std::string& out, const char* text, size_t length);
