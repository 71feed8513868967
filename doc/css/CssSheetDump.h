// doc/css/CssSheetDump.h
// Prints a parsed style sheet as the stable lines of the parse tool and the tests.
#pragma once

#include <string>

class CssSimpleSelector;
class CssStyleSheet;

// "rule SELECTOR spec=S media=M" per rule, by rule list (universal first, then by element
// type) and in order within each, then "page NAME SELECTOR" per @page rule; under each its
// declarations, two blanks in.
std::string DumpCssStyleSheet(const CssStyleSheet& sheet);
// The selector chain from its subject, steps left to right.
std::string DumpCssSelector(const CssSimpleSelector* subject, bool xml);
