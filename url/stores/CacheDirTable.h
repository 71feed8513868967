// url/stores/CacheDirTable.h
// The files of the cache directory found by a scan, filed by name, until something claims them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// One file of the cache directory: its name, full path and size (the scan leaves it 0).
struct CacheDirEntry {
    std::string name;
    std::string path;
    uint32_t size = 0;
};

// Names compare exactly: file names on Linux are case-sensitive, and a case-blind match
// could claim one file for an entry that names another.
class CacheDirTable {
public:
    CacheDirTable() = default;
    CacheDirTable(const CacheDirTable&) = delete;
    CacheDirTable& operator=(const CacheDirTable&) = delete;

    // The entry of the name, or null; when absent and add is set, a new one is filed.
    CacheDirEntry* Find(const char* name, const char* path = nullptr, bool add = false);
    bool Has(const char* name) const { return name && m_entries.count(name) != 0; }
    void Add(const char* name, const char* path);
    // Takes the entry of the name out (its file is claimed and stays).
    void Remove(const char* name);
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    const std::map<std::string, CacheDirEntry>& Entries() const { return m_entries; }

private:
    std::map<std::string, CacheDirEntry> m_entries;
};
