// doc/attr/AttrValue.cpp
// Releasing what an attribute value holds.
#include "doc/attr/AttrValue.h"

#include "doc/attr/NumberList.h"
#include "doc/attr/PluginParameterList.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/tree/ElementScriptObject.h"
#include "url/registry/Url.h"

// Frees or drops what a value holds according to its type and ownership, then resets it to none. A
// Url that is not owned only has its destructor run, because its bytes belong to document memory.
// The reset makes a second call on the same variable do nothing, but a plain copy of the value
// keeps the old word and must not be released as well.
void ReleaseAttrValue(AttrValue& value)
{
    switch (value.type) {
    case ATTR_TYPE_URL:
        if (Url* url = value.Pointer<Url>()) {
            if (value.owned)
                delete url;
            else
                url->~Url();
        }
        break;
    case ATTR_TYPE_STRING:
        if (value.owned)
            delete[] value.Pointer<char>();
        break;
    case ATTR_TYPE_NUMBER_LIST:
        if (value.owned)
            NumberList::Destroy(value.Pointer<NumberList>());
        break;
    case ATTR_TYPE_PLUGIN_PARAMETERS:
        if (value.owned)
            PluginParameterList::Destroy(value.Pointer<PluginParameterList>());
        break;
    case ATTR_TYPE_STYLE_SHEET:
        // The sheet lives in document memory; only its URLs and namespace table are released.
        ReleaseCssStyleSheet(value.Pointer<CssStyleSheet>());
        break;
    case ATTR_TYPE_SCRIPT_OBJECT:
        if (value.owned)
            delete value.Pointer<ElementScriptObject>();
        break;
    default:
        break;
    }
    value = AttrValue();
}
