// dom/document/TagCollectionObject.h
// The elements of one tag type under a root element: what getElementsByTagName and tags answer.
#pragma once

#include "dom/document/CollectionObject.h"

class LogicalDocument;
class DocumentObject;

// Class "ElementArray". The root belongs to the tree the page had when the collection was
// made; once the page has another tree (written or loaded anew), the collection is empty.
// NamedItem is the first member with that NAME.
class TagCollectionObject : public CollectionObject {
public:
    TagCollectionObject(DocumentObject& owner, HtmlElement* root, int tagCode);

    int Count() override;
    HtmlElement* Item(int index) override;
    HtmlElement* NamedItem(const char* name) override;

private:
    HtmlElement* Root() const;

    DocumentObject& m_owner;
    LogicalDocument* m_tree;
    HtmlElement* m_root;
    int m_tag;
};
