// core/files/ReplacingFile.h
// A file written beside its target and renamed over it only once every byte is on disk.
#pragma once

#include <cstdio>
#include <string>

// Writes go to a temporary file (the target's name and ".XXXXXX") in the target's directory;
// Commit renames it over the target, so a failed or abandoned write keeps the old file whole.
// A new file is private to the user (0600). A target that is a symbolic link is replaced at
// the file it names, and the link stays. A target whose permission bits do not let its user
// write it is not written. Every failure prints "tirel: cannot write FILE: REASON" on
// standard error, unless the caller reports failures itself (SetReportErrors).
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // An uncommitted file is abandoned.
    ~ReplacingFile();

    // Creates the temporary file and a stream on it (fdopen mode `mode`). With
    // `keepPermissions` an existing target's mode is carried over. False, and the message,
    // when it cannot be created.
    bool Open(const char* mode, bool keepPermissions);
    std::FILE* Stream() const { return m_stream; }
    bool IsOpen() const { return m_stream != nullptr; }

    // Flushes, syncs and closes the stream, then renames the temporary file over the
    // target. False, and the message, when any step failed or a write had failed before;
    // the temporary file is then removed and the old target kept. A target that holds the
    // same bytes with the same owner and permissions already is kept as it is (true).
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Abandon();

    const std::string& Target() const { return m_target; }
    // Whether failures are printed on standard error (they are by default).
    void SetReportErrors(bool on) { m_reportErrors = on; }
    // A new file gets the mode the user's umask gives rather than 0600: for files the user
    // saves for other programs, such as a document saved as text.
    void SetShared(bool on) { m_shared = on; }
    // The error (errno) of the last failed open or commit, 0 when none failed.
    int GetError() const { return m_error; }
    // The file that a commit replaces: the target, or the file its symbolic links lead to.
    static std::string ResolveTarget(const std::string& target);
    // Whether a temporary name was made by Open for that target name ("NAME.XXXXXX").
    static bool IsTemporaryOf(const std::string& fileName, const std::string& targetName);

    // Failed opens and commits since the program started; the program compares the count
    // before and after its shutdown to tell whether saving failed.
    static int FailureCount();

private:
    void Fail(int error);

    std::string m_target;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    bool m_reportErrors = true;
    bool m_shared = false;
    int m_error = 0;
};
