// doc/charset/CharsetNames.h
// Canonical names of character sets and the byte a decoded character becomes in the program's text.
#pragma once

#include <cstdint>
#include <string>

// The canonical name of a character set from the alias table (compared without case);
// a name that is not in the table is its own canonical name.
std::string GetCanonicalCharset(const char* name);

// The number of {alias, canonical} pairs in the alias table, and one pair by index (for
// tests and tools).
int CharsetAliasCount();
void CharsetAliasAt(int index, const char*& alias, const char*& canonical);

// True for a name a converter may be asked for: 1 to 64 printable ASCII bytes.
bool IsUsableCharsetName(const char* name);

// The byte a decoded character becomes: its value below U+0100, 128 for the euro sign,
// 153 for the trade mark sign, 0x81 for anything else. Never an ASCII stand-in: the text
// is converted before the tokenizer sees it, where a '"' or '<' would change the markup.
unsigned char CodePointToLatin1(uint32_t codePoint);

// The byte that stands for a character the program's text cannot hold.
constexpr unsigned char kUnknownCharacter = 0x81;
