// doc/tree/TreeDump.h
// Prints a parse tree and a document's registries as stable text, one line per node.
#pragma once

#include <string>

class HtmlElement;
struct LogicalDocumentData;

// "#root", "#text "..."" (with " [ws]" for trailing white space), elements by table name
// (358 for others) with their set flags "[hidden,implied,end-marker,ended-early,continued]"
// and " NAME=VALUE" per used attribute entry in ascending code order; two blanks per level.
std::string DumpTree(const HtmlElement* root);
// The @ lines of a document: base, target, refresh, base font, flags, charset, cookies.
std::string DumpDocumentLines(const LogicalDocumentData& data);
