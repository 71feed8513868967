// core/files/DamagedFile.h
// Reports a stored file whose reader stopped at damage, and keeps a private copy of it.
#pragma once

#include <string>

class DamagedFile {
public:
    // Prints "tirel: FILE is damaged; what could be read is used and a copy is kept as
    // FILE.bad" on standard error and copies the file, as it is now, to FILE.bad (mode 0600).
    // The file itself is left alone: only the next good write replaces it. Without
    // `keepCopy`, or when this run saves nothing, no copy is made and the message ends after
    // "is used". False when the copy was wanted and could not be made.
    static bool Report(const std::string& path, bool keepCopy = true);
    static std::string CopyPath(const std::string& path) { return path + ".bad"; }
};
