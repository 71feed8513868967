// doc/tree/HtmlElement.cpp
// Element construction, the attribute store and the type predicates of the element tree.
#include "doc/tree/HtmlElement.h"

#include "doc/attr/AttrContext.h"
#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrValue.h"
#include "doc/attr/NumberList.h"
#include "doc/attr/PluginParameterList.h"
#include "doc/css/CssNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/style/StyleManager.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/TextConversion.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/StyleTextBuffer.h"
#include "doc/tree/TextData.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The token loop below counts one entry more than this, so at most 100 attributes are read.
constexpr int kMaxTokenAttributes = 99;

bool IsControlType(int type)
{
    return type == HE_INPUT || type == HE_SELECT || type == HE_KEYGEN || type == HE_TEXTAREA;
}

bool IsPluginType(int type)
{
    return type == HE_EMBED || type == HE_APPLET || type == HE_OBJECT;
}

// Entries for internal values, per type (step 3 of construction).
int ExtraEntries(int type, bool formOpen, int& scriptEntries)
{
    scriptEntries = 0;
    // These counts must match the values that ConstructFromToken puts after the token's own
    // attributes, because it drops whatever finds no room. LINK needs 4: text buffer, loading
    // flag, handled flag and sheet. SELECT and KEYGEN need form and control number, and a third
    // entry that StoreSelectValue can fill for SELECT.
    switch (type) {
    case HE_IMG:
        return formOpen ? 1 : 0;
    case HE_FORM:
        scriptEntries = 1;
        return 1;
    case HE_LINK:
        return 4;
    case HE_INPUT:
    case HE_SCRIPT:
    case HE_TEXTAREA:
        return 2;
    case HE_STYLE:
        return 3;
    case HE_SELECT:
    case HE_KEYGEN:
        scriptEntries = 1;
        return 3;
    case HE_EMBED:
    case HE_APPLET:
    case HE_OBJECT:
        return 2;
    default:
        return 0;
    }
}

// The first node after the subtree of e in document order (null at the end of the tree).
const HtmlElement* SubtreeEnd(const HtmlElement* e)
{
    // Climbs until a node has a following sibling. Walks with NextInTree compare against the
    // result to stay inside the subtree.
    for (; e; e = e->ParentElement()) {
        if (e->NextSiblingElement())
            return e->NextSiblingElement();
    }
    return nullptr;
}

}  // namespace

// CloneInlineAncestors may climb only through these types. NOSCRIPT belongs to them only while
// scripting is on.
bool IsInlineType(int type, bool scripting)
{
    switch (type) {
    case HE_TEXT:
    case HE_A:
    case HE_I:
    case HE_B:
    case HE_U:
    case HE_S:
    case HE_BR:
    case HE_EM:
    case HE_TT:
    case HE_IMG:
    case HE_KBD:
    case HE_VAR:
    case HE_MAP:
    case HE_WBR:
    case HE_BIG:
    case HE_DFN:
    case HE_SUB:
    case HE_SUP:
    case HE_FONT:
    case HE_NOBR:
    case HE_CITE:
    case HE_CODE:
    case HE_SAMP:
    case HE_SPAN:
    case HE_INPUT:
    case HE_SMALL:
    case HE_EMBED:
    case HE_STRIKE:
    case HE_STRONG:
    case HE_SELECT:
    case HE_OPTION:
    case HE_SCRIPT:
    case HE_KEYGEN:
    case HE_NOEMBED:
    case HE_TEXTAREA:
        return true;
    case HE_NOSCRIPT:
        return scripting;
    default:
        return false;
    }
}

// Elements live in document memory. ReleaseTree therefore releases what their attributes hold and
// their heap arrays, but does not delete the elements themselves.
HtmlElement* HtmlElement::Allocate(LogicalDocumentData& data)
{
    return new (data.memory.Allocate(sizeof(HtmlElement))) HtmlElement;
}

HtmlElement* HtmlElement::ConstructRoot(LogicalDocumentData& data)
{
    HtmlElement* root = Allocate(data);
    root->SetType(HE_DOC_ROOT);
    return root;
}

// Works in a fixed order: count the entries, allocate them in one block, convert the token's
// attributes, then add the internal values for the type. It also advances the document's form,
// control and embed counters, so elements must be constructed in document order for their numbers
// to be right.
HtmlElement* HtmlElement::ConstructFromToken(LogicalDocumentData& data, int type, const TokenAttribute* attributes,
                                             bool implied)
{
    HtmlElement* element = Allocate(data);
    element->SetType(type);
    element->SetFlag(kImplied, implied);

    // The token's attributes are read in place; only APPLET, whose type is added, takes a copy.
    int count = 0;
    // The list ends at the first entry with code 0; a null list counts as empty.
    while (attributes && count < kMaxTokenAttributes + 1 && attributes[count].code != 0)
        ++count;
    const TokenAttribute* list = attributes;
    std::vector<TokenAttribute> appletList;
    if (type == HE_APPLET && count <= 98) {
        appletList.assign(attributes, attributes + count);
        // The entry is filled in completely before the next emplace_back, which may move the
        // vector's storage and leave this reference dangling.
        TokenAttribute& extra = appletList.emplace_back();
        extra.code = ATTR_TYPE;
        extra.name = "type";
        extra.nameLength = 4;
        extra.value = "application/x-java-applet";
        extra.valueLength = 25;
        appletList.emplace_back();  // the terminating entry
        ++count;
        list = appletList.data();
    }

    // Each FACE may bring a second entry with its font number, so one more is reserved for each.
    int faces = 0;
    for (int i = 0; i < count; ++i)
        faces += list[i].code == ATTR_FACE ? 1 : 0;
    int scriptEntries = 0;
    const int entries = count + faces + ExtraEntries(type, data.currentForm != nullptr, scriptEntries);
    element->m_attrCount = entries;
    element->m_scriptCount = scriptEntries;
    // One block holds both regions: the normal entries come first and the script entries follow at
    // index m_attrCount.
    const int total = entries + scriptEntries;
    if (total > 0) {
        element->m_attrs = static_cast<HtmlAttr*>(data.memory.Allocate(sizeof(HtmlAttr) * static_cast<size_t>(total)));
        // The memory comes raw, so each entry is constructed to become a free one with code 0.
        for (int i = 0; i < total; ++i)
            new (&element->m_attrs[i]) HtmlAttr;
    }

    AttrContext context;
    context.elementType = type;
    context.baseUrl = data.baseUrl;
    context.documentUrl = data.documentUrl;
    context.baseFontSize = data.baseFontSize;
    context.styleSheets = data.styleSheets;
    context.memory = &data.memory;
    // FACE lists learn their font numbers from the style manager unless the document names
    // another source.
    FontNumberSource* fonts = data.fonts ? data.fonts : StyleManager::Instance();
    context.fonts = fonts;
    context.decoded = data.xml;
    int next = 0;
    // Fills the normal region from left to right and never touches the script region. The two
    // flags are set here because FreeAttrValues skips an element that has neither.
    auto put = [&](int code, int valueType, uintptr_t value, bool owned) {
        if (next >= entries)
            return;
        element->SetAttrAt(next, code, valueType, value);
        if (owned) {
            element->m_attrs[next].kind |= HtmlAttr::kOwned;
            element->SetFlag(kOwnsValues, true);
        }
        // A URL holds references that must be dropped even when its memory belongs to the
        // document, so it needs the release flag without being owned.
        if (valueType == ATTR_TYPE_URL)
            element->SetFlag(kHasValuesToRelease, true);
        ++next;
    };
    for (int i = 0; i < count; ++i) {
        // An attribute that converts to nothing takes no entry; its reserved room stays free at
        // the end of the region.
        const AttrValue value = ConvertAttrValue(context, list[i]);
        if (value.type == ATTR_TYPE_NONE)
            continue;
        put(list[i].code, value.type, value.word, value.owned);
        if (list[i].code == ATTR_FACE) {
            const int32_t font = GetFontNumberFromFaceList(fonts, list[i].value, list[i].valueLength);
            // The number -1 means that no font of the list is known, and then no entry is made.
            if (font != -1)
                put(ATTR_FONT_NUMBER, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(static_cast<intptr_t>(font)), false);
        }
    }

    if (type == HE_SCRIPT || type == HE_STYLE || type == HE_LINK) {
        // The buffer lies in document memory, so it is stored as not owned.
        StyleTextBuffer* buffer = new (data.memory.Allocate(sizeof(StyleTextBuffer))) StyleTextBuffer;
        put(ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, reinterpret_cast<uintptr_t>(buffer), false);
        put(ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 1, false);
        if (type == HE_LINK)
            put(ATTR_LINK_HANDLED, ATTR_TYPE_FLAG, 0, false);
        // The sheet starts as null. Having the entry already lets a later SetAttr fill it without
        // growing the array.
        if (type != HE_SCRIPT)
            put(ATTR_STYLE_SHEET, ATTR_TYPE_STYLE_SHEET, 0, false);
    }
    if (type == HE_FORM) {
        // Control numbers restart in each form, so a form's first control is number 1. The pair of
        // form number and control number identifies a control.
        data.controlCounter = 0;
        ++data.formCounter;
        put(ATTR_ELEMENT_NUMBER, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(data.formCounter), false);
        data.formClosed = false;
        data.currentForm = element;
    }
    if (IsControlType(type)) {
        // A control outside any open form gets form number 0, while the control counter simply
        // runs on.
        const int form = data.currentForm ? data.formCounter : 0;
        put(ATTR_FORM_NUMBER, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(form), false);
        put(ATTR_ELEMENT_NUMBER, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(++data.controlCounter), false);
    }
    if (type == HE_IMG && data.currentForm)
        put(ATTR_FORM_NUMBER, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(data.formCounter), false);
    if (IsPluginType(type)) {
        // Takes the adjusted list and count, so an APPLET's parameters include the type added
        // above.
        PluginParameterList* parameters = PluginParameterList::Make(type, count, list, &data.memory);
        put(ATTR_PLUGIN_PARAMETERS, ATTR_TYPE_PLUGIN_PARAMETERS, reinterpret_cast<uintptr_t>(parameters), false);
        put(ATTR_ELEMENT_NUMBER, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(++data.embedCounter), false);
    }
    // The rest of both regions stays free (HtmlAttr's defaults).

    if (!data.visibleContent && !(type == HE_IMG && implied)) {
        switch (type) {
        case HE_INPUT:
        case HE_SELECT:
        case HE_KEYGEN:
        case HE_TEXTAREA:
        case HE_IMG:
        case HE_EMBED:
        case HE_APPLET:
        case HE_TABLE:
        case HE_HR:
            data.visibleContent = true;
            break;
        default:
            break;
        }
    }
    return element;
}

// Copies the text into document memory and then converts it step by step: UTF-8 to Latin-1,
// whitespace, character references. Each step hands its new length to the next, and the final text
// is measured in words to size the width table.
HtmlElement* HtmlElement::ConstructText(LogicalDocumentData& data, const char* text, int length, bool keepEntities,
                                        bool collapse, bool fromUtf8, bool trailingWhitespace)
{
    HtmlElement* element = Allocate(data);
    element->SetType(HE_TEXT);
    TextData* record = new (data.memory.Allocate(sizeof(TextData))) TextData;
    element->m_text = record;
    if (length < 0)
        length = 0;
    // The caller's text need not end in a zero; the extra bytes leave room for the one written
    // here.
    char* copy = static_cast<char*>(data.memory.Allocate(static_cast<size_t>(length) + 2));
    int n = length;
    if (length)
        std::memcpy(copy, text, static_cast<size_t>(length));
    copy[n] = '\0';
    if (fromUtf8)
        n = ConvertUtf8ToLatin1(copy, n);
    if (collapse) {
        // Collapsing writes to a second buffer, and the first simply stays behind in document
        // memory.
        char* collapsed = static_cast<char*>(data.memory.Allocate(static_cast<size_t>(n) + 2));
        n = CollapseWhitespace(copy, n, collapsed, n);
        copy = collapsed;
    }
    // References are replaced after collapsing, so whitespace that the page wrote as a reference
    // is not collapsed away.
    if (!keepEntities)
        n = ReplaceCharacterEntities(copy, n, false);
    copy[n] = '\0';
    record->text = copy;
    record->length = n;
    const int words = CountWords(copy, n);
    // The count is stored in 16 bits and capped: 70000 words are recorded as 65535, and the width
    // table has exactly as many entries as recorded.
    record->wordCount = static_cast<uint16_t>(words > 0xFFFF ? 0xFFFF : words);
    record->widths = static_cast<uint16_t*>(data.memory.Allocate(sizeof(uint16_t) * record->wordCount));
    for (int i = 0; i < record->wordCount; ++i)
        record->widths[i] = 0;
    if (trailingWhitespace)
        record->flagsA |= TextData::kTrailingWhitespace;
    return element;
}

// Copies the element alone, without children or links. Strings and URLs are duplicated, flags and
// numbers are taken over, and other values start as 0. Script entries are reserved but left free.
HtmlElement* HtmlElement::ConstructCopy(LogicalDocumentData& data, const HtmlElement* source)
{
    HtmlElement* element = Allocate(data);
    element->SetType(source->Type());
    if (source->IsText())
        return element;  // a copied text element has no text record
    element->m_packed |= source->m_packed & (kHasValuesToRelease | kOwnsValues | kHidden | kImplied);
    element->m_attrCount = source->m_attrCount;
    element->m_scriptCount = source->m_scriptCount;
    const int total = element->m_attrCount + element->m_scriptCount;
    // Nothing in the copy is owned: the loop below stores each kind without its owned bit, so the
    // flag taken over from the source must go.
    element->m_packed &= ~kOwnsValues;
    if (total > 0) {
        // The array comes from document memory even if the source had grown onto the heap. The
        // heap flag is therefore not copied, or ReleaseTree would call delete[] on document
        // memory.
        element->m_attrs = static_cast<HtmlAttr*>(data.memory.Allocate(sizeof(HtmlAttr) * static_cast<size_t>(total)));
        for (int i = 0; i < total; ++i)
            new (&element->m_attrs[i]) HtmlAttr;
    }
    for (int i = 0; i < source->m_attrCount; ++i) {
        const HtmlAttr& from = source->m_attrs[i];
        HtmlAttr& to = element->m_attrs[i];
        to.code = from.code;
        to.kind = static_cast<uint8_t>(from.Type());
        switch (from.Type()) {
        case ATTR_TYPE_STRING:
            to.value = from.value ? reinterpret_cast<uintptr_t>(
                                        data.memory.CopyText(reinterpret_cast<const char*>(from.value),
                                                             std::strlen(reinterpret_cast<const char*>(from.value))))
                                  : 0;
            break;
        case ATTR_TYPE_URL:
            // The copy gets its own URL, because both elements release theirs separately.
            to.value =
                reinterpret_cast<uintptr_t>(CopyUrlToPool(reinterpret_cast<const Url*>(from.value), &data.memory));
            element->SetFlag(kHasValuesToRelease, true);
            break;
        case ATTR_TYPE_FLAG:
        case ATTR_TYPE_NUMBER:
            to.value = from.value;
            break;
        default:
            // Code and type remain but the pointer is not shared, so that no two elements release
            // the same sheet or script object.
            to.value = 0;
            break;
        }
    }
    return element;
}

// An empty attribute list gives a form marked as implied. Constructing it also makes it the
// current form, so the controls that follow are numbered in it.
HtmlElement* HtmlElement::CreateImplicitForm(LogicalDocumentData& data, HtmlElement* parent)
{
    TokenAttribute none[1];
    HtmlElement* form = ConstructFromToken(data, HE_FORM, none, true);
    parent->AppendChild(form);
    return form;
}

const char* HtmlElement::GetText() const
{
    return IsText() && m_text ? m_text->text : nullptr;
}

// Returns the first match in one region only. Code 0 finds a free entry, which AddAttr relies on.
// The pointer is good only until GrowAttributes moves the array.
HtmlAttr* HtmlElement::FindEntry(int code, bool scriptRegion)
{
    if (IsText())
        return nullptr;
    const int from = scriptRegion ? m_attrCount : 0;
    const int to = scriptRegion ? m_attrCount + m_scriptCount : m_attrCount;
    for (int i = from; i < to; ++i) {
        if (m_attrs[i].code == code)
            return &m_attrs[i];
    }
    return nullptr;
}

// When the attribute is missing, type and value are left unchanged, so the caller must test the
// result first.
bool HtmlElement::GetAttrAndType(int code, int& type, uintptr_t& value) const
{
    const HtmlAttr* entry = FindEntry(code);
    if (!entry)
        return false;
    type = entry->Type();
    value = entry->value;
    return true;
}

// Releases what the entry holds and clears the value, but keeps code and kind; the caller
// overwrites those or leaves the entry empty.
void HtmlElement::ReleaseValue(HtmlAttr& entry)
{
    AttrValue value {entry.Type(), entry.value, entry.IsOwned()};
    if (entry.Type() == ATTR_TYPE_URL || entry.Type() == ATTR_TYPE_STYLE_SHEET || entry.IsOwned())
        ReleaseAttrValue(value);
    entry.value = 0;
}

// Makes two free entries at the end of the chosen region. With 3 normal entries and 1 script
// entry, growing the normal region frees indices 3 and 4 and moves the script entry from 3 to 5.
// Entries change address, so earlier pointers to them become invalid.
void HtmlElement::GrowAttributes(bool scriptRegion)
{
    const int total = m_attrCount + m_scriptCount;
    HtmlAttr* grown = new HtmlAttr[static_cast<size_t>(total) + 2];
    const int insertAt = scriptRegion ? total : m_attrCount;
    for (int i = 0; i < insertAt; ++i)
        grown[i] = m_attrs[i];
    for (int i = insertAt; i < total; ++i)
        grown[i + 2] = m_attrs[i];
    // The first array belongs to document memory; only one made by an earlier growth may be
    // deleted.
    if (HasFlag(kHeapAttributes))
        delete[] m_attrs;
    m_attrs = grown;
    if (scriptRegion)
        m_scriptCount += 2;
    else
        m_attrCount += 2;
    SetFlag(kHeapAttributes, true);
}

// Replaces the value of an existing entry with this code or takes a free one. Script properties
// are looked up and stored in their own region, chosen by the type alone.
void HtmlElement::SetAttr(LogicalDocumentData& data, int code, int type, uintptr_t value, bool owned)
{
    (void)data;
    // Without this test a text element, for which FindEntry finds nothing, would be given an
    // attribute array.
    if (IsText())
        return;
    // The flags are only ever added here. They tell FreeAttrValues that it has to look through the
    // entries.
    if (owned)
        SetFlag(kOwnsValues, true);
    if (type == ATTR_TYPE_URL || type == ATTR_TYPE_SCRIPT_PROPERTY || type == ATTR_TYPE_STYLE_SHEET)
        SetFlag(kHasValuesToRelease, true);
    const bool scriptRegion = type == ATTR_TYPE_SCRIPT_PROPERTY;
    HtmlAttr* entry = FindEntry(code, scriptRegion);
    if (entry) {
        // The value replaced is released when the element owned it; a URL in document
        // memory drops its references all the same.
        const bool holds = entry->IsOwned() || entry->Type() == ATTR_TYPE_URL || entry->Type() == ATTR_TYPE_STYLE_SHEET;
        // Storing the same pointer again must not release it, or the entry would keep a freed
        // value.
        if (holds && entry->value != value)
            ReleaseValue(*entry);
    } else {
        const int from = scriptRegion ? m_attrCount : 0;
        const int to = scriptRegion ? m_attrCount + m_scriptCount : m_attrCount;
        // Looks for the start of the free run at the end of the region and ignores gaps: with
        // codes 5, 0, 7, 0, 0 it takes index 3, not 1.
        int free = to;
        while (free > from && m_attrs[free - 1].code == 0)
            --free;
        if (free == to) {
            GrowAttributes(scriptRegion);
            // The counts have already grown by two, so this is the first of the new entries.
            free = scriptRegion ? m_attrCount + m_scriptCount - 2 : m_attrCount - 2;
        }
        entry = &m_attrs[free];
    }
    entry->code = static_cast<uint8_t>(code);
    // The type fills bits 0 to 3 and the owned mark bit 4. Code and kind are single bytes, so
    // codes must stay below 256.
    entry->kind = static_cast<uint8_t>(type | (owned ? HtmlAttr::kOwned : 0));
    entry->value = value;
}

// Unlike SetAttr it never looks for an existing entry, so several entries can carry the same code,
// and a lookup by code then finds the first. It takes the first free entry of the region, gaps
// included.
void HtmlElement::AddAttr(LogicalDocumentData& data, int code, int type, uintptr_t value, bool owned)
{
    (void)data;
    if (IsText())
        return;
    if (owned)
        SetFlag(kOwnsValues, true);
    if (type == ATTR_TYPE_URL || type == ATTR_TYPE_SCRIPT_PROPERTY || type == ATTR_TYPE_STYLE_SHEET)
        SetFlag(kHasValuesToRelease, true);
    const bool scriptRegion = type == ATTR_TYPE_SCRIPT_PROPERTY;
    HtmlAttr* entry = FindEntry(0, scriptRegion);
    if (!entry) {
        GrowAttributes(scriptRegion);
        entry = &m_attrs[scriptRegion ? m_attrCount + m_scriptCount - 2 : m_attrCount - 2];
    }
    entry->code = static_cast<uint8_t>(code);
    entry->kind = static_cast<uint8_t>(type | (owned ? HtmlAttr::kOwned : 0));
    entry->value = value;
}

// Overwrites the entry without releasing its old value, and drops the owned bit. The index must
// lie within the array, and the caller sets the element's flags itself.
void HtmlElement::SetAttrAt(int index, int code, int type, uintptr_t value)
{
    HtmlAttr& entry = m_attrs[index];
    entry.code = static_cast<uint8_t>(code);
    entry.kind = static_cast<uint8_t>(type);
    entry.value = value;
}

// Numbers are written to one static buffer, so the next numeric answer overwrites this one; copy
// it to keep it. A value of 0 gives null, which means that a number 0 reads like a missing
// attribute.
const char* HtmlElement::GetAttrTextByCode(int code) const
{
    const HtmlAttr* entry = FindEntry(code);
    if (!entry || !entry->value)
        return nullptr;
    static char number[24];
    switch (entry->Type()) {
    case ATTR_TYPE_FLAG:
        return "true";
    case ATTR_TYPE_NUMBER:
        // Alignments are stored as CSS value numbers and are answered by name.
        if (code == ATTR_ALIGN || code == ATTR_VALIGN)
            return GetCssValueName(static_cast<int>(static_cast<intptr_t>(entry->value)));
        std::snprintf(number, sizeof number, "%d", static_cast<int>(static_cast<intptr_t>(entry->value)));
        return number;
    case ATTR_TYPE_STRING:
        return reinterpret_cast<const char*>(entry->value);
    case ATTR_TYPE_URL:
        return reinterpret_cast<const Url*>(entry->value)->Name(URL_NAME_FULL);
    default:
        return nullptr;
    }
}

// Looks up by name, where GetAttrTextByCode needs the code. Names are compared without regard to
// case.
const char* HtmlElement::GetAttrText(const char* name) const
{
    if (!name || IsText())
        return nullptr;
    const int length = static_cast<int>(std::strlen(name));
    int code = GetAttrCode(name, length);
    // An XML element keeps attributes without a code as name, zero byte and value in one string.
    // Only id and class go on to the lookup by code; any other name is answered from these strings
    // or with null.
    if (Type() == HE_ANY && m_attrCount > 0) {
        if (length == 2 && AsciiEqualNoCase(name, "id", 2)) {
            code = ATTR_ID;
        } else if (length == 5 && AsciiEqualNoCase(name, "class", 5)) {
            code = ATTR_CLASS;
        } else {
            for (int i = 0; i < m_attrCount; ++i) {
                const HtmlAttr& entry = m_attrs[i];
                if (entry.code != ATTR_XML_ATTRIBUTE || entry.Type() != ATTR_TYPE_STRING || !entry.value)
                    continue;
                const char* stored = reinterpret_cast<const char*>(entry.value);
                // The value begins after the name's zero byte: for a name of 4 characters at
                // offset 5.
                if (static_cast<int>(std::strlen(stored)) == length && AsciiEqualNoCase(stored, name, length))
                    return stored + length + 1;
            }
            return nullptr;
        }
    }
    const HtmlAttr* entry = FindEntry(code);
    // A flag is answered here first, because GetAttrTextByCode would turn a false one into null.
    if (entry && entry->Type() == ATTR_TYPE_FLAG)
        return entry->value ? "true" : "false";
    return GetAttrTextByCode(code);
}

// The answer is a pointer into the element's own data, not a copy. A check box or radio button
// gives "" when checked and null when not, so the caller must test for null and not for emptiness.
const char* HtmlElement::GetFormValue() const
{
    switch (Type()) {
    case HE_INPUT: {
        // An INPUT without a type counts as type 1, so its VALUE is answered.
        const int32_t type = GetNumberAttr(ATTR_TYPE, 1);
        if (type == 2 || type == 3)
            return GetAttr(ATTR_CHECKED, ATTR_TYPE_FLAG, 0) ? "" : nullptr;
        return GetStringAttr(ATTR_VALUE);
    }
    case HE_SELECT:
    case HE_KEYGEN:
        return GetStringAttr(ATTR_VALUE);
    case HE_TEXTAREA: {
        // Only a first child that is text is read, while GetTextAreaText joins all the text
        // children.
        const HtmlElement* child = FirstChildElement();
        return child && child->IsText() ? child->GetText() : nullptr;
    }
    default:
        return nullptr;
    }
}

// The two flags spare most elements the walk over their entries, so code that stores a value to be
// released must set one of them. Both regions are covered.
void HtmlElement::FreeAttrValues()
{
    if (IsText() || !(m_packed & (kHasValuesToRelease | kOwnsValues)))
        return;
    for (int i = 0; i < m_attrCount + m_scriptCount; ++i) {
        HtmlAttr& entry = m_attrs[i];
        if (entry.code != 0 &&
            (entry.Type() == ATTR_TYPE_URL || entry.Type() == ATTR_TYPE_STYLE_SHEET || entry.IsOwned()))
            ReleaseValue(entry);
    }
}

// Visits the subtree in document order and releases each node's values before its heap array,
// since the entries name the values. The nodes and their links stay, which lets the walk go on
// from a node already released.
void HtmlElement::ReleaseTree()
{
    // Iterative, so that a deep tree does not exhaust the stack.
    HtmlElement* node = this;
    while (node) {
        node->FreeAttrValues();
        if (!node->IsText() && node->HasFlag(kHeapAttributes)) {
            delete[] node->m_attrs;
            // With the pointer cleared and the counts at 0, later lookups find no attributes
            // instead of reading freed memory.
            node->m_attrs = nullptr;
            node->m_attrCount = 0;
            node->m_scriptCount = 0;
            node->SetFlag(kHeapAttributes, false);
        }
        HtmlElement* next = node->FirstChildElement();
        if (!next) {
            HtmlElement* up = node;
            // Climbs to the nearest node with a following sibling but never above the starting
            // element, so that its siblings are not released.
            while (up != this && !up->NextSiblingElement())
                up = up->ParentElement();
            next = up == this ? nullptr : up->NextSiblingElement();
        }
        node = next;
    }
}

// The list names the exceptions; every other type, text included, answers true.
bool HtmlElement::IsClosedByInlineEndTag() const
{
    switch (Type()) {
    case HE_A:
    case HE_P:
    case HE_I:
    case HE_B:
    case HE_U:
    case HE_S:
    case HE_LI:
    case HE_EM:
    case HE_TT:
    case HE_DIV:
    case HE_KBD:
    case HE_VAR:
    case HE_BIG:
    case HE_DFN:
    case HE_SUB:
    case HE_SUP:
    case HE_FONT:
    case HE_CITE:
    case HE_CODE:
    case HE_SAMP:
    case HE_SPAN:
    case HE_TABLE:
    case HE_SMALL:
    case HE_STRIKE:
    case HE_STRONG:
    case HE_SELECT:
    case HE_CENTER:
        return false;
    default:
        return true;
    }
}

// A missing text counts as whitespace, and so does an element that is no text at all. Callers that
// care must check the type first, as HasVisibleContent does.
bool HtmlElement::IsWhitespaceText() const
{
    if (!IsText() || !m_text || !m_text->text)
        return true;
    return IsBlankText(m_text->text, m_text->length);
}

// The search starts with the element itself, and both ends of the type range count. Pass the same
// value twice to look for one type.
HtmlElement* HtmlElement::GetAncestorOfType(int low, int high)
{
    for (HtmlElement* e = this; e; e = e->ParentElement()) {
        if (e->Type() >= low && e->Type() <= high)
            return e;
    }
    return nullptr;
}

// Finds the end marker that belongs to an element ended early. Started on such an element with n =
// 0, the count becomes 1 and a marker below it matches. A nested early end of the same type raises
// the count to 2 for its own subtree, so the markers in there are passed over.
HtmlElement* HtmlElement::FindEndMarker(int type, int n)
{
    // Pre-order with a count per open subtree; iterative for deep trees.
    struct Frame {
        HtmlElement* element;
        int n;
    };
    std::vector<Frame> stack;
    stack.push_back({this, n});
    while (!stack.empty()) {
        Frame frame = stack.back();
        stack.pop_back();
        HtmlElement* e = frame.element;
        int count = frame.n;
        if (e->Type() == type && e->HasFlag(kEndMarker)) {
            if (count == 1)
                return e;
            // A marker that does not match is skipped together with its children.
            continue;
        }
        if (e->Type() == type && e->HasFlag(kEndedEarly))
            ++count;
        // Children are pushed last to first so that they are popped in document order.
        for (HtmlElement* c = e->LastChildElement(); c; c = c->PrevSiblingElement())
            stack.push_back({c, count});
    }
    return nullptr;
}

bool HtmlElement::CloneInlineAncestors(LogicalDocumentData& data, int type)
{
    HtmlElement* found = nullptr;
    for (HtmlElement* e = this; e; e = e->ParentElement()) {
        // The type is compared before the inline test, so the ancestor looked for need not be
        // inline itself.
        if (e->Type() == type) {
            found = e;
            break;
        }
        if (!IsInlineType(e->Type(), data.settings.scripting))
            return false;
    }
    // When the element itself has the type there is nothing between to copy. This also guarantees
    // that the loop below runs at least once and leaves previous set.
    if (!found || found == this)
        return false;
    HtmlElement* previous = nullptr;
    for (HtmlElement* e = this; e != found; e = e->ParentElement()) {
        HtmlElement* copy = ConstructCopy(data, e);
        copy->SetFlag(kContinued, true);
        // The first copy is the innermost one, where parsing goes on; each later copy takes the
        // one before as its child.
        if (!previous)
            data.current = copy;
        else
            copy->AppendChild(previous);
        previous = copy;
    }
    previous->InsertAfter(found);
    data.cloneAnchor = found;
    return true;
}

// Marks the text records of the whole subtree, this element included, with font number -1. The
// stored widths are not touched.
void HtmlElement::ResetTextCaches()
{
    const HtmlElement* stop = SubtreeEnd(this);
    for (HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        // A text element made by ConstructCopy has no record, hence the second test.
        if (e->IsText() && e->m_text)
            e->m_text->fontNumber = -1;
    }
}

// The search starts at the parent, so a list is not in a list merely by being one. Definition
// lists have their own test.
bool HtmlElement::IsInList() const
{
    for (const HtmlElement* e = ParentElement(); e; e = e->ParentElement()) {
        const int t = e->Type();
        if (t == HE_OL || t == HE_UL || t == HE_MENU || t == HE_DIR)
            return true;
    }
    return false;
}

bool HtmlElement::IsInDefinitionList() const
{
    for (const HtmlElement* e = ParentElement(); e; e = e->ParentElement()) {
        if (e->Type() == HE_DL)
            return true;
    }
    return false;
}

// Looks at the element itself and everything below it. Apart from text that is not blank, only
// these types count; a table or an embedded object counts only through what it contains.
bool HtmlElement::HasVisibleContent() const
{
    const HtmlElement* stop = SubtreeEnd(this);
    for (const HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        switch (e->Type()) {
        case HE_HR:
        case HE_IMG:
        case HE_INPUT:
        case HE_SELECT:
        case HE_KEYGEN:
        case HE_TEXTAREA:
            return true;
        case HE_TEXT:
            if (!e->IsWhitespaceText())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// The element itself is tested first, so the result can be this.
HtmlElement* HtmlElement::FindFirstOfType(int type)
{
    const HtmlElement* stop = SubtreeEnd(this);
    for (HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        if (e->Type() == type)
            return e;
    }
    return nullptr;
}

// Climbs the ancestors and leaves the element itself out. APPLET content is skipped whatever the
// settings, NOEMBED content only when plugins are on.
bool HtmlElement::IsInSkippedContent(const LogicalDocumentData& data) const
{
    const HtmlElement* e = ParentElement();
    while (e) {
        if (e->Type() == HE_APPLET)
            return true;
        if (e->Type() == HE_NOEMBED && data.settings.plugins)
            return true;
        // The topmost ancestor settles the rest: with frames on, everything in a document whose
        // root holds a FRAMESET is skipped.
        if (!e->ParentElement())
            return data.settings.frames && e->GetContentKind() == 2;
        e = e->ParentElement();
    }
    return false;
}

// The first child that decides wins: 2 for a FRAMESET, 1 for visible content ahead of it, 0 when
// neither occurs. Head elements and scripts are passed over, so text inside them does not count as
// content.
int HtmlElement::GetContentKind() const
{
    for (const HtmlElement* c = FirstChildElement(); c; c = c->NextSiblingElement()) {
        const int t = c->Type();
        if (t == HE_FRAMESET)
            return 2;
        if (t == HE_HEAD || t == HE_SCRIPT || t == HE_TITLE || t == HE_ISINDEX || t == HE_BASE || t == HE_META ||
            t == HE_STYLE)
            continue;
        if (c->HasVisibleContent())
            return 1;
    }
    return 0;
}

// Writes the positions of the selected options into VALUE, counting the direct OPTION children
// from 0. With the second and fourth selected, a multiple choice stores "1,3" and a single choice
// "1".
void HtmlElement::StoreSelectValue(LogicalDocumentData& data)
{
    if (Type() != HE_SELECT)
        return;
    const bool multiple = GetAttr(ATTR_MULTIPLE, ATTR_TYPE_FLAG, 0) != 0;
    std::string value;
    int index = 0;
    bool anyOption = false;
    for (HtmlElement* c = FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (c->Type() != HE_OPTION)
            continue;
        anyOption = true;
        if (c->GetAttr(ATTR_SELECTED, ATTR_TYPE_FLAG, 0)) {
            // An index that does not fit whole is left out, never cut.
            const std::string number = std::to_string(index);
            // The sum includes the comma that goes before every index but the first.
            if (value.size() + (value.empty() ? 0 : 1) + number.size() <= 4087) {
                if (!value.empty())
                    value += ',';
                value += number;
            }
            // In a single choice the first selected option wins and later ones are not looked at.
            if (!multiple)
                break;
        }
        ++index;
    }
    // A single choice with options and none selected shows its first option.
    if (!multiple && anyOption && value.empty())
        value = "0";
    // The text is copied into document memory, so the attribute does not own it.
    SetAttr(data, ATTR_VALUE, ATTR_TYPE_STRING,
            reinterpret_cast<uintptr_t>(data.memory.CopyText(value.data(), value.size())), false);
}

// NAME counts only on A and MAP, ID on any element, and both are compared with regard to case.
HtmlElement* HtmlElement::FindByNameOrId(const char* name)
{
    if (!name)
        return nullptr;
    // Depth first from the last child, without recursion.
    std::vector<HtmlElement*> stack {this};
    while (!stack.empty()) {
        HtmlElement* e = stack.back();
        stack.pop_back();
        if (!e->IsText()) {
            const char* own = e->GetStringAttr(ATTR_NAME);
            const char* id = e->GetStringAttr(ATTR_ID);
            if ((e->Type() == HE_A || e->Type() == HE_MAP) && own && std::strcmp(own, name) == 0)
                return e;
            if (id && std::strcmp(id, name) == 0)
                return e;
        }
        // Pushing the children first to last makes the last one come off first, so of two siblings
        // with the same name the later is found.
        for (HtmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            stack.push_back(c);
    }
    return nullptr;
}

// Unlike FindByNameOrId it takes a NAME on any type of element, and it searches in document order.
// Depth 0 tests only this element and 1 adds its children.
HtmlElement* HtmlElement::FindByName(const char* name, int depth)
{
    if (!name)
        return nullptr;
    struct Frame {
        HtmlElement* element;
        int depth;
    };
    std::vector<Frame> stack {{this, depth}};
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        const char* own = frame.element->GetStringAttr(ATTR_NAME);
        if (own && std::strcmp(own, name) == 0)
            return frame.element;
        // Depth -1 has no limit.
        if (frame.depth > 0 || frame.depth < 0) {
            // The remaining depth falls by one for each level, so 2 reaches the grandchildren,
            // which get 0 and push nothing more. A negative depth is passed down as -1 and never
            // runs out.
            for (HtmlElement* c = frame.element->LastChildElement(); c; c = c->PrevSiblingElement())
                stack.push_back({c, frame.depth < 0 ? -1 : frame.depth - 1});
        }
    }
    return nullptr;
}

// Searches this element and its subtree in document order, so the first of several elements with
// the same ID is found, where FindByNameOrId starts from the last child.
HtmlElement* HtmlElement::FindById(const char* id)
{
    if (!id)
        return nullptr;
    const HtmlElement* stop = SubtreeEnd(this);
    for (HtmlElement* e = this; e && e != stop; e = e->NextInTree()) {
        const char* own = e->GetStringAttr(ATTR_ID);
        if (own && std::strcmp(own, id) == 0)
            return e;
    }
    return nullptr;
}
