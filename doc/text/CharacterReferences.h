// doc/text/CharacterReferences.h
// Character references (&name; and &#N;) replaced by Latin-1 bytes, with the entity table.
#pragma once

struct NameTable;

// Replaces the references of the span in place (the result is never longer) and returns
// the new length. Strict mode (for addresses) accepts a name without its ';' only for gt,
// lt, amp, quot and their upper-case forms. A NUL is an ordinary byte.
int ReplaceCharacterEntities(char* text, int length, bool strict);

// The code point of an entity name (case-sensitive, 1 to 8 bytes), or -1.
int GetEntityValue(const char* name, int length);

// The Latin-1 byte that stands for a code point: itself for 1-255, a near form for some
// typographic characters, 0 for characters that are dropped (soft hyphen, zero-width
// joiners, direction marks), 0x81 for every other value.
int MapCodePointToLatin1(long codePoint);

const NameTable& EntityTable();
