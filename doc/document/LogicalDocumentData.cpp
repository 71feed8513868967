// doc/document/LogicalDocumentData.cpp
// The document-wide registries the parser fills: addresses, BODY colours, inline resources.
#include "doc/document/LogicalDocumentData.h"

#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrValue.h"
#include "doc/text/ColorParser.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/document/CascadeMemo.h"
#include "doc/document/DocumentHost.h"
#include "doc/tree/HtmlElement.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Keeps the facts that hold for the whole document while its tree is built: addresses, refresh,
// BODY colours, inline resources, style sheets and namespace bindings. Most registries are first
// come, first served, so a repeated element fills gaps but doesn't replace what an earlier one
// set. Linked sheets run through a small state machine: AddLinkStyleSheet counts and lists the
// link, and LoadLinkedStyleSheet may be called again for it until the handled flag is set. The
// styleSheetsLoading counter goes up once and down once per link. Urls are built in the pool and
// reused by later assignments.
void Assign(Url*& slot, const Url& url, ValueMemory& memory)
{
    if (slot)
        *slot = url;
    else
        slot = CopyUrlToPool(&url, &memory);
}

bool HasNonEmptyUrl(const HtmlElement* element, int code)
{
    const Url* url = element->GetUrlAttr(code);
    return url && !url->IsEmpty();
}

}  // namespace

LogicalDocumentData::LogicalDocumentData(MemoryPool* pool) : memory(pool)
{
}

void LogicalDocumentData::ReleaseDetachedElements()
{
    std::vector<HtmlElement*> elements;
    // The list is emptied before the release starts, so the loop runs over a private copy that
    // changes to detachedElements can't disturb.
    elements.swap(detachedElements);
    for (HtmlElement* element : elements)
        element->ReleaseTree();
}

LogicalDocumentData::~LogicalDocumentData()
{
    ReleaseDetachedElements();
    ClearScripts();
    // These Urls were placed in pool memory, so their destructors are called by hand and no delete
    // follows.
    for (Url* url : {baseUrl, documentUrl, refreshUrl}) {
        if (url)
            url->~Url();
    }
}

void LogicalDocumentData::SetBaseURL(const Url& url)
{
    Assign(baseUrl, url, memory);
}

void LogicalDocumentData::SetDocumentURL(const Url& url)
{
    Assign(documentUrl, url, memory);
}

void LogicalDocumentData::SetBaseTarget(const char* text)
{
    // The text is copied into the pool, so the caller's buffer need not outlive the call. Null
    // clears the target.
    baseTarget = text ? memory.CopyText(text, std::strlen(text)) : nullptr;
}

bool LogicalDocumentData::SetRefresh(const Url& url, int seconds)
{
    // The first refresh wins, and a negative refreshSeconds means none is set. After a call with 0
    // seconds, a later one with 5 returns false and changes nothing.
    if (refreshSeconds >= 0)
        return false;
    Assign(refreshUrl, url, memory);
    refreshSeconds = seconds;
    return true;
}

static void SetColour(std::string& text, int32_t& colour, const char* value)
{
    // Null is stored as empty text, and the colour is then parsed from that stored text, so the
    // two stay in step.
    text = value ? value : "";
    colour = ParseColor(text.data(), static_cast<int>(text.size()), false);
}

void LogicalDocumentData::SetBgColor(const char* text)
{
    SetColour(bgColorText, bgColor, text);
}

void LogicalDocumentData::SetTextColor(const char* text)
{
    SetColour(textColorText, textColor, text);
}

void LogicalDocumentData::SetLinkColor(const char* text)
{
    SetColour(linkColorText, linkColor, text);
}

void LogicalDocumentData::SetVLinkColor(const char* text)
{
    SetColour(vlinkColorText, vlinkColor, text);
}

void LogicalDocumentData::SetBodyElement(HtmlElement* element)
{
    // A later BODY takes over only while the current one has no background address. The element
    // must not be null.
    if (!body || !HasNonEmptyUrl(body, ATTR_BACKGROUND)) {
        body = element;
        if (HasNonEmptyUrl(element, ATTR_BACKGROUND))
            inlines.push_back({element, INLINE_IMAGE});
    }
    // Each colour is filled on its own while it is still -1. If the first BODY sets only bgcolor
    // and the second sets bgcolor and text, the background comes from the first and the text
    // colour from the second.
    if (bgColor == -1 && element->GetStringAttr(ATTR_BGCOLOR))
        SetBgColor(element->GetStringAttr(ATTR_BGCOLOR));
    if (textColor == -1 && element->GetStringAttr(ATTR_TEXT))
        SetTextColor(element->GetStringAttr(ATTR_TEXT));
    if (linkColor == -1 && element->GetStringAttr(ATTR_LINK))
        SetLinkColor(element->GetStringAttr(ATTR_LINK));
    if (vlinkColor == -1 && element->GetStringAttr(ATTR_VLINK))
        SetVLinkColor(element->GetStringAttr(ATTR_VLINK));
}

void LogicalDocumentData::SetBgSoundElement(HtmlElement* element)
{
    // The first element holds the place even when it has no address, in which case no inline entry
    // is made.
    if (bgSound)
        return;
    bgSound = element;
    if (HasNonEmptyUrl(element, ATTR_SRC))
        inlines.push_back({element, INLINE_BGSOUND});
}

void LogicalDocumentData::AddInlineElement(HtmlElement* element)
{
    const int type = element->Type();
    struct Kind {
        int kind;
        bool applies;
    };
    const Kind kinds[] = {
        {INLINE_IFRAME, type == HE_IFRAME && HasNonEmptyUrl(element, ATTR_SRC)},
        {INLINE_IMAGE,
         ((type == HE_BODY || type == HE_TH || type == HE_TD) && HasNonEmptyUrl(element, ATTR_BACKGROUND)) ||
             ((type == HE_IMG || type == HE_INPUT) && HasNonEmptyUrl(element, ATTR_SRC)) ||
             (type == HE_OBJECT && HasNonEmptyUrl(element, ATTR_DATA))},
        {INLINE_DYNSRC, type == HE_IMG && HasNonEmptyUrl(element, ATTR_DYNSRC)},
        {INLINE_USEMAP, type == HE_IMG && HasNonEmptyUrl(element, ATTR_USEMAP)},
        {INLINE_BGSOUND, type == HE_BGSOUND && HasNonEmptyUrl(element, ATTR_SRC)},
        {INLINE_ICONSRC, type == HE_IMG && HasNonEmptyUrl(element, ATTR_ICONSRC)},
        {INLINE_EMBED, type == HE_EMBED && HasNonEmptyUrl(element, ATTR_SRC)},
        {INLINE_LINK_SRC, type == HE_LINK && HasNonEmptyUrl(element, ATTR_SRC)},
        {INLINE_STYLE_LINK, type == HE_LINK && HasNonEmptyUrl(element, ATTR_HREF)},
    };
    // One element can match several rows: an IMG with SRC, DYNSRC and USEMAP addresses gets three
    // entries, in table order.
    for (const Kind& k : kinds) {
        if (k.applies)
            inlines.push_back({element, k.kind});
    }
}

bool LogicalDocumentData::HasStyleLink(const Url& url) const
{
    for (const InlineEntry& entry : inlines) {
        if (entry.kind != INLINE_STYLE_LINK)
            continue;
        const Url* other = entry.element->GetUrlAttr(ATTR_HREF);
        // Addresses count as equal when they share the same UrlRecord; the text isn't compared.
        if (other && other->GetRep() == url.GetRep())
            return true;
    }
    return false;
}

void LogicalDocumentData::AddLinkStyleSheet(HtmlElement* link)
{
    const Url* href = link->GetUrlAttr(ATTR_HREF);
    if (!href || href->IsEmpty() || HasStyleLink(*href))
        return;
    // Counting and listing come before the load, because the load may finish within the call and
    // lower the counter again.
    ++styleSheetsLoading;
    inlines.push_back({link, INLINE_STYLE_LINK});
    LoadLinkedStyleSheet(link);
}

void LogicalDocumentData::LoadLinkedStyleSheet(HtmlElement* link)
{
    // A handled link returns at once, so a repeated report can't lower the counter twice or append
    // the text again.
    if (link->GetAttr(ATTR_LINK_HANDLED, ATTR_TYPE_FLAG, 0))
        return;
    const Url* href = link->GetUrlAttr(ATTR_HREF);
    UrlRecord* record = href ? href->GetRep() : nullptr;
    // A link without a record, or one the referrer check turns down, is treated as a failed load
    // and never reaches the host.
    const bool refused = !record || (documentUrl && UrlLoadState::RefusedToReferrer(record, *documentUrl) != 0);
    const int status = refused ? URL_LOAD_FAILED : record->GetLoadStatus(true);
    if (status == URL_LOADED) {
        --styleSheetsLoading;
        link->SetAttr(*this, ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 0, false);
        // The link is marked handled before its text is parsed, so a call for the same link during
        // parsing does nothing.
        link->SetAttr(*this, ATTR_LINK_HANDLED, ATTR_TYPE_FLAG, 1, false);
        link->AppendStoredText(*this, record->GetRep(true));
        link->ParseStyleText(this, false, xml);
        return;
    }
    if (!refused && host && link->GetAttr(ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 0)) {
        // ATTR_TEXT_LOADING means the host may still be asked. Clearing it first limits this to
        // one request: if the load fails at once, the nested call skips this block and ends in the
        // give-up steps below.
        link->SetAttr(*this, ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 0, false);
        if (host->LoadInlineURL(*href)) {
            // A load that completed at once is read now; a running one reports later.
            if (record->GetLoadStatus(true) != URL_LOADING)
                LoadLinkedStyleSheet(link);
            return;
        }
    }
    // Someone else's load of the same record may be running; the link then stays unhandled and
    // counted until a later call.
    if (status == URL_LOADING)
        return;
    // The sheet gives up: nothing loads it.
    --styleSheetsLoading;
    link->SetAttr(*this, ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 0, false);
    link->SetAttr(*this, ATTR_LINK_HANDLED, ATTR_TYPE_FLAG, 1, false);
}

// Finds the first listed link for the record that is still unhandled; null when none waits.
HtmlElement* LogicalDocumentData::GetStyleLinkByUrlId(const UrlRecord* record) const
{
    for (const InlineEntry& entry : inlines) {
        if (entry.kind != INLINE_STYLE_LINK || entry.element->GetAttr(ATTR_LINK_HANDLED, ATTR_TYPE_FLAG, 0))
            continue;
        const Url* href = entry.element->GetUrlAttr(ATTR_HREF);
        if (href && href->GetRep() == record)
            return entry.element;
    }
    return nullptr;
}

void LogicalDocumentData::AddStyleSheet(CssStyleSheet* sheet)
{
    // Sheets are kept in the order of their elements: the first sheet whose element comes
    // after the new one's goes after it.
    HtmlElement* owner = sheet->Owner();
    auto at = sheets.end();
    // A sheet without an owner goes to the end, and the backward search also stops at one. With A
    // and C stored, a sheet whose element lies between theirs gives A, B, C.
    if (owner) {
        while (at != sheets.begin()) {
            HtmlElement* other = (*(at - 1))->Owner();
            if (!other || !owner->Precedes(other))
                break;
            --at;
        }
    }
    sheets.insert(at, sheet);
}

// The index is the position in namespaceNames. Names are only appended here, so indexes already
// handed out stay valid. Without add, an unknown name gives -1.
int LogicalDocumentData::GetNamespaceIndex(const char* name, size_t length, bool add)
{
    for (size_t i = 0; i < namespaceNames.size(); ++i) {
        if (namespaceNames[i].size() == length && std::memcmp(namespaceNames[i].data(), name, length) == 0)
            return static_cast<int>(i);
    }
    if (!add)
        return -1;
    namespaceNames.emplace_back(name, length);
    return static_cast<int>(namespaceNames.size() - 1);
}

void LogicalDocumentData::PushNsBinding(const char* prefix, size_t length, int index)
{
    // The binding carries the current xmlDepth, which is how PopNsBindings later knows which ones
    // to drop.
    nsBindings.push_back({std::string(prefix, length), index, xmlDepth});
}

int LogicalDocumentData::FindNsPrefix(const char* prefix, size_t length) const
{
    // Searching from the newest binding lets an inner element's prefix hide the same prefix bound
    // further out.
    for (auto it = nsBindings.rbegin(); it != nsBindings.rend(); ++it) {
        if (it->prefix.size() == length && std::memcmp(it->prefix.data(), prefix, length) == 0)
            return it->index;
    }
    return -1;
}

void LogicalDocumentData::PopNsBindings()
{
    // Bindings of the closing depth go before the depth is lowered. With xmlDepth 2 and bindings
    // at depths 1, 2 and 2, the last two are removed and xmlDepth becomes 1.
    while (!nsBindings.empty() && nsBindings.back().depth >= xmlDepth)
        nsBindings.pop_back();
    --xmlDepth;
}
