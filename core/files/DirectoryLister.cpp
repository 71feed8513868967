// core/files/DirectoryLister.cpp
// Walks the entries of one directory whose names match a shell-style pattern.
#include "core/files/DirectoryLister.h"

#include <dirent.h>
#include <fnmatch.h>

DirectoryLister::DirectoryLister(const char* directory, const char* pattern)
    : m_path(directory ? directory : ""),
      m_pattern(pattern ? pattern : "")
{
    if (m_path.empty() || m_path.back() != '/')
        m_path += '/';
    m_nameOffset = m_path.size();
    // Room for the longest file name, so that taking an entry never reallocates twice.
    m_path.reserve(m_nameOffset + 256);
}

DirectoryLister::~DirectoryLister()
{
    Close();
}

int DirectoryLister::First()
{
    if (m_opened)
        return m_handle ? 1 : 0;
    m_opened = true;
    m_path.resize(m_nameOffset);
    m_handle = ::opendir(m_path.c_str());
    if (!m_handle)
        return 0;
    return Next();
}

int DirectoryLister::Next()
{
    if (!m_handle)
        return 0;
    while (const dirent* entry = ::readdir(m_handle)) {
        const int match = ::fnmatch(m_pattern.c_str(), entry->d_name, FNM_PATHNAME);
        if (match == 0) {
            m_path.resize(m_nameOffset);
            m_path += entry->d_name;
            return 1;
        }
        if (match != FNM_NOMATCH)
            return 0;
    }
    return 0;
}

void DirectoryLister::Close()
{
    if (!m_opened)
        return;
    if (m_handle)
        ::closedir(m_handle);
    m_handle = nullptr;
    m_opened = false;
}
