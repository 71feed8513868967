// windows/history/GlobalHistory.h
// The one list of the pages visited in any window, newest first, with its history file's writer and reader.
#pragma once

#include "url/pages/GlobalHistoryAccess.h"
#include "windows/seams/GlobalHistoryServices.h"

#include <ctime>
#include <list>
#include <string>

class StdioFile;

// Made by the program at start-up with "Max Global History Lines" as its size and installed as
// the windows' GlobalHistoryServices and the history page's GlobalHistoryAccess. A window adds
// the page whose title it sets; the program writes the list at exit and reads it back at start.
class GlobalHistory : public GlobalHistoryServices, public GlobalHistoryAccess {
public:
    // The longest line the reader takes (a longer one is damage).
    static constexpr int kMaxLine = 4096;

    struct Entry {
        // No title: an empty text was given.
        bool hasTitle = false;
        std::string title;
        std::string address;
        time_t time = 0;
    };

    // What a read found: the entries taken, and whether it stopped at damage.
    struct ReadResult {
        bool opened = false;
        int entries = 0;
        bool damaged = false;
    };

    // A maximum that is not positive keeps the history empty.
    explicit GlobalHistory(int maximum);
    ~GlobalHistory() override;

    // Nothing without an address or with a maximum of 0. An entry of the same address
    // (compared exactly) goes; when the list is full its oldest entry goes; the new entry
    // (title and address trimmed) is put first and is the cursor's entry.
    void Add(const char* address, const char* title, time_t when) override;

    // The cursor for the history page, newest first.
    const char* First() override;
    const char* Next() override;
    const char* GetTitle() const override;
    time_t GetTime() const override;

    // Writes every entry, oldest first, as three lines (title, address, time in seconds),
    // bytes below 32 written as blanks; false when a line could not be written.
    bool Write(StdioFile& file) const;
    // Reads a file of that format, adding its entries in file order. An incomplete entry, a
    // time that is no number or a line longer than kMaxLine ends the reading with damage;
    // the entries before it are kept.
    ReadResult Read(const char* path);
    void Clear();

    int Count() const { return static_cast<int>(m_entries.size()); }
    int Maximum() const { return m_maximum; }
    const std::list<Entry>& Entries() const { return m_entries; }

private:
    std::list<Entry> m_entries;
    std::list<Entry>::const_iterator m_cursor;
    int m_maximum;
};
