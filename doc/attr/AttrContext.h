// doc/attr/AttrContext.h
// What converting an attribute's text needs of the element and its document.
#pragma once

#include "doc/html/HtmlNames.h"

class FontNumberSource;
class Url;
class ValueMemory;

// The element store fills this from the document's parse state.
struct AttrContext {
    int elementType = HE_ANY;
    const Url* baseUrl = nullptr;       // the document's base address (null: none)
    const Url* documentUrl = nullptr;   // the document's own address (null: none)
    int baseFontSize = 3;               // relative FONT SIZE counts from here
    bool styleSheets = false;           // the document uses style sheets
    ValueMemory* memory = nullptr;      // where values live; null: on the heap, owned
    FontNumberSource* fonts = nullptr;  // font numbers of FACE names; null: none known
    bool decoded = false;               // XML values: references already replaced by the parser
};
