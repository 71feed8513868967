// core/files/ReplacingFile.h
// A file written beside its target and renamed over it only once every byte is on disk.
#pragma once

#include <cstdio>
#include <string>

// Writes go to a temporary file in the target's directory; Commit renames it over the
// target, so a failed or abandoned write keeps the old file whole. A new file is
// private to the user (0600).
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // An uncommitted file is abandoned.
    ~ReplacingFile();

    // Creates the temporary file and a stream on it (fdopen mode `mode`). With
    // `keepPermissions` an existing target's mode is carried over. False, and a
    // warning, when it cannot be created.
    bool Open(const char* mode, bool keepPermissions);
    std::FILE* Stream() const { return m_stream; }
    bool IsOpen() const { return m_stream != nullptr; }

    // Flushes, syncs and closes the stream, then renames the temporary file over the
    // target. False, and a warning, when any step failed or a write had failed
    // before; the temporary file is then removed and the old target kept.
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Abandon();

    const std::string& Target() const { return m_target; }

private:
    std::string m_target;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
};
