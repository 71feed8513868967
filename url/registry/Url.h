// url/registry/Url.h
// The value handle of an address: a shared URL record and one of its fragments, both counted.
#pragma once

#include <cstddef>
#include <cstdint>

class MessageHandler;
class UrlAnchor;
class UrlRecord;

// Passed and returned by value. Copies share the record and the fragment and count them;
// the empty Url names the shared empty record.
class Url {
public:
    Url();
    // The record (null: the empty record) with the fragment of that name (none: no fragment).
    explicit Url(UrlRecord* record, const char* anchorName = nullptr);
    // The other Url's record with the fragment of that name.
    Url(const Url& other, const char* anchorName);
    // A new record made from the text outside every registry table (resolved first when
    // resolve is set); this Url holds its only reference.
    Url(const char* name, const char* anchorName, bool resolve);
    Url(const Url& other);
    Url& operator=(const Url& other);
    ~Url();

    // Raises both counts (for a value copied by other means).
    void AddRef();
    // Drops both references without ending the value (before its storage is reused).
    void Release();

    UrlRecord* GetRep() const { return m_rep; }
    UrlAnchor* GetAnchor() const { return m_rel; }
    // The fragment name, or null.
    const char* GetAnchorName() const;
    bool IsEmpty() const;
    // The fragment's visited state, or the record's without a fragment.
    bool IsVisited() const;

    // Forwarding to the record.
    const char* Name(int mode) const;
    const char* GetNameWithAnchor(int mode) const;
    char* GetSuggestedFileName(bool follow) const;
    const char* GetFilePathName(bool follow) const;
    const char* GetMimeType() const;
    MessageHandler* GetLoadHandlerCount() const;
    uint64_t DataPresent() const;
    uint32_t GetContentLength() const;
    // Formats into the caller's buffer and writes the result into the record's data, making
    // its load state first (UrlLoadState::WriteFormatted). Nothing for the empty Url.
    [[gnu::format(printf, 4, 5)]] void WriteFormatted(char* buffer, size_t size, const char* format, ...) const;

    bool operator==(const Url& other) const { return m_rep == other.m_rep && m_rel == other.m_rel; }

private:
    void ReleaseAnchor();
    static void DropRecord(UrlRecord* record);

    UrlRecord* m_rep;
    UrlAnchor* m_rel;
};
