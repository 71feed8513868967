// url/registry/UrlAnchor.h
// One fragment of an address: its name, the Urls holding it and when it was last visited.
#pragma once

#include <cstdint>
#include <ctime>

class RecordField;

class UrlAnchor {
public:
    // A copy of the name; a null name becomes the empty text.
    explicit UrlAnchor(const char* name);
    // A fragment read from a visited-fragment record of the record files (its children
    // parsed): the name and the visited time.
    explicit UrlAnchor(RecordField& field);
    ~UrlAnchor();
    UrlAnchor(const UrlAnchor&) = delete;
    UrlAnchor& operator=(const UrlAnchor&) = delete;

    // The shared anchor of Urls without a fragment (it has no name); made on first use.
    static UrlAnchor* Empty();
    static bool IsEmpty(const UrlAnchor* anchor) { return anchor == s_empty; }
    // Deletes the shared empty anchor when no Url holds it (at shutdown).
    static void FreeEmpty();

    // Null only for the shared empty anchor.
    const char* Name() const { return m_name; }

    int RefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    // Lowers the count and returns it.
    int DropRef() { return --m_refCount; }

    // Visited now, or not at all.
    void SetVisited(bool visited);
    void SetVisitedTime(time_t time) { m_visited = time; }
    time_t VisitedTime() const { return m_visited; }
    // Visited within the link expiry; an older time is cleared.
    bool IsVisited();
    // Appends a visited-fragment record (name and visited time) to the parent.
    bool WriteRecord(RecordField& parent) const;

private:
    UrlAnchor() = default;  // the shared empty anchor

    char* m_name = nullptr;
    int32_t m_refCount = 0;
    time_t m_visited = 0;

    static UrlAnchor* s_empty;
};
