// doc/tree/HtmlElement.h
// A node of a document's parse tree: an element with its attribute array, or a text element.
#pragma once

#include "core/containers/TreeNode.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlAttr.h"

#include <cstddef>
#include <cstdint>

class CssStyleSheet;
class Url;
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
    bool HasAttr(int code) const;
    uintptr_t GetAttr(int code, int type, uintptr_t fallback) const;
    int32_t GetNumberAttr(int code, int32_t fallback) const;
    const char* GetStringAttr(int code) const;
    const Url* GetUrlAttr(int code) const;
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
    CssStyleSheet* GetStyleSheet() const;

    // Enters an element built by the XML feed into the document's registries: BODY colours,
    // inline resources, background sound and style-sheet links.
    void RegisterXmlElement(LogicalDocumentData& data);

    // The parse loop: the content of this element from the span, resumable.
    int ParseElementContent(LogicalDocumentData& data, const char*& position, const char* end, bool moreData,
                            bool preformatted, HtmlElement* resume, int depth);

private:
    HtmlElement() = default;
    static HtmlElement* Allocate(LogicalDocumentData& data);
    HtmlAttr* FindEntry(int code, bool scriptRegion);
    const HtmlAttr* FindEntry(int code) const;
    void GrowAttributes(bool scriptRegion);
    static void ReleaseValue(HtmlAttr& entry);

    // The parse loop's pieces (HtmlParseLoop.cpp).
    int ReadToken(LogicalDocumentData& data, const char*& position, const char* end, bool moreData, bool preformatted,
                  const char*& start, int32_t& length);
    int ParseRawTextContent(LogicalDocumentData& data, const char*& position, const char* end, bool moreData);
    int ParseStyleElement(LogicalDocumentData& data, const char*& position, const char* end, bool moreData);
    int HandleScriptElement(LogicalDocumentData& data, const char*& position, const char* end, bool moreData);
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
