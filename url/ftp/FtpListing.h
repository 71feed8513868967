// url/ftp/FtpListing.h
// The lines of an FTP directory listing collected as they arrive and parsed into directory entries.
#pragma once

#include "url/ftp/DirectoryEntry.h"

#include <cstddef>
#include <ctime>
#include <vector>

// Text comes in pieces of any size; only complete lines (ended by a line feed) are parsed,
// so the last line of a listing that has no line feed gives no entry. At most kMaxEntries
// entries are kept: once they are full, and for a line longer than the text buffer, the
// text is read and dropped, so that the transfer can still run to its end.
class FtpListing {
public:
    static constexpr size_t kMaxEntries = 2046;
    static constexpr size_t kMaxName = 4000;

    // The capacity of the text buffer (at least 2 bytes); now is the clock that dates
    // entries without a year.
    explicit FtpListing(size_t capacity, time_t now = 0);

    // Room for new text, at least one byte; tell Added how much was put there.
    char* Space(size_t* room);
    void Added(size_t length);
    // Space and Added in one.
    void Take(const char* data, size_t length);

    std::vector<DirectoryEntry>& Entries() { return m_entries; }
    bool Full() const { return m_entries.size() >= kMaxEntries; }
    // Lines dropped because the entries were full or the line was longer than the buffer.
    size_t DroppedLines() const { return m_dropped; }
    void SetClock(time_t now) { m_now = now; }

    // Parses one listing line (no NUL needed after it) into the entry; false when the line
    // is none of the known forms, names "..", or has an unknown month. form gets the number
    // of the form that matched (1-12).
    static bool ParseListing(const char* line, size_t length, DirectoryEntry* entry, time_t now, int* form = nullptr);

private:
    void ParseBufferedLines();

    std::vector<char> m_text;
    size_t m_held = 0;
    bool m_skipping = false;  // inside a line that is dropped, up to its line feed
    size_t m_dropped = 0;
    time_t m_now;
    std::vector<DirectoryEntry> m_entries;
};
