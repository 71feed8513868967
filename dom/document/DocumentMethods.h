// dom/document/DocumentMethods.h
// The methods of the document and collection prototypes: writing, opening and clearing the page, element lookups, item and tags.
#pragma once

class DomEnvironment;
class PrototypeObject;

// Each document method first checks that its this object is of class "HTMLDocument" and
// that the running script may reach the page, and does nothing otherwise; the page is the
// one of the prototype's environment.
class DocumentMethods {
public:
    // Adds the methods of the slot (the HTMLDocument, collection or all-collection prototype).
    static void AddTo(PrototypeObject& prototype, DomEnvironment& environment, int slot);
};
