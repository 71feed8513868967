// doc/dumps/StyleSheetDump.h
// Parses CSS text as the one STYLE element of an empty document and prints the result.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Url;

// The document is HTML at the address (XML with a namespace table when xml is set); the
// STYLE element has MEDIA=media when media is not empty. The sheet is parsed once per piece,
// each call on the bytes the last one left unread plus the next piece, with more data on all
// calls but the last (no pieces: the whole text in one call). The lines: "import ADDRESS
// media=M" per LINK an @import inserted, then the sheet's dump.
std::string DumpStyleElementSheet(const Url& address, const std::string& text, const std::string& media, bool xml,
                                  const std::vector<size_t>& pieces);
