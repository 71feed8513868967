// doc/tree/HtmlElement.h
// A node of a document's parse tree: an element with its attribute array, or a text element.
#pragma once

#include "core/containers/TreeNode.h"
#include "doc/attr/AttrValue.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlAttr.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LinkedList;
class LogicalDocument;
class CssStyleSheet;
class ElementDevice;
class FormObject;
class FormValueList;
class ElementScriptMaker;
class ElementScriptObject;
class EventDocument;
class ScriptProgram;
class Url;
class UrlRecord;
struct LogicalDocumentData;
struct TextData;
struct TokenAttribute;

// Elements live in their document's value memory and are never deleted one by one:
// ReleaseTree releases what a subtree holds and the memory goes as a whole.
class HtmlElement : public TreeNode {
public:
    // Bits of the packed word above the 10-bit type.
    enum Flag : uint32_t {
        kHidden = 1u << 10,
        kImplied = 1u << 11,
        kHasValuesToRelease = 1u << 12,
        kOwnsValues = 1u << 13,
        kHeapAttributes = 1u << 14,
        kEndMarker = 1u << 29,
        kEndedEarly = 1u << 30,
        kContinued = 1u << 31,
    };

    // Results of ParseElementContent.
    enum ParseResult : int {
        kClosed = 0,
        kRefused = 1,  // closed because it refused the pending token
        kStopped = 2,  // more data or a script is awaited
        kCloned = 4,   // inline elements were cloned after a P
    };

    static constexpr int kMaxOpenElements = 1000;

    // Construction, all in the document's value memory.
    static HtmlElement* ConstructFromToken(LogicalDocumentData& data, int type, const TokenAttribute* attributes,
                                           bool implied);
    static HtmlElement* ConstructText(LogicalDocumentData& data, const char* text, int length, bool keepEntities,
                                      bool collapse, bool fromUtf8, bool trailingWhitespace);
    static HtmlElement* ConstructCopy(LogicalDocumentData& data, const HtmlElement* source);
    static HtmlElement* CreateImplicitForm(LogicalDocumentData& data, HtmlElement* parent);
    static HtmlElement* ConstructRoot(LogicalDocumentData& data);

    int Type() const { return static_cast<int>(m_packed & 0x3FF); }
    void SetType(int type) { m_packed = (m_packed & ~0x3FFu) | (static_cast<uint32_t>(type) & 0x3FF); }
    bool HasFlag(Flag flag) const { return m_packed & flag; }
    void SetFlag(Flag flag, bool on)
    {
        if (on)
            m_packed |= flag;
        else
            m_packed &= ~static_cast<uint32_t>(flag);
    }
    uint32_t Flags() const { return m_packed & ~0x3FFu; }
    bool IsText() const { return Type() == HE_TEXT; }
    TextData* GetTextData() const { return IsText() ? m_text : nullptr; }
    const char* GetText() const;

    HtmlElement* ParentElement() const { return static_cast<HtmlElement*>(Parent()); }
    HtmlElement* FirstChildElement() const { return static_cast<HtmlElement*>(FirstChild()); }
    HtmlElement* LastChildElement() const { return static_cast<HtmlElement*>(LastChild()); }
    HtmlElement* NextSiblingElement() const { return static_cast<HtmlElement*>(NextSibling()); }
    HtmlElement* PrevSiblingElement() const { return static_cast<HtmlElement*>(PrevSibling()); }
    HtmlElement* NextInTree() const { return static_cast<HtmlElement*>(Next()); }
    void AppendChild(HtmlElement* child) { child->AppendTo(&Children()); }

    // Attribute access; every search is linear from the first entry.
    int AttrCount() const { return m_attrCount; }
    int ScriptPropertyCount() const { return m_scriptCount; }
    const HtmlAttr& AttrAt(int index) const { return m_attrs[index]; }
    bool HasAttr(int code) const { return FindEntry(code) != nullptr; }
    uintptr_t GetAttr(int code, int type, uintptr_t fallback) const
    {
        const HtmlAttr* entry = FindEntry(code);
        return entry && entry->Type() == type ? entry->value : fallback;
    }
    int32_t GetNumberAttr(int code, int32_t fallback) const
    {
        return static_cast<int32_t>(static_cast<intptr_t>(
            GetAttr(code, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(static_cast<intptr_t>(fallback)))));
    }
    const char* GetStringAttr(int code) const
    {
        return reinterpret_cast<const char*>(GetAttr(code, ATTR_TYPE_STRING, 0));
    }
    const Url* GetUrlAttr(int code) const { return reinterpret_cast<const Url*>(GetAttr(code, ATTR_TYPE_URL, 0)); }
    bool GetAttrAndType(int code, int& type, uintptr_t& value) const;
    // Sets or replaces; an owned value that is replaced is freed.
    void SetAttr(LogicalDocumentData& data, int code, int type, uintptr_t value, bool owned);
    void AddAttr(LogicalDocumentData& data, int code, int type, uintptr_t value, bool owned);
    void SetAttrAt(int index, int code, int type, uintptr_t value);
    // The value as text: flags "true"/"false", ALIGN and VALIGN as CSS keywords, numbers in
    // decimal (null for 0), strings as stored, a URL's full name.
    const char* GetAttrText(const char* name) const;
    const char* GetAttrTextByCode(int code) const;
    const char* GetFormValue() const;

    // Releases the values this element owns (URLs drop their references).
    void FreeAttrValues();
    // FreeAttrValues and heap attribute arrays for the whole subtree.
    void ReleaseTree();

    // Type predicates and tree helpers.
    bool IsEmptyElement() const { return IsText() || IsEmptyElementType(Type()); }
    bool IsClosedByInlineEndTag() const;
    bool IsWhitespaceText() const;
    HtmlElement* GetAncestorOfType(int low, int high);
    HtmlElement* GetEnclosingAnchor() { return GetAncestorOfType(HE_A, HE_A); }
    HtmlElement* FindEndMarker(int type, int n);
    bool CloneInlineAncestors(LogicalDocumentData& data, int type);
    void ResetTextCaches();
    bool IsInList() const;
    bool IsInDefinitionList() const;
    bool HasVisibleContent() const;
    HtmlElement* FindFirstOfType(int type);
    bool IsInSkippedContent(const LogicalDocumentData& data) const;
    int GetContentKind() const;
    void StoreSelectValue(LogicalDocumentData& data);

    // Typed attribute getters: the stored value when the attribute is present with exactly
    // that value type, else the default.
    const char* GetName() const { return GetStringAttr(ATTR_NAME); }
    const char* GetAreaName() const { return OfType(HE_AREA) ? GetName() : nullptr; }
    const char* GetFormName() const { return OfType(HE_FORM) ? GetName() : nullptr; }
    const char* GetObjectName() const { return OfType(HE_OBJECT) ? GetName() : nullptr; }
    const char* GetId() const { return GetStringAttr(ATTR_ID); }
    const char* GetClass() const { return GetStringAttr(ATTR_CLASS); }
    const char* GetAlt() const { return GetStringAttr(ATTR_ALT); }
    const char* GetValue() const { return GetStringAttr(ATTR_VALUE); }
    const char* GetAction() const { return GetStringAttr(ATTR_ACTION); }
    const char* GetPluginspace() const { return GetStringAttr(ATTR_PLUGINSPACE); }
    const char* GetIconText() const { return GetStringAttr(ATTR_ICONTEXT); }
    const char* GetChallenge() const { return GetStringAttr(ATTR_CHALLENGE); }
    const char* GetTextColorText() const { return GetStringAttr(ATTR_TEXT); }
    const char* GetLinkColorText() const { return GetStringAttr(ATTR_LINK); }
    const char* GetVlinkColorText() const { return GetStringAttr(ATTR_VLINK); }
    const char* GetBgColorText() const { return GetStringAttr(ATTR_BGCOLOR); }
    const char* GetColsText() const { return GetStringAttr(ATTR_COLS); }
    const char* GetRowsText() const { return GetStringAttr(ATTR_ROWS); }
    const char* GetTypeText() const { return GetStringAttr(ATTR_TYPE); }
    const char* GetTarget() const { return GetStringAttr(ATTR_TARGET); }
    const char* GetAnchorTarget() const { return OfType(HE_A) ? GetTarget() : nullptr; }
    const char* GetXmlElementName() const { return GetStringAttr(ATTR_XML_NAME); }
    const Url* GetLinkSrc() const { return GetUrlAttr(HE_LINK, ATTR_SRC); }
    const Url* GetFrameSrc() const { return GetUrlAttr(HE_FRAME, ATTR_SRC); }
    const Url* GetBgSoundSrc() const { return GetUrlAttr(HE_BGSOUND, ATTR_SRC); }
    const Url* GetEmbedSrc() const { return GetUrlAttr(HE_EMBED, ATTR_SRC); }
    const Url* GetImageUsemap() const { return GetUrlAttr(HE_IMG, ATTR_USEMAP); }
    const Url* GetAreaHRef() const { return GetUrlAttr(HE_AREA, ATTR_HREF); }
    const Url* GetAnchorHRef() const { return GetUrlAttr(HE_A, ATTR_HREF); }
    int GetInputType() const { return GetNumberAttr(ATTR_TYPE, 1); }
    int GetMethod() const { return static_cast<int16_t>(GetNumberAttr(ATTR_METHOD, 0)); }
    int GetMaxLength() const { return GetNumberAttr(ATTR_MAXLENGTH, 32767); }
    bool GetFlagAttr(int code) const { return GetAttr(code, 1, 0) != 0; }
    bool IsSelected() const { return GetFlagAttr(ATTR_SELECTED); }
    bool IsChecked() const { return GetFlagAttr(ATTR_CHECKED); }
    bool IsNoWrap() const { return GetFlagAttr(ATTR_NOWRAP); }
    bool IsNoShade() const { return GetFlagAttr(ATTR_NOSHADE); }
    bool IsNoResize() const { return GetFlagAttr(ATTR_NORESIZE); }
    bool IsIsmap() const { return GetFlagAttr(ATTR_ISMAP); }
    bool HasControls() const { return GetFlagAttr(ATTR_CONTROLS); }
    bool IsHiddenAttr() const { return GetFlagAttr(ATTR_HIDDEN); }
    int GetClear() const { return GetNumberAttr(ATTR_CLEAR, 0); }
    int GetVspace() const { return GetNumberAttr(ATTR_VSPACE, 0); }
    int GetHspace() const { return GetNumberAttr(ATTR_HSPACE, 0); }
    int GetWidth() const { return GetNumberAttr(ATTR_WIDTH, 0); }
    int GetHeight() const { return GetNumberAttr(ATTR_HEIGHT, 0); }
    int GetAlignAttr() const { return GetNumberAttr(ATTR_ALIGN, 0); }
    int GetAlignAttrOrOne() const { return GetNumberAttr(ATTR_ALIGN, 1); }
    int GetBorder() const { return GetNumberAttr(ATTR_BORDER, 0); }
    int GetTableBorder() const { return GetNumberAttr(ATTR_BORDER, 4); }
    bool HasPositiveBorder() const { return GetBorder() > 0; }
    int GetIconBorder() const { return GetNumberAttr(ATTR_ICONBORDER, 0); }
    int GetPreload() const { return GetNumberAttr(ATTR_PRELOAD, 0); }
    int GetCellSpacing() const { return GetNumberAttr(ATTR_CELLSPACING, 1); }
    int GetCellPadding() const { return GetNumberAttr(ATTR_CELLPADDING, 1); }
    int GetRowSpan() const { return GetNumberAttr(ATTR_ROWSPAN, 1); }
    int GetColSpan() const { return GetNumberAttr(ATTR_COLSPAN, 1); }
    int GetSizeNumber() const { return GetNumberAttr(ATTR_SIZE, 1); }
    int GetLoop() const { return GetNumberAttr(ATTR_LOOP, 1); }
    int GetFontSize() const { return GetNumberAttr(ATTR_SIZE, 3) & 0xFF; }
    bool HasSize() const { return HasAttr(ATTR_SIZE); }
    int GetScrolling() const { return GetNumberAttr(ATTR_SCROLLING, 2) & 0xFF; }
    int GetMarginHeight() const { return GetNumberAttr(ATTR_MARGINHEIGHT, 5); }
    int GetMarginWidth() const { return GetNumberAttr(ATTR_MARGINWIDTH, 5); }
    int GetColor() const { return GetNumberAttr(ATTR_COLOR, -1); }
    int GetIconBgColor() const { return GetNumberAttr(ATTR_ICONBGCOLOR, -1); }
    int GetShape() const { return GetNumberAttr(ATTR_SHAPE, 1); }
    int GetMedia() const { return static_cast<int16_t>(GetNumberAttr(ATTR_MEDIA, 0)); }
    void SetMedia(LogicalDocumentData& data, int media) { SetAttr(data, ATTR_MEDIA, 2, media, false); }
    int GetFontNumber() const
    {
        return OfType(HE_FONT) ? static_cast<int16_t>(GetNumberAttr(ATTR_FONT_NUMBER, -1)) : -1;
    }
    int GetElementIndex() const { return GetNumberAttr(ATTR_ELEMENT_NUMBER, 0); }
    bool IsTextLoading() const { return GetFlagAttr(ATTR_TEXT_LOADING); }
    void SetTextLoading(LogicalDocumentData& data, bool on) { SetAttr(data, ATTR_TEXT_LOADING, 1, on, false); }
    bool IsLinkHandled() const { return GetFlagAttr(ATTR_LINK_HANDLED); }
    // The declarations of the STYLE attribute (a list of CssDecl).
    const LinkedList* GetStyleDeclarations() const
    {
        return reinterpret_cast<const LinkedList*>(GetAttr(ATTR_STYLE, 5, 0));
    }
    // The URL of an attribute when the element has that type.
    const Url* GetUrlAttr(int type, int code) const { return OfType(type) ? GetUrlAttr(code) : nullptr; }
    bool IsFlaggedTablePart() const
    {
        return HasFlag(kImplied) && (OfType(HE_TABLE) || OfType(HE_TD) || OfType(HE_TH));
    }

    // Collections of the script bindings, by kind (0 all, 1 options, 2 images, 3 form
    // controls, 4 applets and objects, 5 links, 6 forms, 7 anchors, 8 named items). Counting
    // and indexing share one member set: text elements and the document root are never
    // members, and kind 3 includes OPTION. A name limits the members to those whose NAME
    // equals it (kind 0 ignores it).
    HtmlElement* FindInCollection(int kind, const char* name, int& counter);
    int CountCollection(int kind, const char* name, bool countSelf) const;
    HtmlElement* GetCollectionItem(int kind, int& index, const char* name);
    int CountElementsOfType(int type, const char* name, bool countSelf) const;
    HtmlElement* GetNthElementOfType(int type, int& index, const char* name);

    bool IsVisitedLink() const;
    const char* GetAnchorURLName() const;
    const char* GetAnchorFragment() const;
    const Url* GetImageURL() const;
    int GetListType() const;
    int GetListItemValue() const;
    int GetPluginParams(char**& names, char**& values) const;
    bool GetFramesetRow(int index, int& value, int& kind) const;
    bool GetFramesetCol(int index, int& value, int& kind) const;
    int CountFramesetRows() const;
    int CountFramesetCols() const;
    int GetBgColor() const;
    int GetAlign(bool useDefaults) const;
    int GetFormNr() const;
    int GetFormElementId() const { return (GetFormNr() << 16) | (GetElementIndex() & 0xFFFF); }
    int GetInputSize() const;
    int GetRowsOrCols(bool rows) const;
    int GetRows() const { return GetRowsOrCols(true); }
    int GetCols() const { return GetRowsOrCols(false); }
    bool IsMultiple() const { return OfType(HE_SELECT) && GetFlagAttr(ATTR_MULTIPLE); }
    HtmlElement* FindTitleElement() { return FindFirstOfType(HE_TITLE); }
    int GetElementNumber(const HtmlElement* target, bool& found) const;
    HtmlElement* GetElementByNumber(int number, int& counter);
    HtmlElement* NextFormElement(int formNr, bool withOptions, bool withImages) const;
    HtmlElement* GetFormElement();
    HtmlElement* GetEventParent(HtmlElement* image) { return OfType(HE_MAP) && image ? image : ParentElement(); }
    // The label of an OPTION: its text descendants joined (at most 4095 bytes), leading white
    // space dropped and every other run of white space made one space.
    std::string GetOptionText() const;
    // The content a TEXTAREA starts with: its text children joined (whole), one
    // trailing space removed.
    std::string GetTextAreaText() const;
    // Image-map areas: whether the point lies in this AREA (on a hit, its HREF goes to url
    // unless it has NOHREF), and the area of an IMG's map at a point.
    bool AreaContains(int x, int y, const Url** url) const;
    // Draws an AREA's outline on the device at the offset (mode: the device's drawing mode);
    // the drawn rectangle goes to rect (x1, y1, x2, y2) when given (FormControls.cpp).
    void DrawAreaOutline(ElementDevice* device, int dx, int dy, int mode, int* rect) const;

    // The widget object of a form control (FormControls.cpp), measured by the device and
    // started from the saved values (may be null). With widthOut only the width is measured
    // and no object is made; a given width or height above 0 is used instead of measuring.
    // Null for hidden inputs, when measuring, or with no object factory installed. When
    // measuring, heightOut (when given) gets the height the device measures.
    FormObject* CreateFormObject(ElementDevice* device, FormValueList* values, int* widthOut, int givenWidth,
                                 int givenHeight, int flag, int* heightOut = nullptr);
    // SELECT and KEYGEN: a selection list with the options (KEYGEN: the key sizes); measured,
    // a list of one row is a field's height, a longer one a text area's of as many rows.
    FormObject* CreateSelectionObject(ElementDevice* device, FormValueList* values, int* widthOut, int flag,
                                      int* heightOut = nullptr);
    // One child of a SELECT (OPTGROUP: its children): adds the options with text to the
    // object (null: only measures), counting their indices; the widest option text.
    int AddSelectOptions(ElementDevice* device, FormValueList* values, FormObject* object, HtmlElement* select,
                         int& index);
    HtmlElement* GetAreaAtPos(const LogicalDocument& document, int x, int y) const;

    // Searches (names compared with case; a null name never matches).
    HtmlElement* FindByNameOrId(const char* name);
    HtmlElement* FindByName(const char* name, int depth);
    HtmlElement* FindById(const char* id);

    // Parses the collected text of a STYLE or LINK into a new style sheet stored as the
    // element's internal 204 (data may be null for a sheet outside documents). 0 when the
    // element is neither or has no text, else the parser's answer.
    uint32_t ParseStyleText(LogicalDocumentData* data, bool origin, bool xml);
    // Appends text to the collected text of a STYLE, LINK or SCRIPT (in the data's memory).
    void AppendStyleText(LogicalDocumentData& data, const char* text, size_t length)
    {
        AppendCollectedText(data, text, length);
    }
    // Appends everything the record stores (a loaded SRC or linked sheet) to the collected text.
    void AppendStoredText(LogicalDocumentData& data, UrlRecord* record);
    CssStyleSheet* GetStyleSheet() const;

    // Runs the default action of the event (EventDocument's codes) on the first element on
    // the way up from this one that has one: following a link or a server-side image map,
    // submitting or resetting a form, a pick in a selection list; at the root a mouse down
    // and up on the same element make a click (DefaultAction.cpp).
    void PerformDefaultAction(int event, EventDocument* document, HtmlElement* source, HtmlElement* target, int x,
                              int y, int documentX, int documentY, int modifier1, int modifier2);

    // The script host's object of the element, made by the maker on first use and owned by the
    // element from then on (null for text elements, or when the maker makes none).
    ElementScriptObject* MakeScriptObject(LogicalDocumentData& data, ElementScriptMaker& maker);
    // The object made so far, or null.
    ElementScriptObject* GetScriptObject() const;

    // The program of a SCRIPT's collected text, compiled by the document's script
    // environment; null without text or environment, or when it does not compile (a
    // "parse error" box with the document's address is then queued on the host's handler).
    ScriptProgram* CompileScriptElement(LogicalDocumentData& data);

    // Enters an element built by the XML feed into the document's registries: BODY colours,
    // inline resources, background sound and style-sheet links.
    void RegisterXmlElement(LogicalDocumentData& data);

    // The parse loop: the content of this element from the span, resumable.
    int ParseElementContent(LogicalDocumentData& data, const char*& position, const char* end, bool moreData,
                            bool preformatted, HtmlElement* resume, int depth);

private:
    HtmlElement() = default;
    bool OfType(int type) const { return Type() == type; }
    static HtmlElement* Allocate(LogicalDocumentData& data);
    HtmlAttr* FindEntry(int code, bool scriptRegion);
    // Layout and the cascade ask for attributes many times per element, most of them absent:
    // the search is inline, and an element without entries answers at once.
    const HtmlAttr* FindEntry(int code) const
    {
        if (m_attrCount <= 0 || IsText())
            return nullptr;
        for (const HtmlAttr *entry = m_attrs, *end = m_attrs + m_attrCount; entry != end; ++entry) {
            if (entry->code == code)
                return entry;
        }
        return nullptr;
    }
    void GrowAttributes(bool scriptRegion);
    static void ReleaseValue(HtmlAttr& entry);

    // The parse loop's pieces (HtmlParseLoop.cpp).
    int ReadToken(LogicalDocumentData& data, const char*& position, const char* end, bool moreData, bool preformatted,
                  const char*& start, int32_t& length);
    int ParseRawTextContent(LogicalDocumentData& data, const char*& position, const char* end, bool moreData);
    int ParseStyleElement(LogicalDocumentData& data, const char*& position, const char* end, bool moreData);
    int HandleScriptElement(LogicalDocumentData& data, const char*& position, const char* end, bool moreData);
    bool PrepareScriptSource(LogicalDocumentData& data);
    void AppendCollectedText(LogicalDocumentData& data, const char* text, size_t length);
    void HandleMetaHttpEquiv(LogicalDocumentData& data, HtmlElement* parent);
    void CreateIsindexForm(LogicalDocumentData& data, const char* prompt);
    void FinishApplet(LogicalDocumentData& data);
    void RemoveEmptyImpliedChild(LogicalDocumentData& data, HtmlElement* child);
    void AfterCreate(LogicalDocumentData& data, HtmlElement* child);

    uint32_t m_packed = 0;
    // The counts are kept outside the packed word, so that no count can spill into the flags.
    int32_t m_attrCount = 0;
    int32_t m_scriptCount = 0;
    union {
        HtmlAttr* m_attrs = nullptr;
        TextData* m_text;
    };
    void* m_scriptObject = nullptr;  // made by the script host
    uintptr_t m_hostWord = 0;
};

// Elements that may stand inside a line: text, A, I, B, ... (NOSCRIPT when scripting is on).
bool IsInlineType(int type, bool scripting);

// One entry of a FRAMESET's ROWS or COLS list: '*' and 'N*' are relative (kind 0), 'N%'
// percent (kind 1), 'N' pixels (kind 2); false when the entry is missing or starts with no digit.
bool ParseFramesetLength(const char* list, int index, int& value, int& kind);
