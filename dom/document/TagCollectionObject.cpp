// dom/document/TagCollectionObject.cpp
// The elements of one tag type under a root element: what getElementsByTagName and tags answer.
#include "dom/document/TagCollectionObject.h"

#include "doc/tree/HtmlElement.h"
#include "dom/document/DocumentObject.h"
#include "windows/documents/FramesDocument.h"

// Asks the root element afresh on each call and keeps no list of its own. The tree pointer taken
// here is what later calls compare with the page's current tree; the root is handed on only while
// the two are the same.
TagCollectionObject::TagCollectionObject(DocumentObject& owner, HtmlElement* root, int tagCode)
    : m_owner(owner),
      m_tree(owner.Page() ? owner.Page()->GetLogicalDocument() : nullptr),
      m_root(root),
      m_tag(tagCode)
{
}

HtmlElement* TagCollectionObject::Root() const
{
    FramesDocument* page = m_owner.Page();
    // The comparison comes before any use of m_root, which belongs to the remembered tree. A
    // collection made without a page has a null m_tree and stays empty.
    if (!page || !m_tree || page->GetLogicalDocument() != m_tree)
        return nullptr;
    return m_root;
}

int TagCollectionObject::Count()
{
    HtmlElement* root = Root();
    return root ? root->CountElementsOfType(m_tag, nullptr, true) : 0;
}

HtmlElement* TagCollectionObject::Item(int index)
{
    HtmlElement* root = Root();
    if (!root || index < 0)
        return nullptr;
    int position = index;
    return root->GetNthElementOfType(m_tag, position, nullptr);
}

HtmlElement* TagCollectionObject::NamedItem(const char* name)
{
    HtmlElement* root = Root();
    if (!root || !name)
        return nullptr;
    int position = 0;
    return root->GetNthElementOfType(m_tag, position, name);
}
