// doc/css/CssStyleSheet.cpp
// The incremental style-sheet parser: one step per token, with the state kept between pieces.
#include "doc/css/CssStyleSheet.h"

#include "doc/css/CssDecl.h"
#include "doc/attr/AttrValue.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssNamespaceTable.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssRuleIndex.h"
#include "doc/css/CssSelector.h"
#include "doc/css/CssTokenizer.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/AsciiClasses.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocumentData.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRegistry.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Reads style-sheet text in pieces and files the finished rules by the element type of their
// subject. Parse takes one token at a time: selector tokens build steps, steps build a rule, and
// finished rules wait in m_pending until '}' gives them the block's shared declarations and files
// them. Members carry depth, at-rule, media and selector state from one call to the next, while
// token pointers into the text last for one call. Errors start one of two skips, for a whole
// statement or for a single declaration, both measured by brace depth.
enum AtRule : int {
    kNoAtRule = 0,
    kUnknownAtRule = 1,
    kImport = 2,
    kMedia = 3,
    kNamespace = 4,
    kPage = 5,
};

// CSS_TOKEN_HASH is left out because Parse handles it together with ':' and classes, where it may
// also be an id selector.
bool IsValueLike(uint32_t code)
{
    switch (code) {
    case CSS_TOKEN_STRING:
    case CSS_TOKEN_ESCAPED_STRING:
    case CSS_TOKEN_FUNCTION:
    case CSS_TOKEN_URL:
    case CSS_TOKEN_RGB:
    case CSS_TOKEN_ATTR:
    case CSS_TOKEN_COUNTER:
    case CSS_TOKEN_COUNTERS:
        return true;
    default:
        return IsCssNumberToken(code);
    }
}

// Restores the tokenizer's value mode when a call ends.
class ValueModeScope {
public:
    // Only saves the mode. Parse sets it again before each token, and the destructor restores what
    // the caller had.
    ValueModeScope() : m_previous(CssValueMode()) {}
    ~ValueModeScope() { SetCssValueMode(m_previous); }
    ValueModeScope(const ValueModeScope&) = delete;
    ValueModeScope& operator=(const ValueModeScope&) = delete;

private:
    bool m_previous;
};

}  // namespace

CssStyleSheet::CssStyleSheet(HtmlElement* owner, const Url* base) : m_owner(owner)
{
    // m_base stays null for a missing or empty base, and imports are then looked up without
    // resolving.
    if (base && !base->IsEmpty())
        m_base = new Url(*base);
}

CssStyleSheet::~CssStyleSheet()
{
    Cleanup();
}

CssStyleSheet* CssStyleSheet::Make(HtmlElement* owner, const Url* base)
{
    // The object lives in memory from CssAllocate, so it must not be freed with plain delete. What
    // it holds on the heap is released by Cleanup.
    return new (CssAllocate(sizeof(CssStyleSheet))) CssStyleSheet(owner, base);
}

void CssStyleSheet::CreateNamespaceTable()
{
    // From here on, element and attribute names in selectors are kept as text instead of codes,
    // and @namespace is recognised. A second call keeps the existing table.
    m_xml = true;
    if (!m_namespaces)
        m_namespaces = new CssNamespaceTable;
}

void CssStyleSheet::Cleanup()
{
    // Each pointer is cleared after its delete, so an early release followed by the destructor
    // does not free anything twice.
    delete m_base;
    m_base = nullptr;
    delete m_import;
    m_import = nullptr;
    delete m_namespaces;
    m_namespaces = nullptr;
    delete m_index;
    m_index = nullptr;
}

void ReleaseCssStyleSheet(CssStyleSheet* sheet)
{
    if (sheet)
        sheet->Cleanup();
}

int CssStyleSheet::ListIndexOf(int type)
{
    // 256 gives list 1 and 358 gives list 103, the last of the 104. Anything outside the range,
    // such as 255, shares list 0.
    if (type >= 256 && type <= 358)
        return type - 255;
    return 0;
}

const LinkedList& CssStyleSheet::Rules(int type) const
{
    return m_rules[ListIndexOf(type)];
}

void CssStyleSheet::DropPending()
{
    // Rules are unlinked but not deleted, since they belong to the memory they were made in.
    // Unlinking the first element is what moves the loop on.
    while (ListElement* e = m_pending.First())
        e->Unlink();
    m_currentRule = nullptr;
    m_currentSelector = nullptr;
}

void CssStyleSheet::ResetParser()
{
    // The skip starts at the current depth, and the waiting rules go too, so one bad selector in a
    // comma list drops the whole list.
    Skip();
    DropPending();
}

void CssStyleSheet::CommitSelector()
{
    // With no step open this does nothing, so callers can use it before starting a new step
    // without checking.
    if (!m_currentSelector)
        return;
    // The rule is made with its first step and takes the media in force at that moment. A mask of
    // 0 means none was named and becomes 0x0FFF.
    if (!m_currentRule) {
        m_currentRule = CssRule::Make(m_origin);
        m_currentRule->SetMedia(m_media ? m_media : 0x0FFF, m_attributeMedia);
    }
    m_currentRule->AddSimpleSelector(m_currentSelector);
    m_currentSelector = nullptr;
}

void CssStyleSheet::CloseSelector()
{
    if (!m_currentRule)
        return;
    // Specificity and match keys depend on the complete chain, so the last step must be committed
    // before this call.
    m_currentRule->ComputeSpecificity();
    m_currentRule->ComputeMatchKeys();
    m_currentRule->AppendTo(&m_pending);
    m_currentRule = nullptr;
}

void CssStyleSheet::NewSelector(int type)
{
    // The -1 stands for no namespace index, as in the identifier case of Parse.
    m_currentSelector = CssSimpleSelector::Make(type, -1);
}

void CssStyleSheet::FileRule(CssRule* rule)
{
    const CssSimpleSelector* subject = rule->Subject();
    // A rule without a subject goes to the universal list. The list and the index must be given
    // the same number. Appending keeps the rules of a list in the order they were filed.
    const int list = ListIndexOf(subject ? subject->Type() : 0);
    rule->AppendTo(&m_rules[list]);
    if (!m_index)
        m_index = new CssRuleIndex(kRuleLists);
    m_index->Add(rule, list);
}

void CssStyleSheet::ParseDeclaration(bool important)
{
    // Parsed only with an open block, a property name, a colon seen and at least one value token,
    // and outside a statement skip. The tokens are cleared in either case, so nothing leaks into
    // the next declaration.
    if (m_declarations && m_inValue && m_tokens.name && m_tokens.count && m_skipDepth == -1)
        m_tokens.Parse(m_declarations, m_base, important);
    m_tokens.Clear();
    m_declarationStart = nullptr;
}

void CssStyleSheet::CloseBlock()
{
    // Only the pointer is dropped, as the rules that were given the list still use it.
    m_declarations = nullptr;
    m_currentSelector = nullptr;
    m_inSelectors = true;
}

void CssStyleSheet::SkipDeclaration(int32_t depth, bool atRule)
{
    // Name and tokens are cleared at once, so the ';' or '}' that ends the skip finds nothing to
    // parse.
    m_declarationSkipDepth = depth;
    m_declarationSkipIsAtRule = atRule;
    m_tokens.Clear();
    m_declarationStart = nullptr;
    m_inValue = false;
}

void CssStyleSheet::EndStatementSkip()
{
    m_skipDepth = -1;
    m_atRule = kNoAtRule;
    m_media = 0;
}

void CssStyleSheet::HandleAttributeSelector(const char* text, int32_t length)
{
    // A condition needs a step to hang on: "*[lang]" has one, while "[lang]" at the start of a
    // selector drops the statement.
    if (!m_currentSelector) {
        ResetParser();
        return;
    }
    const char* p = text;
    const char* end = text + length;
    // For the text lang |= "en" the scan finds the name lang, the hyphen kind and the value en,
    // with blanks allowed around each part.
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    const char* name = p;
    while (p < end && !IsAsciiSpace(static_cast<unsigned char>(*p)) && *p != '=' && *p != '~' && *p != '|')
        ++p;
    const int nameLength = static_cast<int>(p - name);
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    int kind;
    if (p >= end) {
        kind = CSS_CONDITION_PRESENT;
    } else if (*p == '=') {
        kind = CSS_CONDITION_EQUALS;
        ++p;
    } else if (*p == '~' && p + 1 < end && p[1] == '=') {
        kind = CSS_CONDITION_INCLUDES;
        p += 2;
    } else if (*p == '|' && p + 1 < end && p[1] == '=') {
        kind = CSS_CONDITION_HYPHEN;
        p += 2;
    } else {
        ResetParser();
        return;
    }
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    const char* value = p;
    const char* valueEnd = end;
    while (valueEnd > value && IsAsciiSpace(static_cast<unsigned char>(valueEnd[-1])))
        --valueEnd;
    // The quotes are cut from both ends. The length test keeps a single quote character from
    // giving a length of -1.
    if (valueEnd - value >= 2 && (*value == '"' || *value == '\'')) {
        ++value;
        --valueEnd;
    }
    const int valueLength = static_cast<int>(valueEnd - value);
    // An operator with nothing after it is an error, and so is an empty quoted value: both [lang=]
    // and [lang=""] drop the statement.
    if (kind != CSS_CONDITION_PRESENT && valueLength <= 0) {
        ResetParser();
        return;
    }
    // XML attributes have no code table here, so the condition keeps the name itself along with
    // the value.
    if (m_xml) {
        m_currentSelector->AppendCondition(CssCondition::CssAttrCondition(kind, name, nameLength, value, valueLength));
        return;
    }
    const int code = GetAttrCode(name, nameLength);
    if (code <= 1) {
        ResetParser();
        return;
    }
    m_currentSelector->AddCondition(kind, code, kind == CSS_CONDITION_PRESENT ? nullptr : value, valueLength);
}

void CssStyleSheet::HandleAtKeyword(const char* start, int32_t length, bool origin)
{
    // The length is compared first, so exactly that many characters are examined.
    if (length == 6 && AsciiEqualNoCase(start, "import", 6)) {
        m_atRule = kImport;
        // An import counts only before the first selector, which clears m_atStart. A later one is
        // skipped up to its ';'.
        if (m_atStart)
            m_importState = 1;
        else
            Skip();
    } else if (length == 5 && AsciiEqualNoCase(start, "media", 5)) {
        m_atRule = kMedia;
    } else if (m_xml && length == 9 && AsciiEqualNoCase(start, "namespace", 9)) {
        m_atRule = kNamespace;
    } else if (length == 4 && AsciiEqualNoCase(start, "page", 4)) {
        m_atRule = kPage;
        // The page rule is listed before its name, selector and block are read. Those parts find
        // it later as the last element of m_pageRules.
        CssPageRule::Make(origin)->AppendTo(&m_pageRules);
    } else {
        m_atRule = kUnknownAtRule;
        Skip();
    }
}

void CssStyleSheet::EndImport(LogicalDocumentData* data)
{
    m_importState = 0;
    if (m_import) {
        // The name comes from m_import, so the URL is deleted only after the link element has been
        // built.
        const char* name = m_import->Name(URL_NAME_FULL);
        const int media = m_media ? m_media : 0x0FFF;
        // A link is made only for the full mask or for exactly 1 or 2; other masks, such as 3,
        // import nothing. The owner also needs a parent, because the link becomes its sibling.
        if (name && *name && data && m_owner && m_owner->ParentElement() &&
            (media == 0x0FFF || media == 2 || media == 1)) {
            TokenAttribute attributes[2];
            attributes[0].code = ATTR_HREF;
            attributes[0].name = "HREF";
            attributes[0].nameLength = 4;
            attributes[0].value = name;
            attributes[0].valueLength = static_cast<int32_t>(std::strlen(name));
            HtmlElement* link = HtmlElement::ConstructFromToken(*data, HE_LINK, attributes, false);
            if (link) {
                // Placed before the owner, so the imported sheet precedes this one in the
                // document. The media attribute is set before the link is registered.
                link->InsertBefore(m_owner);
                link->SetAttr(*data, ATTR_MEDIA, ATTR_TYPE_NUMBER, static_cast<uintptr_t>(media), false);
                data->AddLinkStyleSheet(link);
            }
        }
        delete m_import;
        m_import = nullptr;
    }
    m_media = 0;
    m_atRule = kNoAtRule;
}

uint32_t CssStyleSheet::Parse(LogicalDocumentData* data, const char*& position, const char* end, bool moreData,
                              bool origin, int attributeMedia)
{
    const ValueModeScope valueMode;
    m_origin = origin;
    m_attributeMedia = attributeMedia;
    // Tokens point into the text of one call, so leftovers from the previous piece would refer to
    // another buffer.
    m_tokens.Clear();
    m_declarationStart = nullptr;
    // The token before the current property name, put back into m_previous if the declaration has
    // to be read again in the next piece.
    uint32_t previousAtDeclaration = 0;
    const char* text = position;
    const char* p = position;
    uint32_t beforePrevious = 0;
    while (true) {
        // The tokenizer reads differently inside a value, so the mode follows m_inValue before
        // each token.
        SetCssValueMode(m_inValue);
        const char* before = p;
        const char* start = nullptr;
        int32_t length = 0;
        const uint32_t full = GetCssToken(p, start, length, end, moreData);
        if (full == CSS_TOKEN_MORE) {
            if (moreData) {
                // A cut token is read again whole with the blank before it; a declaration
                // cut in its value is read again from its property name.
                p = before;
                if (m_tokens.name && m_declarationStart) {
                    p = m_declarationStart;
                    // The name and colon will be seen again, so the state returns to what it was
                    // before the name.
                    m_inValue = false;
                    m_previous = previousAtDeclaration;
                }
            } else {
                // Nothing more will come, so the rest counts as read. A declaration ended by
                // neither ';' nor '}' is not parsed.
                p = end;
                if (m_declarations && m_tokens.name && m_skipDepth == -1 && m_inValue && m_tokens.count)
                    m_tokens.Clear();
            }
            break;
        }
        // For numbers, code is the bare kind that selects a case, while full is what goes into the
        // value tokens and m_previous.
        const uint32_t code = IsCssNumberToken(full) ? CssNumberKindOf(full) : full;
        if (full == CSS_TOKEN_ERROR) {
            // A byte that starts no token drops the rule being read, also from inside a
            // declaration being skipped: the statement skip then runs at the block's depth.
            if (m_declarationSkipDepth != -1) {
                m_skipDepth = m_declarationSkipDepth;
                m_declarationSkipDepth = -1;
            }
            if (m_skipDepth == -1)
                Skip();
            DropPending();
            // If the tokenizer did not advance, blanks and one more byte are stepped over,
            // otherwise the loop would meet the same byte forever.
            if (p == before) {
                while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
                    ++p;
                if (p < end)
                    ++p;
            }
            beforePrevious = m_previous;
            m_previous = full;
            continue;
        }
        if (m_declarationSkipDepth != -1) {
            // Inside a bad declaration: only braces count, and the ';' or '}' at the block's
            // depth ends it ('}' then closes the block as usual).
            bool ignored = true;
            // With the skip at depth 1, "x { y; } ; color: red" goes to 2 at '{', ignores the
            // inner ';', returns to 1 at '}' and ends at the next ';'. For an at-rule the skip
            // already ends at that '}'.
            if (code == '{') {
                ++m_depth;
            } else if (code == '}' && m_depth > m_declarationSkipDepth) {
                --m_depth;
                if (m_declarationSkipIsAtRule && m_depth == m_declarationSkipDepth)
                    m_declarationSkipDepth = -1;
            } else if (code == ';' && m_depth == m_declarationSkipDepth) {
                m_declarationSkipDepth = -1;
            } else if (code == '}') {
                m_declarationSkipDepth = -1;
                // The brace belongs to the block itself, so it goes on to the switch, which files
                // the rule.
                ignored = false;
            }
            if (ignored) {
                beforePrevious = m_previous;
                m_previous = full;
                continue;
            }
        }
        const bool skipping = m_skipDepth != -1;
        // Braces and ';' still pass during a statement skip, because the depth must be counted to
        // find where the skip ends.
        if (skipping && code != '{' && code != '}' && code != ';') {
            beforePrevious = m_previous;
            m_previous = full;
            continue;
        }
        const bool inBlock = m_declarations != nullptr;
        switch (code) {
        case '*':
            if (!inBlock) {
                m_atStart = false;
                // The step before the '*' is complete now and must enter the rule before it is
                // replaced.
                CommitSelector();
                NewSelector(CssSimpleSelector::kAnyType);
            }
            break;
        case '>':
        case '+':
            if (!inBlock) {
                // The combinator is stored on the step to its left, which stays open until the
                // next step commits it.
                if (m_currentSelector)
                    m_currentSelector->SetCombinator(static_cast<int>(code));
                else
                    ResetParser();
            }
            break;
        case ',':
            if (inBlock) {
                if (m_inValue)
                    m_tokens.Add(code, p - 1, 0);
            } else if (m_atRule == kMedia) {
                // A comma in a media list must follow a name or the at-keyword itself, otherwise
                // the statement is skipped.
                if (m_previous != CSS_TOKEN_IDENT && m_previous != CSS_TOKEN_AT_KEYWORD)
                    Skip();
            } else if (m_atRule == kImport && m_atStart && m_importState) {
                // Import states: 1 waits for the address, 2 has it and takes a medium, 3 has read
                // a medium. A comma goes back to 2 for the next one.
                if (m_importState == 3)
                    m_importState = 2;
            } else if (!m_currentSelector) {
                ResetParser();
            } else {
                // Each selector of a comma list becomes its own rule. The order matters, since
                // closing without the commit would lose the last step.
                CommitSelector();
                CloseSelector();
            }
            break;
        case '/':
            if (inBlock) {
                if (m_inValue)
                    m_tokens.Add(code, p - 1, 0);
            } else {
                ResetParser();
            }
            break;
        case ':':
        case CSS_TOKEN_HASH:
        case CSS_TOKEN_CLASS: {
            if (inBlock) {
                if (code == ':') {
                    if (m_tokens.name)
                        m_inValue = true;
                    else
                        SkipDeclaration(m_depth);
                } else if (!m_inValue || !m_tokens.name) {
                    SkipDeclaration(m_depth);
                } else if (m_inValue && m_tokens.name) {
                    m_tokens.Add(full, start, length);
                }
                break;
            }
            m_atStart = false;
            const char* first = code == ':' ? p - 1 : start - 1;
            // In "p.a .b" the blank before ".b" ends the step p.a and starts a new any-type step,
            // whereas ".a" joins p. The bound keeps the look back inside this piece of text.
            const bool separated = first > text && (first[-1] == ' ' || first[-1] == '\t');
            if (m_currentSelector && (m_previous == '>' || m_previous == '+' || separated))
                CommitSelector();
            if (!m_currentSelector)
                NewSelector(CssSimpleSelector::kAnyType);
            // The colon only makes sure a step exists. The identifier that follows adds the pseudo
            // condition.
            if (code == ':')
                break;
            // An id or class may not follow a pseudo in the same step, so "a:hover.x" drops the
            // statement.
            const CssCondition* last = m_currentSelector->LastCondition();
            if (last && last->Kind() == CSS_CONDITION_PSEUDO)
                ResetParser();
            else
                m_currentSelector->AddCondition(static_cast<int>(code), 0, start, length);
            break;
        }
        case CSS_TOKEN_IDENT:
            if (inBlock) {
                // The first identifier is the property name, a second one before the colon is an
                // error, and those after the colon are values.
                if (!m_tokens.name) {
                    m_inValue = false;
                    m_tokens.name = start;
                    m_tokens.nameLength = length;
                    m_tokens.minus = m_previous == '-';
                    // A leading '-' is a token of its own, so a re-read must start at it. The
                    // token to restore is then the one before the minus.
                    m_declarationStart = m_tokens.minus && start > text && start[-1] == '-' ? start - 1 : start;
                    previousAtDeclaration = m_tokens.minus ? beforePrevious : m_previous;
                } else if (!m_inValue) {
                    SkipDeclaration(m_depth);
                } else {
                    m_tokens.Add(m_previous == '-' ? CSS_TOKEN_MINUS_IDENT : CSS_TOKEN_IDENT, start, length);
                }
                break;
            }
            if (m_atRule == kMedia || (m_atRule == kImport && m_importState >= 2)) {
                // Names add their bits, so a list of media ends up as one mask for the rules that
                // follow.
                m_media |= ParseCssMedia(start, length, false);
                if (m_importState == 2)
                    m_importState = 3;
                break;
            }
            if (m_atRule == kNamespace && m_xml && m_namespaces) {
                m_namespaces->FindOrCreate(start, length);
                break;
            }
            m_atStart = false;
            if (m_previous == ':') {
                if (!m_currentSelector)
                    NewSelector(CssSimpleSelector::kAnyType);
                m_currentSelector->AddCondition(CSS_CONDITION_PSEUDO, GetCssPseudoClass(start, length), nullptr, 0);
                break;
            }
            {
                // Noted before the commit, which clears m_currentSelector. In "@page wide :first"
                // no step is open at wide, so it becomes the page name, and ":first" then opens
                // the selector.
                const bool hadSelector = m_currentSelector != nullptr;
                CommitSelector();
                if (m_atRule == kPage && !hadSelector) {
                    if (CssPageRule* page = static_cast<CssPageRule*>(m_pageRules.Last()))
                        page->SetPageName(start, length);
                    break;
                }
                // The table's selection counts only when a prefix token came directly before the
                // name. Otherwise the step gets -1.
                const int ns = m_previous == CSS_TOKEN_NAMESPACE && m_namespaces ? m_namespaces->Selected() : -1;
                if (m_xml) {
                    m_currentSelector = CssSimpleSelector::Make(HE_ANY, ns);
                    m_currentSelector->SetElementName(start, length);
                } else {
                    m_currentSelector = CssSimpleSelector::Make(GetTagCode(start, length), ns);
                }
            }
            break;
        case CSS_TOKEN_ATTRIBUTE_SELECTOR:
            if (!inBlock)
                HandleAttributeSelector(start, length);
            break;
        case CSS_TOKEN_NAMESPACE:
            if (inBlock)
                SkipDeclaration(m_depth);
            else if (!m_namespaces)
                ResetParser();
            else if (m_previous == '*')
                m_namespaces->SelectAny();
            else
                m_namespaces->SelectPrefix(start, length);
            break;
        case CSS_TOKEN_AT_KEYWORD:
            if (inBlock)
                SkipDeclaration(m_depth, true);
            else
                HandleAtKeyword(start, length, origin);
            break;
        case '{': {
            // Skips are recorded with the depth outside the brace, so that the matching '}' brings
            // m_depth back to this value.
            const int32_t old = m_depth;
            ++m_depth;
            if (skipping)
                break;
            if (inBlock) {
                // A block inside a rule block belongs to a bad declaration.
                SkipDeclaration(old);
                break;
            }
            // The whole block is skipped when 8 is the only bit in the mask. Combined with other
            // bits, the block is read.
            if (m_media == 8) {
                m_skipDepth = old;
                break;
            }
            // The block of @media holds rules, so the at-rule ends here and the next identifiers
            // are selectors again, while m_media stays for the rules inside. @page is excluded
            // because its block holds declarations.
            if (m_atRule >= kUnknownAtRule && m_atRule <= kNamespace) {
                m_atRule = kNoAtRule;
                break;
            }
            if (m_inSelectors) {
                // A page selector is not made into a rule. It stays in m_currentSelector until the
                // closing brace gives it to the page rule.
                if (m_atRule != kPage)
                    CommitSelector();
                m_inSelectors = false;
                m_declarations = NewDeclarationList();
                CloseSelector();
            }
            break;
        }
        case ';':
            if (!skipping && m_importState && m_atStart) {
                EndImport(data);
            } else {
                ParseDeclaration(m_previous == CSS_TOKEN_IMPORTANT);
            }
            // Semicolons inside a nested block lie deeper than the skip and do not end it.
            if (skipping && m_depth <= m_skipDepth)
                EndStatementSkip();
            break;
        case '}':
            // A stray '}' at the top level must not take the depth below 0.
            if (m_depth > 0)
                --m_depth;
            if (!skipping && m_declarations) {
                ParseDeclaration(m_previous == CSS_TOKEN_IMPORTANT);
                m_inValue = false;
                // True when at least two rules wait, as for "h1, h2 { }", which then share one
                // declaration list. It is read before the loop empties the list.
                const bool group = m_pending.First() && m_pending.First() != m_pending.Last();
                const bool hadPending = m_pending.First() != nullptr;
                while (auto* rule = static_cast<CssRule*>(m_pending.First())) {
                    // Unlinked first, because filing appends the rule to another list. With an
                    // empty block the rule is dropped without being filed.
                    rule->Unlink();
                    if (!m_declarations->Empty()) {
                        rule->SetDeclarations(m_declarations, group);
                        FileRule(rule);
                    }
                }
                // Without waiting rules, the block belongs to the last @page rule, which is given
                // its declarations even if there are none.
                if (!hadPending && m_atRule == kPage) {
                    if (auto* page = static_cast<CssPageRule*>(m_pageRules.Last())) {
                        if (m_currentSelector)
                            page->AddSimpleSelector(m_currentSelector);
                        page->SetDeclarations(m_declarations, false);
                    }
                }
                CloseBlock();
            } else if (skipping && m_depth <= m_skipDepth) {
                EndStatementSkip();
                m_tokens.Clear();
                // An error inside a rule block leaves its declaration list open. The block is
                // closed here without filing a rule.
                if (m_declarations)
                    CloseBlock();
            }
            // Back at the top level, a surrounding @media is over, so its mask must not reach the
            // next rule.
            if (m_depth == 0) {
                m_atRule = kNoAtRule;
                m_media = 0;
            }
            break;
        default:
            if (IsValueLike(code) || IsValueLike(full)) {
                if (inBlock && m_inValue && m_tokens.name) {
                    const char* s = start;
                    int32_t n = length;
                    if (IsCssNumberToken(full))
                        WidenNegativeNumber(m_previous, text, s, n);
                    m_tokens.Add(full, s, n);
                    break;
                }
                if (m_atRule == kImport && m_atStart && m_importState == 1 &&
                    (code == CSS_TOKEN_STRING || code == CSS_TOKEN_URL || code == CSS_TOKEN_ESCAPED_STRING)) {
                    if (data && m_owner) {
                        // The state moves on even if no address can be made. EndImport then finds
                        // m_import null and adds no link.
                        m_importState = 2;
                        if (UrlRegistry* registry = UrlRegistry::Current()) {
                            const std::string address(start, static_cast<size_t>(length));
                            // With a base the address is resolved against it. An empty result is
                            // stored as null.
                            Url url = m_base ? registry->GetResolvedUrl(m_base, address.c_str(), false)
                                             : registry->GetUrl(address.c_str());
                            delete m_import;
                            m_import = url.IsEmpty() ? nullptr : new Url(url);
                        }
                    }
                    break;
                }
                if (m_atRule == kNamespace && m_xml && m_namespaces) {
                    if (code == CSS_TOKEN_STRING || code == CSS_TOKEN_URL) {
                        m_namespaces->SetURI(data, start, length);
                        // The address completes the declaration, so identifiers after it are
                        // selectors again.
                        m_atRule = kNoAtRule;
                    } else {
                        Skip();
                    }
                    break;
                }
                if (inBlock) {
                    // A value where a property name or ':' should be: only this declaration goes.
                    SkipDeclaration(m_depth);
                    break;
                }
                // A value where a selector should be: the statement is dropped whole.
                DropPending();
                Skip();
            }
            break;
        }
        // Reached by the cases that break out of the switch. The branches above that use continue
        // must update both values themselves.
        beforePrevious = m_previous;
        m_previous = full;
    }
    // Tells the caller where the next piece must begin: the first byte not yet used.
    position = p;
    return CSS_TOKEN_MORE;
}
