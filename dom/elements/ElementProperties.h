// dom/elements/ElementProperties.h
// The names an element object answers and takes: the element type's own, its attributes by value type, its box's offsets, parent and document.
#pragma once

#include "lang/ecmascript/ES_HostValue.h"

#include <cstdint>

class DomEnvironment;
class ElementObject;
class HtmlElement;

// Reads go in this order: the names of the element type (forms and their controls,
// selection lists, options, images, links), the attributes (names of lower-case letters
// only), the offsets of the layout box, then parentNode and document. Writes of attributes
// are parsed as the page's own text would be, by the rules for scripts.
class ElementProperties {
public:
    static int Get(ElementObject& object, const char* name, ES_HostValue* result);
    static int GetIndex(ElementObject& object, uint32_t index, ES_HostValue* result);
    static int Put(ElementObject& object, const char* name, const ES_HostValue* value);

    // A SELECT's selectedIndex: its value text as a number, -1 for an empty text; not
    // answered without a value.
    static int SelectedIndex(DomEnvironment& environment, HtmlElement* select, ES_HostValue* result);
    // The attribute's text as the element keeps it (null when absent); name without case.
    static const char* AttributeText(ElementObject& object, const char* name);
    // Writes the attribute as a script's assignment would (getAttribute's partner); false
    // when the name is no attribute a script may write.
    static bool WriteAttribute(ElementObject& object, const char* name, const char* text);
};
