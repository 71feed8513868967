// dom/objects/DocumentObject.h
// The document object of a page: class "HTMLDocument", its methods (write, writeln) on the HTMLDocument prototype.
#pragma once

#include "dom/host/DomObject.h"

// The window's "document". Its methods live on its prototype and reach the page through the
// environment.
class DocumentObject : public DomObject {
public:
    DocumentObject() = default;
};
