// doc/document/LogicalDocument.h
// The parse tree of one document with its memory, its parse data and the feed of its bytes.
#pragma once

#include "core/memory/MemoryPool.h"
#include "doc/document/LogicalDocumentData.h"

#include <cstdint>
#include <string>

class DocumentHost;
class HtmlElement;
class PendingData;
class Url;
class UrlRecord;

// Counted: LogicalDocumentRef handles share it, and the last one destroys it.
class LogicalDocument {
public:
    // Content kinds that LoadData feeds through the XML parser.
    enum ContentKind : int {
        kHtml = 0,
        kXml = 1,
        kWml = 2,
        kTlf = 4
    };

    // Steps of one slice of a running inline script between parse steps.
    static constexpr int kScriptSliceSteps = 10000;

    LogicalDocument();
    ~LogicalDocument();
    LogicalDocument(const LogicalDocument&) = delete;
    LogicalDocument& operator=(const LogicalDocument&) = delete;

    void AddRef() { ++m_refCount; }
    // Drops a reference; true when that was the last (the caller then deletes).
    bool Release() { return --m_refCount < 1; }
    int RefCount() const { return m_refCount; }

    LogicalDocumentData* GetData() { return &m_data; }
    const LogicalDocumentData* GetData() const { return &m_data; }
    HtmlElement* GetRoot() const { return m_root; }
    // The document that feeds the tree: its scripts, error boxes and inline loads. The host
    // outlives the tree or sets null before it goes.
    void SetHost(DocumentHost* host) { m_data.host = host; }
    DocumentHost* GetHost() const { return m_data.host; }
    // The document's address, which is also its base until a BASE says otherwise.
    void SetAddress(const Url& url);
    // The charset of the response, which names the XML encoding before the declaration does.
    void SetResponseCharset(const char* name) { m_responseCharset = name ? name : ""; }

    // Feeds HTML text: parses what can be parsed and keeps the unused tail for the next
    // piece. moreData is false with the last piece.
    void FeedHtml(const char* text, size_t length, bool moreData);
    // One chunk of a document of the URL's content kind (XML, WML or the program's own
    // kind go through the XML parser; the kind is taken from the first chunk's URL). Returns
    // the number of bytes at the end of the chunk that were not used (0: all used or kept):
    // the caller offers them again, first, with the next chunk. Between parse steps, running
    // inline scripts get a slice each, and text they wrote is parsed before new data.
    size_t LoadData(const Url& url, const char* data, size_t length, bool moreData, bool stopped);
    MemoryPool* GetPool() { return &m_pool; }

    bool IsParsed() const { return m_data.IsParsed(m_root); }
    // 2 for a frameset, 1 with visible content or when parsing ended, else 0.
    int GetParseState() const;
    // The text of the first child of the first TITLE, when that is text.
    const char* GetTitle() const;
    bool IsXml() const { return m_data.xml; }
    bool IsWml() const { return m_wml; }
    bool IsTlfKind() const { return m_tlf; }
    bool HasXmlError() const { return m_xmlError; }
    int XmlErrorCode() const { return m_xmlErrorCode; }
    unsigned long XmlErrorLine() const { return m_xmlErrorLine; }
    unsigned long XmlErrorColumn() const { return m_xmlErrorColumn; }
    bool IsLoading() const { return m_loadingStarted; }

    // The XML parser's callbacks (the document is the parser's user data).
    static void XmlStartElementHandler(void* user, const char* name, const char** attributes);
    static void XmlEndElementHandler(void* user, const char* name);
    static void XmlCharacterDataHandler(void* user, const char* text, int length);
    static void XmlProcessingInstructionHandler(void* user, const char* target, const char* data);

private:
    void XmlStartElement(const char* name, const char** attributes);
    void FlushXmlText();
    size_t LoadXml(const Url& url, const char* data, size_t length, bool moreData);
    void EndXml();
    size_t LoadPlainText(const Url& url, const char* data, size_t length, bool moreData);
    size_t LoadHtml(const char* data, size_t length, bool moreData);
    // The newest running script's slice; an ended script leaves the running list.
    void RunScriptSlice();
    // Parses text from the root, resuming at the open element; the position reached.
    const char* ParseFromRoot(const char* begin, const char* end, bool moreData);
    // Parses the first chunk of script-written text (more when more text follows it); the
    // bytes parsed, which are dropped from the buffer.
    size_t ParsePendingChunk(PendingData& pending, bool moreData);
    size_t ParsePendingText(PendingData& pending, const char* data, size_t length, bool moreData);
    bool ScriptsHoldParsing() const;
    // Parsing is complete: the stopped heading for a stopped load, then loading ends.
    void EndHtml();
    void EndLoading();
    void AppendStoppedHeading(HtmlElement* parent);

    MemoryPool m_pool;
    LogicalDocumentData m_data;
    HtmlElement* m_root = nullptr;
    int m_refCount = 1;
    bool m_loadingStarted = false;
    bool m_stopped = false;
    bool m_wml = false;
    bool m_tlf = false;
    void* m_parser = nullptr;  // the expat parser while XML is read
    std::string m_encoding;
    std::string m_responseCharset;
    bool m_xmlError = false;
    int m_xmlErrorCode = 0;
    unsigned long m_xmlErrorLine = 0;
    unsigned long m_xmlErrorColumn = 0;
    std::string m_xmlText;   // character data not yet made into a text element
    std::string m_xmlStart;  // the first bytes, held until the declaration can be read
    int m_skippedDepth = 0;  // open elements beyond the depth limit
    UrlRecord* m_loadingRecord = nullptr;
    std::string m_tail;
    bool m_finished = false;
    int m_kind = -1;  // the content kind chosen on the first chunk
};

// A counted handle of a LogicalDocument; empty handles share one program-wide empty document.
class LogicalDocumentRef {
public:
    // empty: the shared empty document; otherwise a new document.
    explicit LogicalDocumentRef(bool empty);
    LogicalDocumentRef(const LogicalDocumentRef& other);
    LogicalDocumentRef& operator=(const LogicalDocumentRef& other);
    ~LogicalDocumentRef();

    LogicalDocument* Get() const { return m_document; }
    LogicalDocument* operator->() const { return m_document; }
    bool IsEmpty() const;
    LogicalDocumentRef Copy() const { return *this; }
    LogicalDocumentRef& Assign(const LogicalDocumentRef& other) { return *this = other; }

    // The shared empty document: made by CreateEmpty (the program's start-up) or by the first
    // empty handle (tools, tests); FreeEmpty deletes it when no handle holds it (at shutdown).
    static void CreateEmpty();
    static void FreeEmpty();

private:
    static LogicalDocument* EmptyDocument();
    LogicalDocument* m_document;
};
