// doc/document/CascadeMemo.cpp
// The chain of ancestors' names kept during a run of the cascade, followed as the elements come.
#include "doc/document/CascadeMemo.h"

#include "doc/css/CssElementNames.h"
#include "doc/tree/HtmlElement.h"

const CssNameFilter& CascadeMemo::NamesFromRoot(const HtmlElement& element)
{
    // Siblings share their parent's level; the next element after a subtree finds its parent
    // a few levels up; a child stands below its parent.
    const HtmlElement* parent = element.ParentElement();
    for (size_t k = m_chain.size(); k > 0; --k) {
        const Level& level = m_chain[k - 1];
        if (level.element == &element) {
            m_chain.resize(k);
            return m_chain.back().names;
        }
        if (parent && level.element == parent) {
            m_chain.resize(k);
            CssNameFilter names = level.names;
            CssElementNames::AddNamesOf(element, names);
            m_chain.push_back({&element, names});
            return m_chain.back().names;
        }
    }
    // Elsewhere in the tree: the chain is read again from the root.
    std::vector<const HtmlElement*> path;
    for (const HtmlElement* a = &element; a; a = a->ParentElement())
        path.push_back(a);
    m_chain.clear();
    CssNameFilter names;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        CssElementNames::AddNamesOf(**it, names);
        m_chain.push_back({*it, names});
    }
    return m_chain.back().names;
}

void CascadeMemo::Clear()
{
    m_chain.clear();
}
