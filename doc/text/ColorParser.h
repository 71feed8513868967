// doc/text/ColorParser.h
// Colours of attributes and style sheets: names, "#rgb" and "#rrggbb" forms, packed values.
#pragma once

#include <cstdint>

struct NameTable;

// A packed colour is red | green << 8 | blue << 16; bit 25 marks a colour that is set and
// -1 means none.
constexpr int32_t kColorSetMark = 1 << 25;

// The packed colour (with the set mark) of a colour name or hexadecimal text; -1 when it
// is not a colour. In css mode three to five digits are read as "rgb" doubled.
int32_t ParseColor(const char* text, int length, bool cssMode);
// 0xRRGGBB of one of the 485 colour names (ASCII case ignored), or -1.
int32_t GetColorByName(const char* name, int length);
// The value of n hexadecimal digits; -1 at any other byte, 0 for n <= 0.
int32_t ParseHexDigits(const char* text, int n);

const NameTable& ColorNameTable();
