// doc/document/CascadeMemo.h
// The names of the ancestors a document's cascade keeps while a run leaves the tree alone.
#pragma once

#include "doc/css/CssNameFilter.h"

#include <vector>

class HtmlElement;

// Layout asks for elements in document order, siblings one after another. While a
// CascadeRunScope is open the memo keeps the chain of ancestors last asked for, each level
// with the names of all the levels above it, so an element's ancestor filter is its parent's
// level rather than a walk to the root. Nothing here is checked against the tree: it is right
// only while the tree and its elements' attributes stay as they are, which whoever opens the
// scope promises.
class CascadeMemo {
public:
    // The types, ids and class words of the element and all its ancestors.
    const CssNameFilter& NamesFromRoot(const HtmlElement& element);
    void Clear();

    // Open scopes; the memo is emptied when the first opens and when the last closes.
    int runs = 0;

private:
    struct Level {
        const HtmlElement* element;
        CssNameFilter names;
    };
    // Levels from the root down: each holds its own names and those of every level above.
    std::vector<Level> m_chain;
};
