// doc/css/CssTokenDump.h
// Feeds CSS text to the tokenizer as the style-sheet parser does and writes one line per token.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Feeds `data` in pieces of the given sizes (none: whole), with more data set until the
// last piece and the unused tail kept between calls. Each token is a line: its code, and
// for tokens that carry text a blank and the text quoted. After an error token that did
// not move the position, one byte is stepped over.
std::string DumpCssTokens(const std::string& data, bool valueMode, const std::vector<size_t>& pieces);

// Whether the token carries text in its start and length.
bool CssTokenCarriesText(unsigned token);
