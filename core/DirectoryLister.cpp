// core/DirectoryLister.cpp
// Walks the entries of one directory whose names match a shell-style pattern.
#include "core/DirectoryLister.h"

#include <dirent.h>
#include <fnmatch.h>

DirectoryLister::DirectoryLister(const char* directory, const char* pattern)
    : path_(directory ? directory : ""),
      pattern_(pattern ? pattern : "")
{
    if (path_.empty() || path_.back() != '/')
        path_ += '/';
    nameOffset_ = path_.size();
    // Room for the longest file name, so that taking an entry never reallocates twice.
    path_.reserve(nameOffset_ + 256);
}

DirectoryLister::~DirectoryLister()
{
    Close();
}

int DirectoryLister::First()
{
    if (opened_)
        return handle_ ? 1 : 0;
    opened_ = true;
    path_.resize(nameOffset_);
    handle_ = ::opendir(path_.c_str());
    if (!handle_)
        return 0;
    return Next();
}

int DirectoryLister::Next()
{
    if (!handle_)
        return 0;
    while (const dirent* entry = ::readdir(handle_)) {
        const int match = ::fnmatch(pattern_.c_str(), entry->d_name, FNM_PATHNAME);
        if (match == 0) {
            path_.resize(nameOffset_);
            path_ += entry->d_name;
            return 1;
        }
        if (match != FNM_NOMATCH)
            return 0;
    }
    return 0;
}

void DirectoryLister::Close()
{
    if (!opened_)
        return;
    if (handle_)
        ::closedir(handle_);
    handle_ = nullptr;
    opened_ = false;
}
