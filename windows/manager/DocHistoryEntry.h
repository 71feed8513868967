// windows/manager/DocHistoryEntry.h
// One entry of a view's history: the address shown, the document that shows it, its number and title.
#pragma once

#include "core/containers/ListElement.h"
#include "url/registry/Url.h"

#include <string>

class Document;

// Listed by its manager in increasing numbers. Several entries may hold one document (a
// jump to a fragment of the shown document); exactly one of them owns it.
class DocHistoryEntry : public ListElement {
public:
    DocHistoryEntry(const Url& url, Document* document, int number, bool owns, const char* title);
    // Deletes an owned document; a shared one only forgets this entry's number.
    ~DocHistoryEntry() override;

    const Url& GetUrl() const { return m_url; }
    void SetUrl(const Url& url) { m_url = url; }
    Document* GetDocument() const { return m_document; }
    // Gives the entry another document. An owned document passes to the first later entry
    // that holds it (which becomes its owner), or is deleted when none does. The entry owns
    // the new document.
    void SetDocument(Document* document);
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    bool OwnsDocument() const { return m_owns; }
    void SetOwnsDocument(bool owns) { m_owns = owns; }
    // The title, or null when none was kept.
    const char* GetTitle() const { return m_hasTitle ? m_title.c_str() : nullptr; }
    void SetTitle(const char* title);

    DocHistoryEntry* Next() const { return static_cast<DocHistoryEntry*>(NextElement()); }
    DocHistoryEntry* Prev() const { return static_cast<DocHistoryEntry*>(PrevElement()); }

private:
    Url m_url;
    Document* m_document;
    int m_number;
    bool m_owns;
    bool m_hasTitle = false;
    std::string m_title;
};
