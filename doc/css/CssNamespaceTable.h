// doc/css/CssNamespaceTable.h
// The namespace prefixes an XML style sheet declares, with the one selected for the next step.
#pragma once

#include "core/containers/LinkedList.h"

#include <cstddef>

struct LogicalDocumentData;

class CssNamespaceTable {
public:
    // "html" and "HTML" are bound to namespace 0.
    CssNamespaceTable();
    ~CssNamespaceTable();
    CssNamespaceTable(const CssNamespaceTable&) = delete;
    CssNamespaceTable& operator=(const CssNamespaceTable&) = delete;

    // The prefix's namespace index, -3 when unknown; with create an unknown prefix is added
    // (a known one moves to the end) and becomes the pending prefix.
    int Find(const char* prefix, int length, bool create);
    int FindOrCreate(const char* prefix, int length) { return Find(prefix, length, true); }
    // Binds the pending prefix (else the default namespace) to the namespace of the text.
    void SetURI(LogicalDocumentData* data, const char* text, int length);
    void SelectPrefix(const char* prefix, int length);
    void SelectAny() { m_selected = -1; }
    int Selected() const { return m_selected; }
    int Default() const { return m_default; }

private:
    LinkedList m_entries;
    bool m_pending = false;
    int m_selected = -1;
    int m_default = -1;
};
