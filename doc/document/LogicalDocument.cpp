// doc/document/LogicalDocument.cpp
// Holding and feeding one document's parse tree: the HTML feed, handles and the XML feed.
#include "doc/document/LogicalDocument.h"

#include "core/memory/CurrentPoolScope.h"
#include "core/viewers/ContentType.h"

#include "doc/html/HtmlTokenizer.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/TextConversion.h"
#include "doc/text/XmlDeclEncoding.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/PendingData.h"
#include "url/loading/ScriptEnvironment.h"
#include "doc/tree/TextData.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <QCoreApplication>

#include <expat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Registered before any other namespace when XML loading starts; XmlStartElement takes index 0 to
// mean HTML.
constexpr const char* kHtmlNamespace = "http://www.w3.org/TR/REC-html40";
// The element's name and namespace number take up entries too, so an element in a known namespace
// keeps at most 97 of its own attributes and one without keeps 98.
constexpr int kMaxXmlEntries = 99;
constexpr size_t kMaxPiData = 999;
constexpr size_t kDeclarationWait = 1024;  // bytes held to read the XML declaration whole

XML_Parser Parser(void* handle)
{
    return static_cast<XML_Parser>(handle);
}

bool StartsWithNoCase(const char* text, size_t length, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return length >= n && AsciiEqualNoCase(text, prefix, static_cast<int>(n));
}

// Converts in place on a NUL-terminated copy; the count that the conversion returns becomes the
// string's length.
std::string Latin1(const char* utf8, size_t length)
{
    std::string text(utf8, length);
    text.push_back('\0');
    text.resize(static_cast<size_t>(ConvertUtf8ToLatin1(text.data(), static_cast<int>(length))));
    return text;
}

}  // namespace

LogicalDocument::LogicalDocument() : m_pool(MemoryPool::DocumentMemory), m_data(&m_pool)
{
    m_data.logicalDocument = this;
}

LogicalDocument::~LogicalDocument()
{
    if (m_parser)
        XML_ParserFree(Parser(m_parser));
    // Still set only if the document goes away before EndLoading, which gives the use back and
    // clears the pointer, so the record is never released twice.
    if (m_loadingRecord)
        m_loadingRecord->DecUsed(1, false);
    if (m_root)
        m_root->ReleaseTree();
    m_data.ReleaseDetachedElements();
}

void LogicalDocument::SetAddress(const Url& url)
{
    m_data.SetDocumentURL(url);
    m_data.SetBaseURL(url);
}

// Feeds HTML without a URL or scripts being considered. Bytes the parser did not take stay in
// m_tail and are put in front of the next piece: with 10 bytes held and 7 parsed, the last 3 wait.
// Calls after the final piece are ignored.
void LogicalDocument::FeedHtml(const char* text, size_t length, bool moreData)
{
    if (m_finished)
        return;
    if (!m_root)
        m_root = HtmlElement::ConstructRoot(m_data);
    m_tail.append(text, length);
    const char* begin = m_tail.data();
    const char* position = begin;
    HtmlElement* resume = m_data.current ? m_data.current : m_root;
    const int result = m_root->ParseElementContent(m_data, position, begin + m_tail.size(), moreData, false, resume, 0);
    // A stop while more data may come keeps m_data.current, so the next call resumes at that
    // element; otherwise a further call would begin at the root.
    if (result != HtmlElement::kStopped || !moreData) {
        m_data.current = nullptr;
        m_finished = !moreData;
    }
    m_tail.erase(0, static_cast<size_t>(position - begin));
}

// Gives 2 for a frameset, whatever else is there; 1 once there is visible content or a tree with
// no element left open; 0 before that.
int LogicalDocument::GetParseState() const
{
    if (m_data.frameset)
        return 2;
    if (m_data.visibleContent)
        return 1;
    return m_root && !m_data.current ? 1 : 0;
}

const char* LogicalDocument::GetTitle() const
{
    HtmlElement* title = m_root ? m_root->FindFirstOfType(HE_TITLE) : nullptr;
    HtmlElement* child = title ? title->FirstChildElement() : nullptr;
    return child && child->IsText() ? child->GetText() : nullptr;
}

// Entry point for loaded data. The first chunk's content kind picks XML, plain text or HTML, and
// the choice is kept for later chunks. The result is the number of bytes at the end of the data
// that were not used and have to be offered again; the XML and plain text paths take everything
// and return 0, so only the HTML path hands bytes back.
size_t LogicalDocument::LoadData(const Url& url, const char* data, size_t length, bool moreData, bool stopped)
{
    // Everything pooled while the data is fed comes from the document's pool.
    const CurrentPoolScope poolScope(&m_pool);
    if (!data) {
        data = "";
        length = 0;
    }
    UrlRecord* record = url.IsEmpty() ? nullptr : url.GetRep();
    // The record is counted as used once per load, by the first call that brings a URL; EndLoading
    // gives the use back.
    if (!m_loadingStarted && !m_finished && record) {
        m_loadingStarted = true;
        m_loadingRecord = record;
        record->IncUsed();
    }
    if (!moreData && stopped)
        m_stopped = true;
    // Once the tree is closed, late data is dropped and reported as used, but the final call must
    // still get through to EndLoading.
    if (m_finished || (m_root && !m_data.current && !m_parser)) {
        if (!moreData)
            EndLoading();
        return 0;
    }
    if (m_kind < 0) {
        // The first chunk chooses the parser by the URL's content kind; a call without a URL
        // before any data (scripts asking parsing to go on) has nothing to choose from.
        if (!record)
            return 0;
        m_kind = record->GetContentType();
    }
    // A stopped load is parsed as if its data ended here.
    const bool more = moreData && !stopped;
    if (m_kind == kXml || m_kind == kWml || m_kind == kTlf || m_parser)
        return LoadXml(url, data, length, more);
    if (m_kind == ContentText || m_kind == ContentCss)
        return LoadPlainText(url, data, length, more);
    if (!m_root) {
        SetAddress(url);
        m_root = HtmlElement::ConstructRoot(m_data);
        m_data.current = m_root;
    }
    return LoadHtml(data, length, more);
}

bool LogicalDocument::ScriptsHoldParsing() const
{
    return !m_data.runningScripts.empty() || !m_data.pendingStack.Empty() || m_data.waitingForScript;
}

// Each call runs at most one slice of the newest script, then parses text written by scripts or,
// if no buffer waits, the new data. Call it again with the returned bytes until nothing is left.
size_t LogicalDocument::LoadHtml(const char* data, size_t length, bool moreData)
{
    LogicalDocumentData& d = m_data;
    // An empty call is not pointless while scripts hold parsing: it gives the running script its
    // next slice.
    if (!ScriptsHoldParsing() && length == 0) {
        if (!moreData)
            EndHtml();
        return 0;
    }
    if (!d.runningScripts.empty())
        RunScriptSlice();
    // A buffer that no running script can write to any more and that holds no text waits
    // for nothing.
    while (d.runningScripts.empty() && d.NewestPending() && !d.NewestPending()->HasData())
        delete d.NewestPending();
    size_t unused = 0;
    if (PendingData* pending = d.NewestPending()) {
        // Text that scripts wrote comes before data that arrived meanwhile; while the newest
        // buffer is empty its script may still write, so nothing is parsed.
        unused = pending->HasData() ? ParsePendingText(*pending, data, length, moreData) : length;
    } else {
        // If 100 bytes are offered and the parser stops after 60, unused becomes 40.
        unused = static_cast<size_t>(data + length - ParseFromRoot(data, data + length, moreData));
    }
    // Parsing is complete once nothing more can come, nothing waits for scripts and every
    // byte was used; bytes handed back are parsed when they are offered again.
    if (!moreData && !ScriptsHoldParsing() && unused == 0) {
        EndHtml();
        return 0;
    }
    return unused;
}

// Returns the first byte not read. With no open element the document is closed, so the whole range
// is reported as read and thereby discarded.
const char* LogicalDocument::ParseFromRoot(const char* begin, const char* end, bool moreData)
{
    if (!m_data.current)
        return end;
    const char* position = begin;
    // Parsing is entered at the root but goes on inside m_data.current, the element where the last
    // call stopped.
    const int result = m_root->ParseElementContent(m_data, position, end, moreData, false, m_data.current, 0);
    if (result != HtmlElement::kStopped)
        m_data.current = nullptr;
    return position;
}

void LogicalDocument::RunScriptSlice()
{
    LogicalDocumentData& d = m_data;
    // Copied, because the list can change while the script runs and the context and program are
    // still needed after the entry is erased.
    const LogicalDocumentData::RunningScript script = d.runningScripts.back();
    ScriptEnvironment* environment = script.environment;
    // A script without an environment cannot run and counts as ended, so it does not hold up
    // parsing.
    const int result = environment ? environment->RunSlice(script.context, kScriptSliceSteps, false)
                                   : ScriptEnvironment::kEndedWithoutValue;
    // Results outside this range mean that the script has not ended; it stays in the list for the
    // next slice.
    if (result < ScriptEnvironment::kEndedWithoutValue || result > ScriptEnvironment::kEndedWithError)
        return;
    // Searched by context and program, since the ended script need not be the last entry any more.
    for (auto it = d.runningScripts.begin(); it != d.runningScripts.end(); ++it) {
        if (it->context == script.context && it->program == script.program) {
            d.runningScripts.erase(it);
            break;
        }
    }
    if (environment) {
        environment->DeleteContext(script.context);
        environment->DeleteProgram(script.program);
    }
    // If the last running script has ended and its buffer holds text, the buffer stays, so that
    // LoadHtml parses that text next.
    PendingData* newest = d.NewestPending();
    if (!d.runningScripts.empty() || (newest && !newest->HasData()))
        d.PopPending();
}

// Parses from the front of the buffer, removes what was read and returns its length. Zero means
// that the text ends inside a construct or that the parser would not go on.
size_t LogicalDocument::ParsePendingChunk(PendingData& pending, bool moreData)
{
    size_t firstLength = 0;
    const char* first = pending.GetFirst(firstLength);
    // With chunks of 400 and 100 bytes, 500 > 400 tells the parser that more follows, even when
    // the caller has no more data.
    const bool more = moreData || pending.GetLength() > firstLength;
    size_t parsed = static_cast<size_t>(ParseFromRoot(first, first + firstLength, more) - first);
    if (parsed == 0 && pending.ChunkCount() > 1) {
        // One construct longer than a chunk: it is read from the buffer's whole text, so that
        // it never waits for an end that lies beyond its chunk.
        std::string text;
        text.reserve(pending.GetLength());
        while (pending.HasData()) {
            size_t n = 0;
            const char* chunk = pending.GetFirst(n);
            text.append(chunk, n);
            pending.Consume(n);
        }
        parsed = static_cast<size_t>(ParseFromRoot(text.data(), text.data() + text.size(), moreData) - text.data());
        // The buffer was emptied while joining, so the unread end goes back in: of 500 bytes with
        // 450 parsed, the last 50 are kept.
        pending.Append(text.data() + parsed, text.size() - parsed);
        return parsed;
    }
    pending.Consume(parsed);
    return parsed;
}

// Returns how many bytes of the new data remain unused. As long as the buffer's own text makes
// progress, the new data is left alone and all of it is handed back, which keeps script output
// ahead of it.
size_t LogicalDocument::ParsePendingText(PendingData& pending, const char* data, size_t length, bool moreData)
{
    LogicalDocumentData& d = m_data;
    if (ParsePendingChunk(pending, moreData || length > 0) > 0) {
        if (!pending.HasData() && d.runningScripts.empty())
            d.PopPending();
        return length;
    }
    // A running script may still complete the unfinished text, so new data must not be joined to
    // it yet.
    if (!d.runningScripts.empty())
        return length;
    if (pending.PrevElement()) {
        // Text of outer scripts waits below: it follows this text before any new data does.
        d.PopPending();
        return length;
    }
    // Nothing could be parsed (the text ends inside a construct): the new data joins it.
    const size_t before = pending.GetLength();
    // The old length separates old bytes from new ones in the joined text: with 20 before, 50
    // added and 45 parsed, 25 new bytes were used and 25 go back.
    pending.Append(data, length);
    const size_t parsed = ParsePendingChunk(pending, moreData);
    // The parser did not get past the old text, so the new bytes stay in the buffer and count as
    // used.
    if (parsed < before)
        return 0;
    const size_t newParsed = parsed - before;
    if (!d.runningScripts.empty()) {
        // A script started in the new bytes: what follows it goes back to the caller, and
        // the buffer is left empty for what the script writes.
        pending.DropBack(length - newParsed);
        if (!pending.HasData() && &pending != d.NewestPending())
            delete &pending;
        return length - newParsed;
    }
    // The unread bytes are still in the caller's data, so the buffer can go; they are either
    // returned or, at the end of the data, parsed below as final.
    delete &pending;
    if (moreData)
        return length - newParsed;
    const char* rest = data + newParsed;
    return static_cast<size_t>(data + length - ParseFromRoot(rest, data + length, false));
}

// Shows text as a root, BODY and PRE built on the first call, with each chunk added under the PRE.
// No tokenizer is involved, so markup in the data stays text.
size_t LogicalDocument::LoadPlainText(const Url& url, const char* data, size_t length, bool moreData)
{
    if (!m_root) {
        SetAddress(url);
        m_root = HtmlElement::ConstructRoot(m_data);
        HtmlElement* body = HtmlElement::ConstructFromToken(m_data, HE_BODY, nullptr, false);
        m_root->AppendChild(body);
        m_data.SetBodyElement(body);
        HtmlElement* pre = HtmlElement::ConstructFromToken(m_data, HE_PRE, nullptr, false);
        body->AppendChild(pre);
        m_data.current = pre;
    }
    // Each chunk is one text element, its character references kept as they are.
    constexpr size_t kLargestText = 1u << 30;
    while (data && length) {
        // Text lengths are passed as int, so a chunk is cut into pieces of at most 1 GiB: 2.5 GiB
        // gives 1, 1 and 0.5.
        const size_t n = length < kLargestText ? length : kLargestText;
        m_data.current->AppendChild(
            HtmlElement::ConstructText(m_data, data, static_cast<int>(n), true, false, false, false));
        m_data.visibleContent = true;
        data += n;
        length -= n;
    }
    if (!moreData)
        EndHtml();
    return 0;
}

void LogicalDocument::EndHtml()
{
    m_data.current = nullptr;
    m_finished = true;
    // A stopped load says so under the last content of its BODY.
    if (m_stopped && m_root) {
        // The heading is added only if BODY is the root's last child, so a document ending in
        // another element gets none.
        HtmlElement* last = m_root->LastChildElement();
        if (last && last->Type() == HE_BODY)
            AppendStoppedHeading(last);
    }
    // Comes last because it closes the pool, and the heading has to be built before that.
    EndLoading();
}

// Creates the Expat parser once enough of the start has arrived, then passes it each piece; the
// handlers below build the tree from its calls. The URL is needed only for the call that creates
// the parser.
size_t LogicalDocument::LoadXml(const Url& url, const char* data, size_t length, bool moreData)
{
    if (!data)
        length = 0;
    if (!m_parser) {
        // Blanks before the document are skipped across pieces, and its first bytes are held
        // until the XML declaration can be read whole.
        size_t skip = 0;
        // Expat accepts an XML declaration only at the very start of its input, so leading blanks
        // would turn a readable document into an error.
        if (m_xmlStart.empty()) {
            while (skip < length && IsAsciiSpace(static_cast<unsigned char>(data[skip])))
                ++skip;
        }
        m_xmlStart.append(data + skip, length - skip);
        // A start shorter than five bytes is compared over its own length: "<?x" may still become
        // a declaration, while "<wm" cannot and is parsed at once.
        const bool mayBeDeclaration = m_xmlStart.size() < 5
            ? std::memcmp(m_xmlStart.data(), "<?xml", m_xmlStart.size()) == 0
            : std::memcmp(m_xmlStart.data(), "<?xml", 5) == 0;
        if (moreData &&
            (m_xmlStart.empty() ||
             (mayBeDeclaration && m_xmlStart.find('>') == std::string::npos && m_xmlStart.size() < kDeclarationWait)))
            return 0;

        UrlRecord* record = url.GetRep();
        const int kind = record->GetContentType();
        m_data.xml = true;
        m_wml = kind == kWml;
        m_tlf = kind == kTlf;
        m_data.wml = m_wml;
        m_data.tlf = m_tlf;
        // This has to come first, so that HTML gets the index 0 that XmlStartElement tests for.
        m_data.GetNamespaceIndex(kHtmlNamespace, std::strlen(kHtmlNamespace), true);
        // The response's charset wins over the recorded one, and that over the declaration. If all
        // are empty, WML falls back to iso-8859-1, and for other kinds Expat gets null and detects
        // the encoding itself.
        const char* recorded = record->GetCharset();
        if (!m_responseCharset.empty())
            m_encoding = m_responseCharset;
        else if (recorded && *recorded)
            m_encoding = recorded;
        else
            m_encoding = GetXmlDeclEncoding(m_xmlStart.data(), m_xmlStart.size());
        if (m_encoding.empty() && m_wml)
            m_encoding = "iso-8859-1";
        XML_Parser parser = XML_ParserCreate(m_encoding.empty() ? nullptr : m_encoding.c_str());
        if (!parser) {
            // The tree is still set up below without a parser, so that EndXml has a root to put
            // the heading under.
            m_xmlError = true;
            m_xmlErrorCode = XML_ERROR_NO_MEMORY;
        } else {
            m_parser = parser;
            XML_SetUserData(parser, this);
            XML_SetElementHandler(parser, XmlStartElementHandler, XmlEndElementHandler);
            XML_SetCharacterDataHandler(parser, XmlCharacterDataHandler);
            XML_SetProcessingInstructionHandler(parser, XmlProcessingInstructionHandler);
        }
        SetAddress(url);
        m_root = HtmlElement::ConstructRoot(m_data);
        m_data.current = m_root;
        // From here the held bytes, which include this call's piece, replace the caller's data.
        data = m_xmlStart.data();
        length = m_xmlStart.size();
        if (!m_parser) {
            EndXml();
            return 0;
        }
    }
    // Expat's last argument marks the final piece, hence the inverted flag.
    if (XML_Parse(Parser(m_parser), data, static_cast<int>(length), moreData ? 0 : 1) == XML_STATUS_ERROR) {
        // Code and position are read now because EndXml frees the parser.
        m_xmlError = true;
        m_xmlErrorCode = static_cast<int>(XML_GetErrorCode(Parser(m_parser)));
        m_xmlErrorLine = XML_GetCurrentLineNumber(Parser(m_parser));
        m_xmlErrorColumn = XML_GetCurrentColumnNumber(Parser(m_parser));
    }
    // Cleared only after parsing, since data may point into it.
    m_xmlStart.clear();
    m_xmlStart.shrink_to_fit();
    if (m_xmlError || !moreData)
        EndXml();
    return 0;
}

// Collected text is flushed first, while there is still an open element to receive it. A parse
// error and a stopped load both end in the same heading under the root.
void LogicalDocument::EndXml()
{
    FlushXmlText();
    if (m_parser) {
        XML_ParserFree(Parser(m_parser));
        m_parser = nullptr;
    }
    m_encoding.clear();
    m_data.current = nullptr;
    if (m_root && (m_xmlError || m_stopped))
        AppendStoppedHeading(m_root);
    EndLoading();
}

void LogicalDocument::AppendStoppedHeading(HtmlElement* parent)
{
    parent->AppendChild(HtmlElement::ConstructFromToken(m_data, HE_HR, nullptr, false));
    HtmlElement* heading = HtmlElement::ConstructFromToken(m_data, HE_H2, nullptr, false);
    const std::string text = QCoreApplication::translate("doc", "  Transmission stopped!").toLatin1().toStdString();
    heading->AppendChild(
        HtmlElement::ConstructText(m_data, text.data(), static_cast<int>(text.size()), true, false, false, false));
    parent->AppendChild(heading);
}

// May run more than once, for example when a final call arrives after the document is finished.
// The guarded part happens only the first time, as m_finished keeps LoadData from starting a load
// again.
void LogicalDocument::EndLoading()
{
    m_finished = true;
    m_data.current = nullptr;
    if (m_loadingStarted) {
        m_loadingStarted = false;
        if (m_loadingRecord)
            m_loadingRecord->DecUsed(1, false);
        m_loadingRecord = nullptr;
        m_pool.Close();
    }
}

// Expat may report one run of text in several calls. The pieces are gathered in m_xmlText and
// become one text element when a tag, an instruction or the end follows. Text of blanks alone does
// not count as visible content.
void LogicalDocument::FlushXmlText()
{
    if (m_xmlText.empty())
        return;
    if (m_data.current) {
        HtmlElement* text = HtmlElement::ConstructText(m_data, m_xmlText.data(), static_cast<int>(m_xmlText.size()),
                                                       true, false, true, false);
        m_data.current->AppendChild(text);
        if (!text->IsWhitespaceText())
            m_data.visibleContent = true;
    }
    m_xmlText.clear();
}

void LogicalDocument::XmlStartElementHandler(void* user, const char* name, const char** attributes)
{
    auto* document = static_cast<LogicalDocument*>(user);
    if (!document->m_data.current)
        return;
    document->FlushXmlText();
    // Once one element is skipped, those inside it are counted too, so end tags pair up: two
    // nested skipped elements raise the count to 2, and their end tags bring it back to 0 before a
    // real element is closed.
    if (document->m_skippedDepth > 0 || document->m_data.xmlDepth >= HtmlElement::kMaxOpenElements) {
        ++document->m_skippedDepth;  // too deep: its text goes to the innermost element
        return;
    }
    document->XmlStartElement(name, attributes);
}

void LogicalDocument::XmlEndElementHandler(void* user, const char*)
{
    auto* document = static_cast<LogicalDocument*>(user);
    if (!document->m_data.current)
        return;
    document->FlushXmlText();
    if (document->m_skippedDepth > 0) {
        --document->m_skippedDepth;
        return;
    }
    HtmlElement* parent = document->m_data.current->ParentElement();
    // The root has no parent and stays current.
    if (parent)
        document->m_data.current = parent;
    // Reached only for elements that were built; skipped ones never pushed bindings.
    document->m_data.PopNsBindings();
}

void LogicalDocument::XmlCharacterDataHandler(void* user, const char* text, int length)
{
    auto* document = static_cast<LogicalDocument*>(user);
    if (!document->m_data.current || length <= 0)
        return;
    document->m_xmlText.append(text, static_cast<size_t>(length));
}

// Turns an xml-stylesheet instruction into a LINK element at the current place in the tree. Other
// instructions, and data over 999 bytes, only flush the collected text.
void LogicalDocument::XmlProcessingInstructionHandler(void* user, const char* target, const char* data)
{
    auto* document = static_cast<LogicalDocument*>(user);
    LogicalDocumentData& d = document->m_data;
    if (!d.current)
        return;
    document->FlushXmlText();
    if (!target || std::strcmp(target, "xml-stylesheet") != 0 || !data)
        return;
    const size_t length = std::strlen(data);
    if (length > kMaxPiData)
        return;
    // The added ">" gives the attribute scanner the tag end that instruction data lacks.
    std::string text = Latin1(data, length) + ">";
    TokenAttribute attributes[10];
    int count = 0;
    const char* position = text.data();
    const char* end = text.data() + text.size();
    while (count < 9) {
        TokenAttribute& entry = attributes[count];
        const int more = GetNextAttribute(position, end, entry, true);
        // An entry with code 0 would end the list early, so its slot is reused for the next
        // attribute. Nine attributes at most leave the tenth slot for the terminator.
        if (more && entry.code != 0)
            ++count;
        if (!more)
            break;
    }
    attributes[count].code = 0;
    HtmlElement* link = HtmlElement::ConstructFromToken(d, HE_LINK, attributes, false);
    d.current->AppendChild(link);
    // A LINK without href stays in the tree but has no sheet to load.
    if (link->GetUrlAttr(ATTR_HREF))
        d.AddLinkStyleSheet(link);
}

// Builds one element from Expat's name and attribute pairs: it resolves the namespace, chooses a
// tag code, translates the attributes into a token list and makes the new element current, so that
// what follows lands inside it.
void LogicalDocument::XmlStartElement(const char* name, const char** pairs)
{
    LogicalDocumentData& d = m_data;
    ++d.xmlDepth;
    const size_t nameLength = std::strlen(name);
    const char* colon = static_cast<const char*>(std::memchr(name, ':', nameLength));
    // For "svg:rect" the prefix length is 3 and the local name "rect"; without a colon the length
    // is 0 and the local name is the whole name.
    const size_t prefixLength = colon ? static_cast<size_t>(colon - name) : 0;
    const char* local = colon ? colon + 1 : name;

    // Texts the attribute list points at (converted values), kept alive while it is built.
    std::vector<std::string> texts;
    // List entries point into these strings, and growing the vector would move them. At most 99
    // are added, below the 101 reserved.
    texts.reserve(kMaxXmlEntries + 2);
    TokenAttribute list[kMaxXmlEntries + 1];
    int type = HE_ANY;
    // Namespace declarations sit among the element's own attributes, after its name has been
    // resolved. For <a:b xmlns:a="u"> the first pass may not know "a" and pushes the binding; the
    // second finds it and fills the list again.
    for (int pass = 0; pass < 2; ++pass) {
        const bool firstPass = pass == 0;
        texts.clear();
        type = HE_ANY;
        int ns = -1;
        if (colon) {
            ns = d.FindNsPrefix(name, prefixLength);
            // An undeclared prefix "html" or "HTML" is still taken as HTML; mixed case is not.
            if (ns < 0 && prefixLength == 4 && (std::memcmp(name, "html", 4) == 0 || std::memcmp(name, "HTML", 4) == 0))
                ns = 0;
        } else {
            ns = d.FindNsPrefix("", 0);
        }
        bool htmlCodes = false;
        if (ns == 0) {
            type = GetTagCode(local, static_cast<int>(std::strlen(local)));
            htmlCodes = type != HE_ANY;
        } else if (ns < 0 && m_wml) {
            // WML elements without a namespace are recognised only if they are one of these form
            // elements; the rest stay generic.
            const int t = GetTagCode(local, static_cast<int>(std::strlen(local)));
            if (t == HE_INPUT || t == HE_SELECT || t == HE_OPTION || t == HE_OPTGROUP) {
                type = t;
                htmlCodes = true;
            }
        }
        int count = 0;
        auto add = [&](int code, const char* attrName, size_t attrNameLength, const std::string& value) {
            // Entries beyond the limit are dropped silently, which leaves the last slot for the
            // terminator.
            if (count >= kMaxXmlEntries)
                return;
            texts.push_back(value);
            TokenAttribute& entry = list[count++];
            entry.code = code;
            entry.name = attrName;
            entry.nameLength = static_cast<int32_t>(attrNameLength);
            entry.value = texts.back().data();
            entry.valueLength = static_cast<int32_t>(texts.back().size());
        };
        // With an unbound prefix the full name is kept, so "svg:rect" is not reduced to "rect".
        if (ns >= 0)
            add(ATTR_XML_NAME, "", 0, Latin1(local, std::strlen(local)));
        else
            add(ATTR_XML_NAME, "", 0, Latin1(name, nameLength));
        if (ns >= 0)
            add(ATTR_XML_NAMESPACE, "", 0, std::to_string(ns));
        bool rebuild = false;
        for (const char** p = pairs; p && p[0] && p[1]; p += 2) {
            const char* attrName = p[0];
            const char* value = p[1];
            const size_t attrNameLength = std::strlen(attrName);
            const size_t valueLength = std::strlen(value);
            int code = ATTR_UNKNOWN;
            if (htmlCodes) {
                code = GetAttrCode(attrName, static_cast<int>(attrNameLength));
            } else if (attrNameLength == 5 && AsciiEqualNoCase(attrName, "class", 5)) {
                code = ATTR_CLASS;
            } else if (attrNameLength == 2 && AsciiEqualNoCase(attrName, "id", 2)) {
                code = ATTR_ID;
            } else if (attrNameLength == 5 && AsciiEqualNoCase(attrName, "style", 5)) {
                code = ATTR_STYLE;
            }
            // Bindings are pushed in the first pass only, or the second would push them twice. The
            // declaration is still added below as an ordinary attribute.
            if (code == ATTR_UNKNOWN && firstPass && StartsWithNoCase(attrName, attrNameLength, "xmlns")) {
                const bool isDefault = attrNameLength == 5;
                if (isDefault || attrName[5] == ':') {
                    const char* prefix = isDefault ? "" : attrName + 6;
                    // "xmlns:svg" has 9 characters, which leaves a prefix of 3 after the first 6.
                    const size_t length = isDefault ? 0 : attrNameLength - 6;
                    const int index = d.GetNamespaceIndex(value, valueLength, true);
                    d.PushNsBinding(prefix, length, index);
                    // An element declaring its own prefix (or the default namespace for an
                    // element without prefix) is built with the declaration in force.
                    if ((isDefault && !colon) ||
                        (colon && length == prefixLength && std::memcmp(prefix, name, length) == 0))
                        rebuild = true;
                }
            }
            if (code == ATTR_UNKNOWN || code == ATTR_NONE) {
                // Name, NUL, value: the element store converts the value from UTF-8.
                add(ATTR_XML_ATTRIBUTE, attrName, attrNameLength, std::string(value, valueLength));
            } else {
                add(code, attrName, attrNameLength, Latin1(value, valueLength));
            }
        }
        list[count].code = 0;
        if (!rebuild || !firstPass)
            break;
    }
    HtmlElement* element = HtmlElement::ConstructFromToken(d, type, list, false);
    d.current->AppendChild(element);
    element->RegisterXmlElement(d);
    d.current = element;
}

namespace {

// Its own count is 1; every empty handle adds one.
LogicalDocument* g_emptyDocument = nullptr;

}  // namespace

LogicalDocument* LogicalDocumentRef::EmptyDocument()
{
    if (!g_emptyDocument)
        CreateEmpty();
    return g_emptyDocument;
}

void LogicalDocumentRef::CreateEmpty()
{
    if (!g_emptyDocument)
        g_emptyDocument = new LogicalDocument;
}

// A count above 1 means that empty handles still point at the shared document, so it is left
// alone.
void LogicalDocumentRef::FreeEmpty()
{
    if (g_emptyDocument && g_emptyDocument->RefCount() <= 1) {
        delete g_emptyDocument;
        g_emptyDocument = nullptr;
    }
}

// A new document's initial count belongs to this handle; the shared one needs a count added,
// because its own must outlast the handles.
LogicalDocumentRef::LogicalDocumentRef(bool empty) : m_document(empty ? EmptyDocument() : new LogicalDocument)
{
    if (empty)
        m_document->AddRef();
}

LogicalDocumentRef::LogicalDocumentRef(const LogicalDocumentRef& other) : m_document(other.m_document)
{
    m_document->AddRef();
}

LogicalDocumentRef& LogicalDocumentRef::operator=(const LogicalDocumentRef& other)
{
    if (other.m_document == m_document)
        return *this;
    // The new document is counted before the old one is released. Release returning true lets the
    // handle delete it, except for the shared empty document, which only FreeEmpty deletes.
    other.m_document->AddRef();
    if (m_document->Release() && m_document != g_emptyDocument)
        delete m_document;
    m_document = other.m_document;
    return *this;
}

LogicalDocumentRef::~LogicalDocumentRef()
{
    if (m_document->Release() && m_document != g_emptyDocument)
        delete m_document;
}

// Tests identity, not content: a handle with its own document is not empty even before any data is
// loaded.
bool LogicalDocumentRef::IsEmpty() const
{
    return m_document == g_emptyDocument;
}
