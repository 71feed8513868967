// doc/dumps/ElementsDump.h
// Prints the element queries of a document (alignment, lists, forms, collections, areas) for tools and tests.
#pragma once

#include <string>
#include <vector>

class LogicalDocument;

// A point asked of the map of the IMG with an ID.
struct AreaQuery {
    std::string id;
    int x = 0;
    int y = 0;
};

// Per element in document order (text skipped) "N LABEL" as the cascade dump names it, then
// " align=V", " list=V", " form=V" and " value=\"V\"" where the element has them; then
// "collection K C:" with " LABEL" per member for kinds 0-8 of the root; then per query
// "area ID X Y LABEL" ("none" without a hit).
std::string DumpElements(const LogicalDocument& document, const std::vector<AreaQuery>& areas);
