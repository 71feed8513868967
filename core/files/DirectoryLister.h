// core/files/DirectoryLister.h
// Walks the entries of one directory whose names match a shell-style pattern.
#pragma once

#include <dirent.h>
#include <string>

class DirectoryLister {
public:
    // The directory must be given; a '/' is added unless it ends in one.
    DirectoryLister(const char* directory, const char* pattern);
    ~DirectoryLister();
    DirectoryLister(const DirectoryLister&) = delete;
    DirectoryLister& operator=(const DirectoryLister&) = delete;

    // On the first call opens the directory and moves to the first matching entry (1), or
    // gives 0 when the directory cannot be opened or holds no match. Later calls only say
    // whether the directory is open, without moving on.
    int First();
    // Moves to the next matching entry: 1, or 0 at the end (or on a pattern error).
    int Next();
    // Closes the directory; a later First starts again from its beginning.
    void Close();

    // After a 1 from First or Next: the directory, '/' and the entry's name; and the name
    // alone. Both stay valid until the next call.
    const char* path() const { return m_path.c_str(); }
    const char* name() const { return m_path.c_str() + m_nameOffset; }

private:
    std::string m_path;
    size_t m_nameOffset = 0;
    std::string m_pattern;
    bool m_opened = false;
    DIR* m_handle = nullptr;
};
