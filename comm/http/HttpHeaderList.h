// comm/http/HttpHeaderList.h
// The fields of one HTTP header block, looked up by name; table names are found by pointer.
#pragma once

#include "comm/http/HttpHeader.h"
#include "core/containers/LinkedList.h"

#include <cstddef>

// Indices into HttpHeaderNames.
enum HttpHeaderName : int {
    HTTP_AGE,
    HTTP_AUTHENTICATION_INFO,
    HTTP_CACHE_CONTROL,
    HTTP_CONNECTION,
    HTTP_CONTENT_DISPOSITION,
    HTTP_CONTENT_ENCODING,
    HTTP_CONTENT_LANGUAGE,
    HTTP_CONTENT_LENGTH,
    HTTP_CONTENT_LOCATION,
    HTTP_CONTENT_MD5,
    HTTP_CONTENT_RANGE,
    HTTP_CONTENT_TYPE,
    HTTP_DATE,
    HTTP_ETAG,
    HTTP_EXPIRES,
    HTTP_KEEP_ALIVE,
    HTTP_LAST_MODIFIED,
    HTTP_LOCATION,
    HTTP_PRAGMA,
    HTTP_PROXY_AUTHENTICATE,
    HTTP_PROXY_AUTHENTICATION_INFO,
    HTTP_REFRESH,
    HTTP_RETRY_AFTER,
    HTTP_SERVER,
    HTTP_SET_COOKIE,
    HTTP_SET_COOKIE2,
    HTTP_TRAILER,
    HTTP_TRANSFER_ENCODING,
    HTTP_VIA,
    HTTP_WARNING,
    HTTP_WWW_AUTHENTICATE,
    HTTP_HEADER_NAME_COUNT
};

// The keyword table of response fields, sorted without regard to case. The same string
// objects are the header names everywhere in the HTTP code.
extern const char* const HttpHeaderNames[HTTP_HEADER_NAME_COUNT];

class HttpHeaderList : public LinkedList {
public:
    // Parse flags: 0 copies the text.
    enum : unsigned {
        TakeText = 0x1,    // use the text (new char[]) in place and free it when cleared
        BorrowText = 0x2,  // use the text in place and never free it
    };

    HttpHeaderList() = default;
    ~HttpHeaderList() override;

    // Stores the table; names of entries already listed that it knows become its strings.
    void SetKeywordTable(const char* const* table, int count);
    // Clears the list and parses a header block (NUL-terminated). A last field without a
    // line break after it is dropped.
    void Parse(char* text, unsigned flags);
    // The same for bytes that are copied first; they end at `length`.
    void ParseCopy(const char* text, size_t length);

    // The table's string for `name` (found by pointer first, then without case), or null.
    const char* Lookup(const char* name) const;
    // The next entry with that name after `after` (from the first when null). Mode 1 asks
    // for the table's string only; with a table and a mode other than 2 the same pointer
    // wins; otherwise names compare without case.
    HttpHeader* Find(const char* name, HttpHeader* after = nullptr, int mode = 0) const;
    // The value of the first entry of that name, or null.
    const char* FindValue(const char* name) const;

    // Deletes every entry and frees the text unless it is borrowed.
    void Clear();

    HttpHeader* FirstHeader() const { return static_cast<HttpHeader*>(First()); }
    const char* const* KeywordTable() const { return m_table; }
    int KeywordCount() const { return m_count; }

private:
    void ReleaseText();

    const char* const* m_table = nullptr;
    int m_count = 0;
    char* m_text = nullptr;
    bool m_textNotOwned = false;
};
