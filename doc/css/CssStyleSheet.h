// doc/css/CssStyleSheet.h
// One parsed style sheet: rules filed by their subject's element type, @page rules, and the
// state of the incremental parser that reads the sheet's text piece by piece.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "doc/css/CssValueTokens.h"

#include <cstdint>

class CssElementNames;
class CssMatchList;
class CssNamespaceTable;
class CssPageRule;
class CssRule;
class CssRuleIndex;
class CssSimpleSelector;
class HtmlElement;
class Url;
class ValueMemory;
struct LogicalDocumentData;

class CssStyleSheet : public ListElement {
public:
    static constexpr int kRuleLists = 104;

    // Made in the memory in effect; the base URL is copied.
    CssStyleSheet(HtmlElement* owner, const Url* base);
    ~CssStyleSheet() override;
    static CssStyleSheet* Make(HtmlElement* owner, const Url* base);

    void CreateNamespaceTable();
    // The STYLE or LINK element whose sheet this is.
    HtmlElement* Owner() const { return m_owner; }
    // Parses position..end. With more data, a token or declaration cut by the end is left
    // unread: the position is left at the first byte the next call must see again.
    uint32_t Parse(LogicalDocumentData* data, const char*& position, const char* end, bool moreData, bool origin,
                   int attributeMedia);
    void ResetParser();
    // Releases the URLs, the namespace table and the rule index (the pooled objects go with
    // their memory).
    void Cleanup();

    // The rules of an element type (255 or 0: the universal list; 358: other elements).
    const LinkedList& Rules(int type) const;
    // The list index of an element type (0 the universal list, 1-103 the types 256-358).
    static int ListIndexOf(int type);
    const LinkedList& RuleList(int index) const { return m_rules[index]; }
    const LinkedList& PageRules() const { return m_pageRules; }
    bool IsXml() const { return m_xml; }

    // Adds the rules that apply to the element and share a bit with the media mask (weight
    // 0): its type's list from the last rule to the first, then the universal list so.
    // True when one was added.
    bool GetMatchingRules(const HtmlElement* element, CssMatchList* list, int media) const;
    // The same with the element's names gathered by the caller, who asks several sheets.
    bool GetMatchingRules(const CssElementNames& names, CssMatchList* list, int media) const;
    // Adds the @page rules of that name (null: the unnamed ones), from the last to the first.
    void GetPageRules(CssMatchList* list, const char* pageName) const;

private:
    void CommitSelector();
    void CloseSelector();
    void DropPending();
    void Skip() { m_skipDepth = m_depth; }
    void EndStatementSkip();
    // Drops the declaration being read in a rule block at that depth: everything up to the
    // next ';' at that depth, or the '}' that closes the block, is ignored (strings are single
    // tokens and nested braces are counted), and the rule keeps its other declarations.
    // An at-rule inside a block ends at its own block too (atRule).
    void SkipDeclaration(int32_t depth, bool atRule = false);
    void NewSelector(int type);
    void HandleIdentifier(const char* start, int32_t length, bool separated);
    void HandleValueLike(LogicalDocumentData* data, uint32_t code, const char* text, const char* start, int32_t length);
    void HandleConditionStart(uint32_t code, const char* start, int32_t length, bool separated);
    void HandleAttributeSelector(const char* start, int32_t length);
    void HandleAtKeyword(const char* start, int32_t length, bool origin);
    void HandleOpenBrace();
    void HandleSemicolon(LogicalDocumentData* data);
    void HandleCloseBrace();
    void EndImport(LogicalDocumentData* data);
    void ParseDeclaration(bool important);
    void CloseBlock();
    // Appends a finished rule to its subject type's list and files it in the index.
    void FileRule(CssRule* rule);

    LinkedList m_rules[kRuleLists];
    // Made with the first rule, on the heap; released by Cleanup. Without it every rule of
    // the lists is tested.
    CssRuleIndex* m_index = nullptr;
    CssRule* m_currentRule = nullptr;
    CssSimpleSelector* m_currentSelector = nullptr;
    LinkedList* m_declarations = nullptr;
    LinkedList m_pageRules;
    LinkedList m_pending;
    uint32_t m_previous = 0;
    HtmlElement* m_owner;
    Url* m_base = nullptr;
    Url* m_import = nullptr;
    bool m_inSelectors = true;
    bool m_atStart = true;
    int m_importState = 0;
    bool m_inValue = false;
    int32_t m_depth = 0;
    int32_t m_skipDepth = -1;
    // -1, or the depth of the rule block whose bad declaration is being skipped.
    int32_t m_declarationSkipDepth = -1;
    bool m_declarationSkipIsAtRule = false;
    int m_media = 0;
    int m_atRule = 0;
    bool m_xml = false;
    CssNamespaceTable* m_namespaces = nullptr;
    bool m_origin = false;
    int m_attributeMedia = 0;
    // The declaration being read; it does not outlive one Parse call.
    CssValueTokens m_tokens;
    const char* m_declarationStart = nullptr;
};

// Called when an element's values are released: the sheet lets go of its URLs.
void ReleaseCssStyleSheet(CssStyleSheet* sheet);
