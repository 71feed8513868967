// doc/document/HtmlStyleText.cpp
// Parses the collected text of a STYLE or LINK element into the element's style sheet.
#include "doc/tree/HtmlElement.h"

#include "doc/attr/AttrValue.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/StyleTextBuffer.h"
#include "url/registry/Url.h"

#include <string>

// Turns the text gathered on a STYLE or LINK element into a sheet that the element carries as a
// pointer inside an integer attribute. ParseStyleText stores that pointer before it starts
// parsing, and this getter casts it back. Elements of other types, or with no collected text,
// yield 0 and get no sheet.
CssStyleSheet* HtmlElement::GetStyleSheet() const
{
    return reinterpret_cast<CssStyleSheet*>(GetAttr(ATTR_STYLE_SHEET, ATTR_TYPE_STYLE_SHEET, 0));
}

uint32_t HtmlElement::ParseStyleText(LogicalDocumentData* data, bool origin, bool xml)
{
    if (Type() != HE_STYLE && Type() != HE_LINK)
        return 0;
    const auto* buffer =
        reinterpret_cast<const StyleTextBuffer*>(GetAttr(ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, 0));
    if (!buffer || !buffer->first)
        return 0;
    // A LINK resolves addresses against its own href; a STYLE, or a LINK whose href is absent or
    // empty, falls back to the document's base.
    const Url* base = Type() == HE_LINK ? GetUrlAttr(ATTR_HREF) : nullptr;
    if ((!base || base->IsEmpty()) && data)
        base = data->baseUrl;
    const CssMemoryScope scope(data ? &data->memory : CurrentCssMemory());
    CssStyleSheet* sheet = CssStyleSheet::Make(this, base);
    if (xml)
        sheet->CreateNamespaceTable();
    if (data) {
        data->AddStyleSheet(sheet);
        SetAttr(*data, ATTR_STYLE_SHEET, ATTR_TYPE_STYLE_SHEET, reinterpret_cast<uintptr_t>(sheet), false);
    } else {
        // Without document data no attribute is added: only an existing sheet slot is overwritten.
        for (int i = 0; i < AttrCount(); ++i) {
            if (AttrAt(i).code == ATTR_STYLE_SHEET) {
                SetAttrAt(i, ATTR_STYLE_SHEET, ATTR_TYPE_STYLE_SHEET, reinterpret_cast<uintptr_t>(sheet));
                SetFlag(kHasValuesToRelease, true);
                break;
            }
        }
    }
    // The chunks are parsed as one text: the parser reads any cut the same as the whole.
    const std::string text = buffer->Joined();
    const char* position = text.data();
    return sheet->Parse(data, position, text.data() + text.size(), false, origin, GetNumberAttr(ATTR_MEDIA, 0));
}
