// doc/tree/HtmlAttr.h
// One entry of an element's attribute array: code, value type with its owned bit, and value.
#pragma once

#include <cstdint>

// Internal attribute codes that the element store, the parse loop and the XML feed add.
enum HtmlInternalAttr : int {
    ATTR_PLUGIN_PARAMETERS = 1,  // parameter list of EMBED, APPLET, OBJECT
    ATTR_TEXT_LOADING = 200,     // style or script text still loading
    ATTR_COLLECTED_TEXT = 201,   // StyleTextBuffer of STYLE, LINK, SCRIPT
    ATTR_STYLE_SHEET = 204,      // parsed sheet of STYLE or LINK
    ATTR_FONT_NUMBER = 205,      // font number of the first known FACE
    ATTR_ELEMENT_NUMBER = 206,   // form number, control number or embed number
    ATTR_FORM_NUMBER = 207,      // a control's form
    ATTR_LINK_HANDLED = 211,     // a LINK's sheet has been handled
    ATTR_XML_NAME = 212,         // element name of an XML element
    ATTR_XML_NAMESPACE = 215,    // namespace index of an XML element
    ATTR_XML_ATTRIBUTE = 216,    // name, NUL, value of an attribute without code
    ATTR_SCRIPT_PROPERTY = 217,  // a property set by a script
    ATTR_SCRIPT_OBJECT = 218,    // the script host's object of the element
};

struct HtmlAttr {
    uint8_t code = 0;  // 0: a free entry
    uint8_t kind = 1;  // bits 0-3 value type, bit 4 owned
    uintptr_t value = 0;

    static constexpr uint8_t kOwned = 0x10;
    int Type() const { return kind & 0x0F; }
    bool IsOwned() const { return kind & kOwned; }
};
