// doc/tree/LogicalDocument.h
// The parse tree of one document with its memory, its parse data and the feed of its text.
#pragma once

#include "core/memory/MemoryPool.h"
#include "doc/tree/LogicalDocumentData.h"

#include <string>

class HtmlElement;
class Url;

class LogicalDocument {
public:
    LogicalDocument();
    ~LogicalDocument();
    LogicalDocument(const LogicalDocument&) = delete;
    LogicalDocument& operator=(const LogicalDocument&) = delete;

    LogicalDocumentData* GetData() { return &m_data; }
    const LogicalDocumentData* GetData() const { return &m_data; }
    HtmlElement* GetRoot() const { return m_root; }
    // The document's address, which is also its base until a BASE says otherwise.
    void SetAddress(const Url& url);

    // Feeds HTML text: parses what can be parsed and keeps the unused tail for the next
    // piece. moreData is false with the last piece.
    void FeedHtml(const char* text, size_t length, bool moreData);
    // Whether the whole document has been parsed.
    bool IsParsed() const { return m_data.IsParsed(m_root); }

private:
    MemoryPool m_pool;
    LogicalDocumentData m_data;
    HtmlElement* m_root = nullptr;
    std::string m_tail;
    bool m_finished = false;
};
