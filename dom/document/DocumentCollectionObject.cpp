// dom/document/DocumentCollectionObject.cpp
// A collection of the page's whole tree by kind: all elements, images, applets, links, forms or anchors.
#include "dom/document/DocumentCollectionObject.h"

#include "doc/document/LogicalDocument.h"
#include "doc/tree/HtmlElement.h"
#include "dom/document/DocumentObject.h"
#include "windows/documents/FramesDocument.h"

// Answers counts and lookups by handing the collection's kind to the search of the page's root
// element. The root is fetched through the owner's page on each call and no element is kept, so a
// replaced tree is picked up by the next access.
HtmlElement* DocumentCollectionObject::Root() const
{
    FramesDocument* page = m_owner.Page();
    LogicalDocument* tree = page ? page->GetLogicalDocument() : nullptr;
    return tree ? tree->GetRoot() : nullptr;
}

int DocumentCollectionObject::Count()
{
    HtmlElement* root = Root();
    return root ? root->CountCollection(m_kind, nullptr, false) : 0;
}

HtmlElement* DocumentCollectionObject::Item(int index)
{
    HtmlElement* root = Root();
    // A negative index is answered here, so the tree's search starts from 0 or more.
    if (!root || index < 0)
        return nullptr;
    int position = index;
    return root->GetCollectionItem(m_kind, position, nullptr);
}

HtmlElement* DocumentCollectionObject::NamedItem(const char* name)
{
    HtmlElement* root = Root();
    if (!root || !name)
        return nullptr;
    int counter = 0;
    return root->FindInCollection(m_kind, name, counter);
}
