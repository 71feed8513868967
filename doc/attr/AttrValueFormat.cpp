// doc/attr/AttrValueFormat.cpp
// Text forms of stored attribute values.
#include "doc/attr/AttrValueFormat.h"

#include "doc/attr/AttrValue.h"
#include "doc/attr/NumberList.h"
#include "doc/attr/PluginParameterList.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/DumpText.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns one stored value into text, choosing the form by the value's type; the attribute code
// matters only for numbers, where it picks out the colours. FormatAttrValue returns at once for
// plain words and builds the longer forms in one string, sending quoted texts through this helper.
// A missing pointer gives the bare word null, so it stays distinct from an empty text.
void AppendQuotedText(std::string& out, const char* text)
{
    AppendQuoted(out, text, std::strlen(text));
}

}  // namespace

std::string FormatAttrValue(int code, const AttrValue& value)
{
    std::string out;
    switch (value.type) {
    case ATTR_TYPE_NONE:
        return "none";
    case ATTR_TYPE_FLAG:
        return value.word ? "true" : "false";
    case ATTR_TYPE_NUMBER:
        if (code == ATTR_COLOR || code == ATTR_ICONBGCOLOR || code == ATTR_BGCOLOR) {
            // -1 is handled apart because in hex it would read 0xFFFFFFFF. A colour of 0x00FF00
            // prints as 0x0000FF00: ten characters and a NUL, which fit the 16 bytes.
            if (value.Number() == -1)
                return "-1";
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value.Number()));
            return buffer;
        }
        return std::to_string(value.Number());
    case ATTR_TYPE_STRING:
        if (!value.word)
            return "null";
        AppendQuotedText(out, value.Pointer<const char>());
        return out;
    case ATTR_TYPE_URL: {
        const Url* url = value.Pointer<const Url>();
        if (!url)
            return "null";
        const char* name = url->GetNameWithAnchor(URL_NAME_MASKED);
        out += '<';
        // A Url that yields no name prints as <>.
        out += name ? name : "";
        out += '>';
        return out;
    }
    case ATTR_TYPE_NUMBER_LIST: {
        const NumberList* list = value.Pointer<const NumberList>();
        if (!list)
            return "null";
        out += '(';
        for (int32_t i = 0; i < list->count; ++i) {
            if (i)
                out += ',';
            out += std::to_string(list->numbers[i]);
        }
        out += ')';
        return out;
    }
    case ATTR_TYPE_PLUGIN_PARAMETERS: {
        const PluginParameterList* list = value.Pointer<const PluginParameterList>();
        if (!list)
            return "null";
        out += '{';
        bool first = true;
        for (int32_t i = 0; i < list->count; ++i) {
            // Lists can hold spare entries with a null name. The flag, not the index, decides on
            // the space, so a skipped entry leaves no stray blank.
            if (!list->names[i])
                continue;
            if (!first)
                out += ' ';
            first = false;
            AppendEscaped(out, list->names[i], std::strlen(list->names[i]));
            out += '=';
            // A null value prints like an empty one.
            AppendQuotedText(out, list->values[i] ? list->values[i] : "");
        }
        out += '}';
        return out;
    }
    case ATTR_TYPE_DECLARATIONS:
        return value.word ? "decls" : "null";
    case ATTR_TYPE_STYLE_SHEET:
        return value.word ? "sheet" : "null";
    case ATTR_TYPE_SCRIPT_PROPERTY:
        return value.word ? "property" : "null";
    default:
        return "null";
    }
}
