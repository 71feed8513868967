// url/stores/CacheDirTable.cpp
// The files of the cache directory found by a scan, filed by name, until something claims them.
#include "url/stores/CacheDirTable.h"

CacheDirEntry* CacheDirTable::Find(const char* name, const char* path, bool add)
{
    if (!name)
        return nullptr;
    auto it = m_entries.find(name);
    if (it != m_entries.end())
        return &it->second;
    if (!add)
        return nullptr;
    CacheDirEntry& entry = m_entries[name];
    entry.name = name;
    entry.path = path ? path : "";
    return &entry;
}

void CacheDirTable::Add(const char* name, const char* path)
{
    Find(name, path, true);
}

void CacheDirTable::Remove(const char* name)
{
    if (name)
        m_entries.erase(name);
}
