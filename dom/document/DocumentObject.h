// dom/document/DocumentObject.h
// The document object of a page: class "HTMLDocument", its properties, collections and named elements.
#pragma once

#include "dom/host/DomObject.h"

#include <memory>
#include <string>
#include <vector>

class DocumentCollectionObject;
class FramesDocument;
class HtmlElement;
class TagCollectionObject;

// The window's "document". Its methods live on the HTMLDocument prototype and reach the page
// through the environment. Its collections (images, applets, links, forms, anchors, and all
// under the user-agent identity 3) are callable objects over the page's tree, searched anew
// on every access. A script of another origin reads nothing here and writes nothing.
class DocumentObject : public DomObject {
public:
    DocumentObject();
    ~DocumentObject() override;

    void Init(void*) override;
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

    FramesDocument* Page() const;
    // The BODY element of the page's tree, or null.
    HtmlElement* Body() const;
    // A new collection of the elements of the tag type under the root, as its script object;
    // it lives as long as this document object.
    ES_Object* MakeTagCollection(HtmlElement* root, int tagCode);

private:
    int Answer(const std::string& text, ES_HostValue* result);

    std::vector<std::unique_ptr<DocumentCollectionObject>> m_collections;
    std::vector<std::unique_ptr<TagCollectionObject>> m_tagCollections;
    std::string m_text;
    bool m_setUp = false;
};
