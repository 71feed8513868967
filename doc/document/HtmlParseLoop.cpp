// doc/document/HtmlParseLoop.cpp
// The HTML parse loop: tokens into elements below one open element, resumable, with the
// special elements (raw text, STYLE, SCRIPT text, META, BASE, BODY, ISINDEX, APPLET).
#include "core/text/ParameterList.h"
#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrKeywords.h"
#include "doc/attr/AttrValue.h"
#include "doc/attr/PluginParameterList.h"
#include "doc/html/HtmlTokenizer.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/TextConversion.h"
#include "doc/tree/ContentModel.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/StyleTextBuffer.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <QCoreApplication>

#include <cstring>
#include <string>

namespace {

// Turns HTML tokens into elements below an open element and can stop where the data runs out.
// ParseElementContent reads through ReadToken, which picks a scanner by the element's type, asks
// the content model about the token, creates the child and calls itself for a child that can hold
// content. A token that belongs further up is pushed back into data.pending, and the result tells
// the parent how the child ended. What must survive between calls lives in the tree and in
// LogicalDocumentData: the pushed-back token, the attributes, held text and data.current, the
// element to resume at.
constexpr int kRawTextWait = 2000;  // STYLE and SCRIPT text is kept in pieces beyond this
constexpr int kMetaContentLimit = 4095;

// Relies on the order of the codes: start tags lie between HE_A and kTokenOther, and end tags,
// shifted by kEndTagOffset, must fall outside that range.
bool IsStart(int token)
{
    return token == kTokenText || (token >= HE_A && token <= kTokenOther);
}

// The types that may stand directly below the document root. Another type, or text that is not
// blank, makes the loop open an implied BODY first.
bool NoBodyNeeded(int type)
{
    switch (type) {
    case HE_BODY:
    case HE_HEAD:
    case HE_FRAMESET:
    case HE_NOFRAMES:
    case HE_META:
    case HE_STYLE:
    case HE_LINK:
    case HE_SCRIPT:
    case HE_NOSCRIPT:
    case HE_BASE:
    case HE_TITLE:
    case HE_MAP:
    case HE_AREA:
        return true;
    default:
        return false;
    }
}

// TABLE counts as a section because stray content in it is treated as in its row groups. TR is
// left out: the loop has separate rules for it.
bool IsTableSection(int type)
{
    return type == HE_TABLE || type == HE_TBODY || type == HE_THEAD || type == HE_TFOOT;
}

// A missing attribute equals no word. The lengths are compared first, so a mere prefix does not
// match and the comparison stays within both texts.
bool EqualsNoCase(const char* text, const char* word)
{
    if (!text)
        return false;
    const size_t n = std::strlen(word);
    return std::strlen(text) == n && AsciiEqualNoCase(text, word, static_cast<int>(n));
}

// What the loop does with a token that the open element refused.
enum class Reaction {
    // The child is created although the content model refused it.
    Accept,
    // The token is thrown away and the element stays open.
    Drop,
    // The token is pushed back and the element ends, leaving the token to its parent.
    Close,
    // An element of impliedType is opened and reads the pushed-back token itself.
    Implied,
    // The inline ancestors were copied, and the token is read again inside the copies.
    Cloned
};

// impliedType has a meaning only together with Reaction::Implied.
struct Refusal {
    Reaction reaction = Reaction::Close;
    int impliedType = 0;
};

Refusal Implied(int type)
{
    return {Reaction::Implied, type};
}

// Finds an open P that is reached through inline elements alone, from itself included. An element
// of another kind in between hides a P further out, so that P stays open.
HtmlElement* OpenP(HtmlElement* from, bool scripting)
{
    for (HtmlElement* e = from; e; e = e->ParentElement()) {
        if (e->Type() == HE_P)
            return e;
        if (!IsInlineType(e->Type(), scripting))
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// Text arrives in pieces over several calls. The first piece creates the buffer in the document's
// memory and hangs it on the element as an attribute, where the later pieces find it.
void HtmlElement::AppendCollectedText(LogicalDocumentData& data, const char* text, size_t length)
{
    auto* buffer = reinterpret_cast<StyleTextBuffer*>(GetAttr(ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, 0));
    if (!buffer) {
        buffer = new (data.memory.Allocate(sizeof(StyleTextBuffer))) StyleTextBuffer;
        SetAttr(data, ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, reinterpret_cast<uintptr_t>(buffer), false);
    }
    buffer->Append(data.memory, text, length);
}

// Reads the content of a TITLE or TEXTAREA as plain text up to its end tag and returns that tag's
// token, or kTokenNone when it has not come yet. The scan runs on a copy of position, so text that
// is neither held nor stored is scanned again by the next call.
int HtmlElement::ParseRawTextContent(LogicalDocumentData& data, const char*& position, const char* end, bool moreData)
{
    const int endTag = Type() + kEndTagOffset;
    const char* scan = position;
    const char* start = nullptr;
    int32_t length = 0;
    const int code = SkipToEndTag(data.pending, endTag, scan, start, length, end, moreData);
    if (code == kTokenNone && moreData && Type() == HE_TEXTAREA && length > kMaxTagWait) {
        // Held, and the scan goes on after it (inside a comment when the text ends in one).
        data.heldTextAreaText.append(start, static_cast<size_t>(length));
        position = start + length;
        return kTokenNone;
    }
    if (code == kTokenNone && moreData) {
        data.pending.inComment = 0;  // the next call scans from the start again
        return kTokenNone;
    }
    // With the end tag, or at the end of the data (the text is kept all the same).
    if (!data.heldTextAreaText.empty()) {
        // The moved-from string has no guaranteed content, so it is cleared explicitly; its being
        // empty is what says that nothing is held. The held part and the last piece become one
        // text child.
        std::string whole = std::move(data.heldTextAreaText);
        data.heldTextAreaText.clear();
        whole.append(start, static_cast<size_t>(length));
        AppendChild(ConstructText(data, whole.data(), static_cast<int>(whole.size()), false, false, false, false));
    } else if (length > 0 || code != kTokenNone) {
        HtmlElement* text = ConstructText(data, start, length, false, Type() == HE_TITLE, false, false);
        AppendChild(text);
    }
    if (code == kTokenNone) {
        position = start + length;
        data.pending.inComment = 0;
        return kTokenNone;
    }
    position = scan;
    return code;
}

// Collects the style text up to the end tag and then has it parsed as a whole. Until the tag
// comes, kTokenNone is returned.
int HtmlElement::ParseStyleElement(LogicalDocumentData& data, const char*& position, const char* end, bool moreData)
{
    if (GetAttr(ATTR_STYLE_SHEET, ATTR_TYPE_STYLE_SHEET, 0))
        return HE_SCRIPT + kEndTagOffset;
    const char* scan = position;
    const char* start = nullptr;
    int32_t length = 0;
    const int endTag = HE_STYLE + kEndTagOffset;
    const int code = SkipToEndTag(data.pending, endTag, scan, start, length, end, moreData);
    if (code == kTokenNone) {
        // Up to 2000 bytes are left unread and scanned again with more data. A longer piece, say
        // 2500 bytes, is collected at once and position moves behind it.
        if (moreData && length <= kRawTextWait) {
            data.pending.inComment = 0;
            return kTokenNone;
        }
        AppendCollectedText(data, start, static_cast<size_t>(length));
        position = start + length;
        // While more data is due the comment state is kept, because the next scan starts after the
        // collected piece and may start inside a comment.
        if (!moreData)
            data.pending.inComment = 0;
        return kTokenNone;
    }
    AppendCollectedText(data, start, static_cast<size_t>(length));
    position = scan;
    SetAttr(data, ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 0, false);
    // Without a style sheet collection in the document the text stays collected but is not parsed.
    if (data.styleSheets)
        ParseStyleText(&data, false, data.xml);
    return code;
}

// Chooses how the next token is read from the type of the open element. Raw text elements yield to
// a pushed-back token first, since that one was read earlier and has to be placed before new text
// is scanned.
int HtmlElement::ReadToken(LogicalDocumentData& data, const char*& position, const char* end, bool moreData,
                           bool preformatted, const char*& start, int32_t& length)
{
    switch (Type()) {
    case HE_TITLE:
    case HE_TEXTAREA:
        if (data.pending.valid)
            break;
        return ParseRawTextContent(data, position, end, moreData);
    case HE_STYLE:
        if (data.pending.valid)
            break;
        return ParseStyleElement(data, position, end, moreData);
    case HE_IFRAME:
        // With inline frames on, the content is only a fallback and is skipped up to the end tag;
        // otherwise it is parsed like ordinary content. NOSCRIPT follows the same pattern with
        // scripting.
        if (!data.settings.iframes)
            break;
        return SkipToEndTag(data.pending, HE_IFRAME + kEndTagOffset, position, start, length, end, moreData);
    case HE_PLAINTEXT:
        return ScanPlainText(data.pending, position, start, length, end, moreData);
    case HE_SCRIPT:
        if (data.pending.valid || IsInSkippedContent(data))
            break;
        return HandleScriptElement(data, position, end, moreData);
    case HE_NOSCRIPT:
        if (!data.settings.scripting)
            break;
        return SkipToEndTag(data.pending, HE_NOSCRIPT + kEndTagOffset, position, start, length, end, moreData);
    default:
        break;
    }
    // The attributes land in data.attributes, not in the pushed-back token: PushBackToken is given
    // only code and text. They must therefore stay untouched until the token is read again.
    return GetNextToken(data.pending, position, start, length, data.attributes, LogicalDocumentData::kAttributeSlots,
                        end, moreData, preformatted);
}

// Turns a finished APPLET into an EMBED whose parameter list also holds its PARAM children. The
// changed type makes a second call do nothing, so it may be called from several places.
void HtmlElement::FinishApplet(LogicalDocumentData& data)
{
    if (Type() != HE_APPLET)
        return;
    SetType(HE_EMBED);
    int params = 0;
    for (HtmlElement* c = FirstChildElement(); c; c = c->NextSiblingElement())
        params += c->Type() == HE_PARAM ? 1 : 0;
    // Without a PARAM child the existing list stays as it is, and no pluginspace entry is added.
    if (!params)
        return;
    auto* old = reinterpret_cast<PluginParameterList*>(GetAttr(ATTR_PLUGIN_PARAMETERS, ATTR_TYPE_PLUGIN_PARAMETERS, 0));
    const int oldCount = old ? old->count : 0;
    PluginParameterList empty;
    // One slot more than the parameters need is asked for, for pluginspace. With 2 old entries and
    // 3 PARAM children that makes 6: the children fill 2 to 4 and pluginspace takes 5.
    PluginParameterList* list = PluginParameterList::Copy(old ? *old : empty, oldCount + params + 1, &data.memory);
    int k = oldCount;
    for (HtmlElement* c = FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (c->Type() != HE_PARAM)
            continue;
        const char* name = c->GetStringAttr(ATTR_NAME);
        const char* value = c->GetStringAttr(ATTR_VALUE);
        // A missing NAME or VALUE becomes an empty text, so both arrays have an entry at every
        // index.
        list->names[k] = data.memory.CopyText(name ? name : "", name ? std::strlen(name) : 0);
        list->values[k] = data.memory.CopyText(value ? value : "", value ? std::strlen(value) : 0);
        ++k;
    }
    const char* help = data.settings.pluginHelpAddress ? data.settings.pluginHelpAddress : "";
    list->names[k] = data.memory.CopyText("pluginspace", 11);
    list->values[k] = data.memory.CopyText(help, std::strlen(help));
    SetAttr(data, ATTR_PLUGIN_PARAMETERS, ATTR_TYPE_PLUGIN_PARAMETERS, reinterpret_cast<uintptr_t>(list), false);
}

// Builds the visible content of an ISINDEX from ordinary elements: a rule, the prompt, a line
// break, a text field and another rule. A null prompt gives the translated standard sentence.
void HtmlElement::CreateIsindexForm(LogicalDocumentData& data, const char* prompt)
{
    AppendChild(ConstructFromToken(data, HE_HR, nullptr, false));
    std::string text;
    if (prompt)
        text = prompt;
    else
        text = QCoreApplication::translate("logtree", "This is a searchable index").toLatin1().toStdString();
    AppendChild(ConstructText(data, text.data(), static_cast<int>(text.size()), true, false, false, false));
    AppendChild(ConstructFromToken(data, HE_BR, nullptr, false));
    // Two entries are filled. The third keeps its default and ends the list, which readers follow
    // up to code 0.
    TokenAttribute fields[3];
    fields[0].code = ATTR_TYPE;
    fields[0].name = "TYPE";
    fields[0].nameLength = 4;
    fields[0].value = "text";
    fields[0].valueLength = 4;
    fields[1].code = ATTR_SIZE;
    fields[1].name = "SIZE";
    fields[1].nameLength = 4;
    fields[1].value = "20";
    fields[1].valueLength = 2;
    AppendChild(ConstructFromToken(data, HE_INPUT, fields, false));
    AppendChild(ConstructFromToken(data, HE_HR, nullptr, false));
}

// Acts on a META as if its content had come in the HTTP header it names. The parent is passed
// because the META is not in the tree yet; a LINK made here thus comes before it. Without both
// attributes nothing happens.
void HtmlElement::HandleMetaHttpEquiv(LogicalDocumentData& data, HtmlElement* parent)
{
    const char* equiv = GetStringAttr(ATTR_HTTP_EQUIV);
    const char* content = GetStringAttr(ATTR_CONTENT);
    if (!equiv || !content)
        return;
    UrlRegistry* registry = UrlRegistry::Current();
    UrlRecord* record = data.documentUrl ? data.documentUrl->GetRep() : nullptr;
    // Works on a copy cut to 4095 bytes, so that decoding character references in place leaves the
    // attribute itself alone.
    std::string text(content, std::min(std::strlen(content), static_cast<size_t>(kMetaContentLimit)));

    if (EqualsNoCase(equiv, "Set-Cookie")) {
        // A header's checks apply in the cookie store; file and generated documents set none.
        const char* name = record ? record->Name(URL_NAME_FULL) : nullptr;
        if (record && record->GetServer() && name && std::strstr(name, "://") && record->GetType() != URL_FILE &&
            record->GetType() != URL_INTERNAL) {
            // The cookie is noted in the document even when there is no registry to store it.
            data.metaCookies.push_back(text);
            if (registry)
                registry->SetCookie(record, text.c_str(), 0);
        }
        return;
    }
    if (EqualsNoCase(equiv, "Content-Type")) {
        if (!parent || !record)
            return;
        // The references are replaced within the buffer and the new length is returned, so the
        // string must be resized to it.
        text.resize(static_cast<size_t>(ReplaceCharacterEntities(text.data(), static_cast<int>(text.size()), false)));
        ParameterList parameters;
        parameters.Parse(text.c_str(), 2 | 4);
        if (Parameter* charset = parameters.Find("charset", nullptr, 0)) {
            data.hasMetaCharset = true;
            // A charset parameter without a value still counts as given, with an empty name.
            data.metaCharset = charset->value ? charset->value : "";
            record->SetCharset(data.metaCharset.c_str());
        }
        return;
    }
    if (EqualsNoCase(equiv, "Link")) {
        if (!parent)
            return;
        text.resize(static_cast<size_t>(ReplaceCharacterEntities(text.data(), static_cast<int>(text.size()), false)));
        size_t p = 0;
        while (p < text.size() && IsAsciiSpace(static_cast<unsigned char>(text[p])))
            ++p;
        // The address must stand in angle brackets at the start; otherwise the whole header is
        // ignored.
        if (p >= text.size() || text[p] != '<')
            return;
        const size_t close = text.find('>', p);
        if (close == std::string::npos)
            return;
        const std::string href = text.substr(p + 1, close - p - 1);
        std::string type, rel;
        bool haveType = false, haveRel = false;
        size_t q = close + 1;
        // Traced with <a.css>; rel=stylesheet: the bracket closes at 6, q is 7 on the semicolon,
        // the step and the skipped blank lead to rel at 9, and the value is read from 13 on.
        if (q < text.size() && text[q] == ';') {
            for (;;) {
                ++q;  // the byte after the ';' (or the previous terminator)
                while (q < text.size() && IsAsciiSpace(static_cast<unsigned char>(text[q])))
                    ++q;
                bool isType = false;
                // q is at most text.size() here, because every round begins below it and the
                // skipping stops at the end. The unsigned subtraction cannot wrap.
                if (text.size() - q >= 4 && AsciiEqualNoCase(text.data() + q, "type", 4)) {
                    isType = true;
                    q += 4;
                } else if (text.size() - q >= 3 && AsciiEqualNoCase(text.data() + q, "rel", 3)) {
                    q += 3;
                } else {
                    break;
                }
                // A repeated parameter ends the reading, and the value that came first stays.
                if ((isType && haveType) || (!isType && haveRel))
                    break;
                while (q < text.size() && IsAsciiSpace(static_cast<unsigned char>(text[q])))
                    ++q;
                if (q >= text.size() || text[q] != '=')
                    break;
                ++q;
                while (q < text.size() && IsAsciiSpace(static_cast<unsigned char>(text[q])))
                    ++q;
                std::string value;
                if (q < text.size() && (text[q] == '"' || text[q] == '\'')) {
                    const size_t e = text.find(text[q], q + 1);
                    // Without a closing quote the value runs to the end of the text. After a
                    // closed one, whatever follows up to the next separator is skipped.
                    value = text.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
                    q = e == std::string::npos ? text.size() : e + 1;
                    while (q < text.size() && text[q] != ',' && text[q] != ';')
                        ++q;
                } else {
                    const size_t e = text.find_first_of(",;", q);
                    value = text.substr(q, e == std::string::npos ? std::string::npos : e - q);
                    q = e == std::string::npos ? text.size() : e;
                }
                (isType ? type : rel) = value;
                (isType ? haveType : haveRel) = true;
                // A comma would begin another link; only the first one in the header is used.
                if (q >= text.size() || text[q] == ',')
                    break;
            }
        }
        // At most three entries are filled, and the fourth ends the list.
        TokenAttribute attributes[4];
        int n = 0;
        auto add = [&](int code, const char* name, const std::string& value) {
            attributes[n].code = code;
            attributes[n].name = name;
            attributes[n].nameLength = static_cast<int32_t>(std::strlen(name));
            // Only a pointer is stored, so href, type and rel must outlive the ConstructFromToken
            // call.
            attributes[n].value = value.data();
            attributes[n].valueLength = static_cast<int32_t>(value.size());
            ++n;
        };
        add(ATTR_HREF, "HREF", href);
        if (haveType)
            add(ATTR_TYPE, "TYPE", type);
        if (haveRel)
            add(ATTR_REL, "REL", rel);
        HtmlElement* link = ConstructFromToken(data, HE_LINK, attributes, false);
        parent->AppendChild(link);
        // AfterCreate is not called for this LINK, so its style sheet has to be registered here.
        if (EqualsNoCase(link->GetStringAttr(ATTR_REL), "stylesheet"))
            data.AddLinkStyleSheet(link);
        return;
    }
    if (EqualsNoCase(equiv, "refresh")) {
        // The content must begin with the delay: 5 or .5 passes, while an address alone is
        // ignored.
        if (text.empty() || !(IsAsciiDigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
            return;
        const char* urlStart = nullptr;
        int urlLength = 0;
        int seconds = 0;
        ParseMetaRefresh(text.data(), static_cast<int>(text.size()), urlStart, urlLength, seconds);
        std::string target = urlStart ? std::string(urlStart, static_cast<size_t>(urlLength)) : std::string();
        if (target.size() >= 2 && target.front() == '\'' && target.back() == '\'')
            target = target.substr(1, target.size() - 2);
        std::string fragment;
        bool hasFragment = false;
        // The fragment is handed to MakeUrl apart from the address: next#top gives next and top.
        // hasFragment keeps next#, with an empty fragment, distinct from next, which passes null.
        const size_t hash = target.find('#');
        if (hash != std::string::npos) {
            fragment = target.substr(hash + 1);
            target.resize(hash);
            hasFragment = true;
        }
        Url url;
        // A refresh without an address leaves the Url empty. It skips the scheme check below and
        // still reaches SetRefresh with its delay.
        if (!target.empty() && registry)
            url = registry->MakeUrl(data.baseUrl, target.c_str(), hasFragment ? fragment.c_str() : nullptr, false);
        // Outside local files, a refresh only moves on to the network schemes.
        if (!url.IsEmpty() && (!record || record->GetType() != URL_FILE)) {
            const int scheme = url.GetRep()->GetType();
            if (scheme != URL_HTTP && scheme != URL_HTTPS && scheme != URL_FTP && scheme != URL_GOPHER &&
                scheme != URL_WAIS)
                return;
        }
        data.SetRefresh(url, seconds);
    }
}

// Tells the document about a child that has just been appended, before its content is parsed. BASE
// therefore already applies to what follows it, and an ISINDEX gets its children here.
void HtmlElement::AfterCreate(LogicalDocumentData& data, HtmlElement* child)
{
    switch (child->Type()) {
    case HE_IMG:
    case HE_EMBED:
        data.AddInlineElement(child);
        break;
    case HE_BGSOUND:
        data.SetBgSoundElement(child);
        break;
    case HE_ISINDEX:
        child->CreateIsindexForm(data, child->GetStringAttr(ATTR_PROMPT));
        data.isindex = true;
        break;
    case HE_BASE:
        if (const Url* href = child->GetUrlAttr(ATTR_HREF))
            data.SetBaseURL(*href);
        if (const char* target = child->GetStringAttr(ATTR_TARGET))
            data.SetBaseTarget(target);
        break;
    case HE_BODY:
        data.SetBodyElement(child);
        break;
    case HE_INPUT: {
        const int32_t type = child->GetNumberAttr(ATTR_TYPE, 1);
        // The value is cleaned in place: white space becomes blanks, and type 1 also loses its
        // line ends. For type 1, a, CR, LF, b, tab, c becomes ab c. The writing pointer never
        // overtakes the reading one, as each byte read gives at most one.
        if (type == 1 || type == 4 || type == 5 || type == 10) {
            if (char* value = const_cast<char*>(child->GetStringAttr(ATTR_VALUE))) {
                char* w = value;
                for (char* r = value; *r; ++r) {
                    if (type == 1 && (*r == '\r' || *r == '\n'))
                        continue;
                    *w++ = IsAsciiSpace(static_cast<unsigned char>(*r)) ? ' ' : *r;
                }
                *w = '\0';
            }
        }
        if (type == 7 && child->GetUrlAttr(ATTR_SRC))
            data.AddInlineElement(child);
        break;
    }
    case HE_LINK:
        if (EqualsNoCase(child->GetStringAttr(ATTR_REL), "stylesheet") && child->GetUrlAttr(ATTR_HREF))
            data.AddLinkStyleSheet(child);
        break;
    default:
        break;
    }
}

// Makes the registrations of AfterCreate that apply here, on the element itself. BASE, ISINDEX and
// the cleaning of INPUT values are left out, so a change to a shared type has to be made in both
// methods.
void HtmlElement::RegisterXmlElement(LogicalDocumentData& data)
{
    switch (Type()) {
    case HE_IMG:
    case HE_EMBED:
        data.AddInlineElement(this);
        break;
    case HE_BGSOUND:
        data.SetBgSoundElement(this);
        break;
    case HE_BODY:
        data.SetBodyElement(this);
        break;
    case HE_INPUT:
        if (GetNumberAttr(ATTR_TYPE, 1) == 7 && GetUrlAttr(ATTR_SRC))
            data.AddInlineElement(this);
        break;
    case HE_LINK:
        if (EqualsNoCase(GetStringAttr(ATTR_REL), "stylesheet") && GetUrlAttr(ATTR_HREF))
            data.AddLinkStyleSheet(this);
        break;
    default:
        break;
    }
}

// Removes an implied table or cell that ended up with nothing to see. MAP and FORM elements in it
// are still needed by other content, so they are first moved out and hidden.
void HtmlElement::RemoveEmptyImpliedChild(LogicalDocumentData& data, HtmlElement* child)
{
    // The tables among this element and its ancestors.
    HtmlElement* nearestVisible = nullptr;
    HtmlElement* outermost = nullptr;
    for (HtmlElement* e = this; e; e = e->ParentElement()) {
        if (e->Type() != HE_TABLE)
            continue;
        if (!nearestVisible && e->HasVisibleContent())
            nearestVisible = e;
        // Overwritten on the way up, so the last table met, the outermost, remains.
        outermost = e;
    }
    auto insertBefore = [&](HtmlElement* moved, HtmlElement* anchor) {
        moved->SetFlag(kHidden, true);
        moved->Unlink();
        // An anchor without a parent has no place before it, so the element goes inside it
        // instead.
        if (anchor->ParentElement())
            moved->InsertBefore(anchor);
        else
            anchor->AppendChild(moved);
    };
    // Each round unlinks the map it found, so the search ends when none is left below the child.
    while (HtmlElement* map = child->FindFirstOfType(HE_MAP)) {
        if (map == child)
            break;
        // A table with visible content is preferred, as it will not be removed as empty itself.
        // Forms go before the outermost table, and without a table both go before this element.
        insertBefore(map, nearestVisible ? nearestVisible : outermost ? outermost : this);
    }
    while (HtmlElement* form = child->FindFirstOfType(HE_FORM)) {
        if (form == child)
            break;
        insertBefore(form, outermost ? outermost : this);
    }
    child->Unlink();
    child->ReleaseTree();
    // data.current may point into the tree just released, so it is set back to an element that
    // still exists.
    data.current = this;
}

// Reads content for this element until it ends or the tokens run out. kStopped leaves the element
// open, kClosed ends it, and kRefused ends it with a pushed-back token that the parent must place.
// kCloned travels up to the parent of data.cloneAnchor. A non-null resume first leads down to the
// element that was open, and depth counts the nesting.
int HtmlElement::ParseElementContent(LogicalDocumentData& data, const char*& position, const char* end, bool moreData,
                                     bool preformatted, HtmlElement* resume, int depth)
{
    // Read once on purpose or not, the value matters: FinishApplet may turn the element into an
    // EMBED during the loop, while the rules below go on treating it as an APPLET.
    const int type = Type();
    bool lastChildRefused = false;
    // A TABLE switches preformatted text off for its children, even inside a PRE.
    const bool childPreformatted = type != HE_TABLE &&
        (preformatted || type == HE_PRE || type == HE_LISTING || type == HE_PLAINTEXT || type == HE_XMP);

    // After a child finished: 2 and 4 travel up, a refusal is remembered for the next token.
    // Returns -1 to go on reading, or a result to return.
    auto afterChild = [&](HtmlElement* child, int result) -> int {
        for (;;) {
            // The child is not finished, so nothing below may be done to it yet: no stored SELECT
            // value and no removal.
            if (result == kStopped)
                return kStopped;
            if (result == kCloned) {
                // Only the parent of the topmost copied element goes on from here. The copy is
                // that element's next sibling, and parsing continues in it down to data.current.
                // The loop repeats because the copy may itself end in another cloning.
                if (data.cloneAnchor != child)
                    return kCloned;
                data.cloneAnchor = nullptr;
                HtmlElement* clone = child->NextSiblingElement();
                if (!clone)
                    return -1;
                child = clone;
                result = clone->ParseElementContent(data, position, end, moreData, childPreformatted, data.current,
                                                    depth + 1);
                continue;
            }
            break;
        }
        lastChildRefused = result == kRefused;
        if (child->Type() == HE_SELECT)
            child->StoreSelectValue(data);
        const int childType = child->Type();
        if (child->HasFlag(kImplied) && (childType == HE_TABLE || childType == HE_TD || childType == HE_TH) &&
            !child->HasVisibleContent())
            RemoveEmptyImpliedChild(data, child);
        // An inline end tag deeper down may have ended this element while a child was still open.
        // Now that the child is finished, it can close.
        if (HasFlag(kEndedEarly))
            return kClosed;
        return -1;
    };

    // 1. Resume in the last child on the way to the element that was open.
    if (resume && resume != this && LastChildElement()) {
        HtmlElement* child = LastChildElement();
        const int result =
            child->ParseElementContent(data, position, end, moreData, childPreformatted, resume, depth + 1);
        const int next = afterChild(child, result);
        if (next >= 0)
            return next;
    }

    for (;;) {
        const char* start = nullptr;
        int32_t length = 0;
        const int token = ReadToken(data, position, end, moreData, preformatted, start, length);

        if (token == kTokenNone) {
            // 8. No further token.
            if (data.runningScripts.empty() && !data.waitingForScript && !moreData)
                return kClosed;
            if (IsEmptyElement())
                return kClosed;
            if (type != HE_SCRIPT)
                data.current = this;
            return kStopped;
        }

        if (IsStart(token)) {
            // Remembers whether the last child refused this very token. The rules below then do
            // not open the same implied element for it again, which would go on without end.
            const bool refusedBefore = lastChildRefused;
            lastChildRefused = false;
            // 4a-d: tags handled without the content model.
            if (token == HE_NOSCRIPT && !data.settings.scripting)
                continue;
            // A further BODY tag is recorded with its attributes but not descended into; the
            // content after it still goes to this element.
            if (token == HE_BODY && data.body) {
                HtmlElement* body = ConstructFromToken(data, HE_BODY, data.attributes, false);
                AppendChild(body);
                data.SetBodyElement(body);
                continue;
            }
            if (token == HE_BASEFONT) {
                for (const TokenAttribute* a = data.attributes; a->code != 0; ++a) {
                    if (a->code == ATTR_SIZE && a->value) {
                        const int size = ParseDecimal(a->value, a->valueLength);
                        // The size is kept within 1 to 7: 9 becomes 7 and 0 becomes 1.
                        data.baseFontSize = size > 7 ? 7 : size < 1 ? 1 : size;
                    }
                }
                continue;
            }
            // Unknown tags, HTML and a FORM inside an open form lose only their tag; their content
            // is read as part of this element.
            if (token == kTokenOther || token == HE_HTML || (token == HE_FORM && data.currentForm))
                continue;

            const bool isText = token == kTokenText;
            if (isText && length == 0)
                continue;  // an empty run is always dropped
            const bool blank = isText && IsBlankText(start, length);

            // 4e: the content model and the reactions to a refusal.
            Refusal refusal {Reaction::Accept, 0};
            if (token != HE_SCRIPT && token != HE_TITLE && !ContentModelAllows(type, token)) {
                if (type == HE_APPLET)
                    FinishApplet(data);
                refusal = {Reaction::Close, 0};
                bool decided = false;
                // The first rule that fits wins; the later groups run only while decided is false.
                auto decide = [&](Refusal r) {
                    refusal = r;
                    decided = true;
                };
                // A SELECT drops what it refuses, text included. TABLE and INPUT go on to the
                // rules below, which close it.
                if (type == HE_SELECT && token != HE_TABLE && token != HE_INPUT)
                    decide({Reaction::Drop, 0});
                // An LI outside a list is taken as it is wherever a UL could stand; unlike DT and
                // DD, it gets no implied list.
                if (!decided && token == HE_LI && type != HE_LI && !IsInList() && type != HE_OL && type != HE_UL &&
                    type != HE_MENU && type != HE_DIR && ContentModelAllows(type, HE_UL))
                    decide({Reaction::Accept, 0});
                if (!decided && (token == HE_DT || token == HE_DD) && !IsInDefinitionList() &&
                    ContentModelAllows(type, HE_DL))
                    decide(Implied(HE_DL));
                // Each chain in this block ends in an else, so only an A can leave it undecided.
                if (!decided && type != HE_A) {
                    // Blank text is not worth an implied element. Other text directly in a row or
                    // table section goes into an implied CAPTION, unless such a child has just
                    // refused it.
                    if (isText) {
                        if (blank)
                            decide({Reaction::Drop, 0});
                        else if (!refusedBefore && (type == HE_TR || IsTableSection(type)))
                            decide(Implied(HE_CAPTION));
                        else if (!refusedBefore && type == HE_SELECT)
                            decide(Implied(HE_OPTION));
                        else if (!refusedBefore && type == HE_FRAMESET)
                            decide(Implied(HE_NOFRAMES));
                        else
                            decide({Reaction::Close, 0});
                    } else {
                        // A TD straight in a TABLE first gets a TR, while a B there gets a
                        // CAPTION. If the implied child refuses the token, it comes back with
                        // refusedBefore set and falls through to the later rules.
                        if (!refusedBefore && IsTableSection(type))
                            decide(Implied(token == HE_TD || token == HE_TH ? HE_TR : HE_CAPTION));
                        else if (!refusedBefore && type == HE_TR && token != HE_TR)
                            decide(token == HE_CAPTION ? Refusal {Reaction::Close, 0} : Implied(HE_CAPTION));
                        else if (!refusedBefore && type == HE_FRAMESET)
                            decide(Implied(HE_NOFRAMES));
                        else if (token == HE_TABLE && type == HE_TABLE && refusedBefore)
                            decide({Reaction::Close, 0});
                        else if (type == HE_OPTION &&
                                 (token == HE_I || token == HE_B || token == HE_STRONG || token == HE_EM))
                            decide({Reaction::Drop, 0});
                        else if (type == HE_SELECT && token == HE_FONT)
                            decide({Reaction::Drop, 0});
                        else if ((token == HE_TH || token == HE_TR || token == HE_TD) && type != HE_TABLE)
                            decide({GetAncestorOfType(HE_TABLE, HE_TABLE) ? Reaction::Close : Reaction::Drop, 0});
                        else if (type == HE_DOC_ROOT || type == HE_BODY || type == HE_TABLE)
                            decide({Reaction::Accept, 0});
                        else if (type == HE_TR)
                            decide({token == HE_TR || token == HE_TBODY || token == HE_THEAD || token == HE_TFOOT
                                        ? Reaction::Close
                                        : Reaction::Accept,
                                    0});
                        else
                            decide({Reaction::Close, 0});
                    }
                }
                // An A without HREF closes over what it may not hold. One with HREF takes it,
                // except for cells and rows once it has a child.
                if (!decided) {
                    // E is A.
                    if (token == HE_P && OpenP(this, data.settings.scripting) && CloneInlineAncestors(data, HE_P))
                        decide({Reaction::Cloned, 0});
                    else if (!GetUrlAttr(ATTR_HREF))
                        decide({Reaction::Close, 0});
                    else if (!FirstChildElement())
                        decide({Reaction::Accept, 0});
                    else if (token == HE_TD || token == HE_TH || token == HE_TR)
                        decide({Reaction::Close, 0});
                    else
                        decide({Reaction::Accept, 0});
                }
            } else {
                // 4f-i: accepted tokens with special treatment.
                if (isText && type == HE_DOC_ROOT && blank &&
                    (!FirstChildElement() || FirstChildElement()->Type() == HE_HEAD || !data.body))
                    continue;
                // Links do not nest. An end marker is put before the new A and the outer one is
                // flagged as ended early, although the new A lies below it in the tree.
                if (token == HE_A) {
                    HtmlElement* anchor = GetEnclosingAnchor();
                    if (anchor && anchor->GetUrlAttr(ATTR_HREF)) {
                        HtmlElement* marker = ConstructFromToken(data, HE_A, nullptr, false);
                        marker->SetFlag(kEndMarker, true);
                        AppendChild(marker);
                        anchor->SetFlag(kEndedEarly, true);
                    }
                }
                // A new P ends the open one even through inline elements such as B. Their copies
                // carry the formatting on, and the P is read again there.
                if (token == HE_P && type != HE_P && OpenP(this, data.settings.scripting) &&
                    CloneInlineAncestors(data, HE_P)) {
                    PushBackToken(data.pending, token, start, length);
                    return kCloned;
                }
                // Taken together with the TABLE rules above: a TABLE tag directly in a TABLE opens
                // an implied CAPTION, which refuses it here; the tag returns with refusedBefore
                // set and closes the outer table.
                if (token == HE_TABLE && type == HE_CAPTION && HasFlag(kImplied)) {
                    PushBackToken(data.pending, token, start, length);
                    return kRefused;
                }
            }

            switch (refusal.reaction) {
            case Reaction::Drop:
                continue;
            case Reaction::Close:
                PushBackToken(data.pending, token, start, length);
                // An A that closes over a token does not count as refusing it for its parent.
                return type == HE_A ? kClosed : kRefused;
            case Reaction::Cloned:
                PushBackToken(data.pending, token, start, length);
                return kCloned;
            case Reaction::Implied:
            case Reaction::Accept:
                break;
            }

            // 5. Create the element (or the implied one, which then receives the token).
            int createType = refusal.reaction == Reaction::Implied ? refusal.impliedType : token;
            bool implied = refusal.reaction == Reaction::Implied;
            // This overrides an element implied by the rules above. The token is read again inside
            // the BODY, where those rules apply anew.
            if (type == HE_DOC_ROOT && !data.body && !NoBodyNeeded(createType)) {
                if (isText && blank)
                    continue;
                createType = HE_BODY;
                implied = true;
            }
            // The new element reads the token as its first one. Its attributes wait in
            // data.attributes, so the implied element is built without any.
            if (implied)
                PushBackToken(data.pending, token, start, length);
            const bool descends = !(createType == HE_TEXT || IsEmptyElementType(createType));
            if (descends && depth >= kMaxOpenElements) {
                // Too deep: the tag is ignored and its content goes to this element.
                if (implied)
                    data.pending.valid = 0;
                // Text is not a tag to be ignored, so it is stored directly in this element.
                if (implied && isText) {
                    AppendChild(
                        ConstructText(data, start, length, false, false, false,
                                      start + length < end && IsAsciiSpace(static_cast<unsigned char>(start[length]))));
                }
                continue;
            }
            // Controls that follow the end of a form still need one to belong to.
            if (data.formClosed &&
                (createType == HE_INPUT || createType == HE_SELECT || createType == HE_TEXTAREA ||
                 createType == HE_OPTION))
                CreateImplicitForm(data, this);

            HtmlElement* child = nullptr;
            if (createType == HE_TEXT) {
                // Text outside the TITLE counts as visible; a FRAMESET that comes after it no
                // longer makes this a frames document.
                if (type != HE_TITLE && !blank)
                    data.visibleContent = true;
                // Notes white space directly behind the run; the bound is tested first, as the run
                // may end with the data.
                const bool trailing = start + length < end && IsAsciiSpace(static_cast<unsigned char>(start[length]));
                child = ConstructText(data, start, length, type == HE_PLAINTEXT, type == HE_TITLE, false, trailing);
                AppendChild(child);
                if (type == HE_PLAINTEXT) {
                    // Each piece of PLAINTEXT content ends the loop for now.
                    if (data.runningScripts.empty() && !data.waitingForScript && !moreData)
                        return kClosed;
                    data.current = this;
                    return kStopped;
                }
                continue;
            }
            child = ConstructFromToken(data, createType, implied ? nullptr : data.attributes, implied);
            // Handled before the META is appended, so that a LINK made from it comes first in the
            // tree.
            if (createType == HE_META)
                child->HandleMetaHttpEquiv(data, this);
            // A BODY that was only implied does not stand in the way of a frames document, but a
            // BODY tag does. An inner FRAMESET changes nothing.
            if (createType == HE_FRAMESET && !data.visibleContent && data.settings.frames &&
                ((type == HE_BODY && HasFlag(kImplied)) || (type != HE_BODY && type != HE_FRAMESET)))
                data.frameset = true;
            // The child must be in the tree before its content is read, because end tags and
            // enclosing anchors are looked up through the parents.
            AppendChild(child);
            AfterCreate(data, child);
            if (!descends)
                continue;
            const int result =
                child->ParseElementContent(data, position, end, moreData, childPreformatted, nullptr, depth + 1);
            const int next = afterChild(child, result);
            if (next >= 0)
                return next;
            continue;
        }

        // 6. End tags.
        lastChildRefused = false;
        const int endType = token - kEndTagOffset;
        // The form ends here even if no open FORM matches the tag or other elements are still open
        // inside it.
        if (endType == HE_FORM) {
            data.formClosed = true;
            data.currentForm = nullptr;
        }
        // The cell stays open; a following row or cell tag that it refuses will close it.
        if (endType == HE_TR && (type == HE_TD || type == HE_TH))
            continue;
        HtmlElement* match = nullptr;
        for (HtmlElement* e = this; e; e = e->ParentElement()) {
            if (e->Type() == endType) {
                match = e;
                break;
            }
            // The TABLE itself may match, but nothing outside it: an end tag in a table cannot
            // close an element around the table.
            if (e->Type() == HE_TABLE)
                break;
        }
        if (!match)
            continue;
        if (type == HE_APPLET)
            FinishApplet(data);
        if (match == this)
            return kClosed;
        // Each level closes and passes the tag up until the matching element reads it as its own.
        // For a DIV end tag inside an open B, the B closes first and then the DIV. kClosed keeps
        // this from counting as a refusal.
        if (!IsInlineType(endType, data.settings.scripting) || IsClosedByInlineEndTag()) {
            PushBackToken(data.pending, token, start, length);
            return kClosed;
        }
        HtmlElement* marker = ConstructFromToken(data, endType, nullptr, false);
        marker->SetFlag(kEndMarker, true);
        AppendChild(marker);
        match->SetFlag(kEndedEarly, true);
    }
}
