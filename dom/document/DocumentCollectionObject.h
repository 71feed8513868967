// dom/document/DocumentCollectionObject.h
// A collection of the page's whole tree by kind: all elements, images, applets, links, forms or anchors.
#pragma once

#include "dom/document/CollectionObject.h"

class DocumentObject;

// Kinds as the tree searches them (0 all, 2 images, 4 objects and applets, 5 links, 6 forms,
// 7 anchors); a page without a tree counts 0 and finds nothing.
class DocumentCollectionObject : public CollectionObject {
public:
    DocumentCollectionObject(int kind, DocumentObject& owner) : m_kind(kind), m_owner(owner) {}

    int Kind() const { return m_kind; }
    int Count() override;
    HtmlElement* Item(int index) override;
    HtmlElement* NamedItem(const char* name) override;

private:
    HtmlElement* Root() const;

    int m_kind;
    DocumentObject& m_owner;
};
