// doc/dumps/TreeDump.h
// Prints a parse tree and a document's registries as stable text, one line per node.
#pragma once

#include <string>

class HtmlElement;
class LogicalDocument;
struct LogicalDocumentData;

// "#root", "#text "..."" (with " [ws]" for trailing white space), elements by table name
// (358 for others) with their set flags "[hidden,implied,end-marker,ended-early,continued]"
// and " NAME=VALUE" per used attribute entry in ascending code order; two blanks per level.
std::string DumpTree(const HtmlElement* root);
// The @ lines of a document: base, target, refresh, base font, flags, charset, cookies.
std::string DumpDocumentLines(const LogicalDocumentData& data);
// The lines that follow: "@title", "@colours BG TEXT LINK VLINK", "@inline KIND <...>" per
// inline entry, "@namespace N "..."" per namespace name, "@xml-error CODE LINE COLUMN".
std::string DumpDocumentExtras(const LogicalDocument& document);
