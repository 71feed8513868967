// comm/http/HttpHeaderList.cpp
// The fields of one HTTP header block, looked up by name; table names are found by pointer.
#include "comm/http/HttpHeaderList.h"

#include <QByteArrayAlgorithms>

#include <cstring>

// Splits a header block into entries and finds them through a sorted keyword table. Parse keeps
// one text buffer that the entries point into, and swaps each name the table knows for the table's
// own string, so Find can compare pointers before it compares text. SetKeywordTable does the same
// swap for entries listed earlier. This array is indexed by HttpHeaderName and searched by
// halving, so a new name must go into both at the same place and keep the order.
const char* const HttpHeaderNames[HTTP_HEADER_NAME_COUNT] = {
    "Age",
    "Authentication-Info",
    "Cache-Control",
    "Connection",
    "Content-Disposition",
    "Content-Encoding",
    "Content-Language",
    "Content-Length",
    "Content-Location",
    "Content-MD5",
    "Content-Range",
    "Content-Type",
    "Date",
    "ETag",
    "Expires",
    "Keep-Alive",
    "Last-Modified",
    "Location",
    "Pragma",
    "Proxy-Authenticate",
    "Proxy-Authentication-Info",
    "Refresh",
    "Retry-After",
    "Server",
    "Set-Cookie",
    "Set-Cookie2",
    "Trailer",
    "Transfer-Encoding",
    "Via",
    "Warning",
    "WWW-Authenticate",
};

HttpHeaderList::~HttpHeaderList()
{
    Clear();
}

void HttpHeaderList::ReleaseText()
{
    if (!m_textNotOwned)
        delete[] m_text;
    m_text = nullptr;
    m_textNotOwned = false;
}

void HttpHeaderList::Clear()
{
    // The entries point into m_text, so they go before it is released.
    LinkedList::Clear();
    ReleaseText();
}

void HttpHeaderList::SetKeywordTable(const char* const* table, int count)
{
    m_table = table;
    m_count = count;
    if (!table || count <= 0)
        return;
    for (HttpHeader* h = FirstHeader(); h; h = h->Next())
        if (const char* name = h->Name() ? Lookup(h->Name()) : nullptr)
            h->SetName(name);
}

void HttpHeaderList::Parse(char* text, unsigned flags)
{
    Clear();
    if (!text)
        return;
    if (flags & (TakeText | BorrowText)) {
        m_text = text;
        // TakeText wins when both flags are set.
        m_textNotOwned = (flags & TakeText) == 0;
    } else {
        const size_t length = std::strlen(text);
        m_text = new char[length + 1];
        std::memcpy(m_text, text, length + 1);
    }
    char* p = m_text;
    while (p && *p) {
        auto* header = new HttpHeader;
        p = header->Parse(p);
        if (!p) {
            delete header;
            break;
        }
        if (const char* name = Lookup(header->Name()))
            header->SetName(name);
        header->AppendTo(this);
    }
}

void HttpHeaderList::ParseCopy(const char* text, size_t length)
{
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    Parse(copy, TakeText);
}

const char* HttpHeaderList::Lookup(const char* name) const
{
    if (!m_table || m_count <= 0 || !name)
        return nullptr;
    for (int i = 0; i < m_count; ++i)
        if (m_table[i] == name)
            return name;
    int low = 0;
    int high = m_count - 1;
    // Halving works only on a table sorted without case. "date" in the 31 response names is
    // compared at 15, 7, 11, 13 and then 12, where it matches.
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = qstricmp(m_table[middle], name);
        if (order == 0)
            return m_table[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

HttpHeader* HttpHeaderList::Find(const char* name, HttpHeader* after, int mode) const
{
    HttpHeader* start = after ? after->Next() : FirstHeader();
    // With a null name the search goes on for the name of `after`; if that gives no name either,
    // the next entry is returned whatever it is called.
    if (!name)
        name = after ? after->Name() : nullptr;
    if (!name || !*name)
        return start;
    const bool table = m_table && m_count > 0;
    if (table && mode == 1) {
        if (const char* known = Lookup(name))
            name = known;
        else
            mode = 2;
    }
    // In mode 0 the pointer pass covers all remaining entries first, so a later entry with the
    // same pointer beats an earlier one that matches only as text.
    if (table && mode != 2) {
        for (HttpHeader* h = start; h; h = h->Next())
            if (h->Name() == name)
                return h;
        if (mode == 1)
            return nullptr;
    }
    for (HttpHeader* h = start; h; h = h->Next())
        if (h->Name() && qstricmp(h->Name(), name) == 0)
            return h;
    return nullptr;
}

const char* HttpHeaderList::FindValue(const char* name) const
{
    const HttpHeader* header = Find(name, nullptr, 1);
    return header ? header->Value() : nullptr;
}
