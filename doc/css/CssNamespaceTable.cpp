// doc/css/CssNamespaceTable.cpp
// Prefix entries of an XML style sheet, searched from the newest.
#include "doc/css/CssNamespaceTable.h"

#include "core/containers/ListElement.h"
#include "doc/document/LogicalDocumentData.h"

#include <cstring>
#include <string>

namespace {

// Keeps prefix-to-index pairs in a list ordered by latest declaration. A binding takes two steps:
// Find with create puts the prefix's entry last and sets m_pending, then SetURI writes the
// namespace index into that last entry. With nothing pending, SetURI changes the default namespace
// instead. SelectPrefix looks a prefix up without changing the list.
class CssNamespace : public ListElement {
public:
    CssNamespace(const char* prefix, int length, int index) : prefix(prefix, static_cast<size_t>(length)), index(index)
    {
    }
    std::string prefix;
    int index;
};

}  // namespace

CssNamespaceTable::CssNamespaceTable()
{
    (new CssNamespace("html", 4, 0))->AppendTo(&m_entries);
    (new CssNamespace("HTML", 4, 0))->AppendTo(&m_entries);
}

CssNamespaceTable::~CssNamespaceTable()
{
    m_entries.Clear();
}

int CssNamespaceTable::Find(const char* prefix, int length, bool create)
{
    if (length < 0)
        length = 0;
    for (ListElement* e = m_entries.Last(); e; e = e->PrevElement()) {
        auto* ns = static_cast<CssNamespace*>(e);
        // The match is case-sensitive: "Html" matches neither built-in entry.
        if (ns->prefix.size() == static_cast<size_t>(length) &&
            std::memcmp(ns->prefix.data(), prefix, static_cast<size_t>(length)) == 0) {
            if (create) {
                // The old index stays in the entry until SetURI replaces it.
                e->Unlink();
                e->AppendTo(&m_entries);
                m_pending = true;
            }
            return ns->index;
        }
    }
    if (!create)
        return -3;
    (new CssNamespace(prefix, length, -3))->AppendTo(&m_entries);
    m_pending = true;
    return -3;
}

void CssNamespaceTable::SetURI(LogicalDocumentData* data, const char* text, int length)
{
    // Without document data the index is -1.
    const int index = data ? data->GetNamespaceIndex(text, static_cast<size_t>(length > 0 ? length : 0), true) : -1;
    if (m_pending && m_entries.Last())
        static_cast<CssNamespace*>(m_entries.Last())->index = index;
    else
        m_default = index;
    m_pending = false;
}

void CssNamespaceTable::SelectPrefix(const char* prefix, int length)
{
    // -2 marks an empty prefix, apart from -3 for an unknown one.
    if (length <= 0) {
        m_selected = -2;
        return;
    }
    m_selected = Find(prefix, length, false);
}
