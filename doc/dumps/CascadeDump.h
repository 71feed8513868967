// doc/dumps/CascadeDump.h
// Prints the cascade of every element of a document, for tirel-parse cascade and the tests.
#pragma once

#include <string>

class HtmlElement;
class LogicalDocument;

// "TAG#ID" of an element as the cascade dump names it ("#root" for the root).
std::string ElementLabel(const HtmlElement* e);

// For each element in document order (text skipped) "N LABEL": its number (the root 1), its
// name as the tree dump prints it and "#ID" when it has one; then, two blanks in, each entry
// of its cascade for the media mask: the declaration as tirel-parse css prints it, then
// " weight=W from=ORIGIN" (style, authorK for the document's K-th sheet, user, wml, default).
std::string DumpCascade(const LogicalDocument& document, int media);
