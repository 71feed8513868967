// doc/tree/LogicalDocument.cpp
// Holding and feeding one document's parse tree.
#include "doc/tree/LogicalDocument.h"

#include "doc/tree/HtmlElement.h"
#include "url/Url.h"

// Holds one document's pool, parse data and tree, and drives the parser piece by piece, carrying
// unparsed text over in m_tail.
LogicalDocument::LogicalDocument() : m_pool(MemoryPool::DocumentMemory), m_data(&m_pool)
{
}

LogicalDocument::~LogicalDocument()
{
    // Runs before the members are destroyed, so the pool and parse data still exist here.
    if (m_root)
        m_root->ReleaseTree();
}

void LogicalDocument::SetAddress(const Url& url)
{
    m_data.SetDocumentURL(url);
    m_data.SetBaseURL(url);
}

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
    // Only a stop with more text to come keeps the element at which the next piece resumes.
    if (result != HtmlElement::kStopped || !moreData) {
        m_data.current = nullptr;
        m_finished = !moreData;
    }
    // The parser has moved position past the text it used.
    m_tail.erase(0, static_cast<size_t>(position - begin));
}
