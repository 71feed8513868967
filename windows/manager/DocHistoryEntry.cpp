// windows/manager/DocHistoryEntry.cpp
// One entry of a view's history: the address shown, the document that shows it, its number and title.
#include "windows/manager/DocHistoryEntry.h"

#include "windows/documents/Document.h"

DocHistoryEntry::DocHistoryEntry(const Url& url, Document* document, int number, bool owns, const char* title)
    : m_url(url),
      m_document(document),
      m_number(number),
      m_owns(owns)
{
    SetTitle(title);
}

DocHistoryEntry::~DocHistoryEntry()
{
    if (!m_document)
        return;
    if (m_owns)
        delete m_document;
    else
        m_document->ForgetHistoryNumber(m_number);
    m_document = nullptr;
}

void DocHistoryEntry::SetDocument(Document* document)
{
    if (m_document == document)
        return;
    if (m_owns && m_document) {
        DocHistoryEntry* heir = Next();
        while (heir && heir->m_document != m_document)
            heir = heir->Next();
        if (heir) {
            m_document->ForgetHistoryNumber(m_number);
            heir->m_owns = true;
        } else {
            delete m_document;
        }
    }
    m_document = document;
    // The entry owns what it is given: a new document held by nobody else would be lost.
    m_owns = document != nullptr;
}

void DocHistoryEntry::SetTitle(const char* title)
{
    if (!title) {
        m_hasTitle = false;
        m_title.clear();
        return;
    }
    if (m_hasTitle && m_title == title)
        return;
    m_hasTitle = true;
    m_title = title;
}
