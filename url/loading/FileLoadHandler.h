// url/loading/FileLoadHandler.h
// Loads of file: addresses: a file becomes the load's store, a directory an HTML listing page.
#pragma once

#include "url/ftp/DirectoryEntry.h"
#include "url/loading/LoadHandler.h"

#include <cstddef>
#include <string>
#include <vector>

class UrlLoadState;

// A regular file is served in place (a store on the file itself) and its load completes at
// once; a directory is read into at most kMaxEntries entries and written as a page by this
// handler. Local directories and FTP listings share the page writers, which append to a text
// that the caller hands to the load's store.
struct stat;

class FileLoadHandler : public LoadHandler {
public:
    static constexpr size_t kMaxEntries = 2046;
    // Longest local path accepted; a longer one fails like a path that cannot be examined.
    static constexpr size_t kMaxPath = 4095;

    // Starts the load of a file: address. Answers the handler that lists a directory, for the
    // load state to start, or null when the load already completed or failed.
    // The listing handler posts its messages to the given message handler.
    static FileLoadHandler* StartFileLoad(UrlLoadState* state, MessageHandler* messages);

    FileLoadHandler(UrlRecord* record, MessageHandler* handler, const char* path);
    ~FileLoadHandler() override;

    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    // Types the record as an HTML page, announces it and reads the directory.
    int Load() override;
    // Writes the page into the load's store (never into the buffer) and answers 0.
    size_t ReadData(char* buffer, size_t size) override;
    void StopLoading(bool dequeue) override;

    const std::vector<DirectoryEntry>& Entries() const { return m_entries; }

    // Directories first, then names without regard to case.
    static int CompareDirectoryEntries(const DirectoryEntry& a, const DirectoryEntry& b);
    // The local path of a file: address text's server and path: "//server/" for a server
    // other than "localhost" and ".", escapes decoded, double quotes dropped. Empty when the
    // path would be longer than kMaxPath.
    static std::string LocalPath(const char* server, const char* path);
    // Examines the local path: the path itself, or, when nothing is there, the path cut at its
    // first "?", "&" or ";" (an address's query or parameters). On success the path is the one
    // found and `info` describes it; false when neither exists.
    static bool FindLocalFile(std::string& path, struct stat* info);
    // Reads the directory, or the names of its directory that match the last component's
    // wildcard; ".." first, the rest sorted. "." is not listed.
    static std::vector<DirectoryEntry> ReadDirectory(const std::string& path);

    // The page head for the address name (name mode 2): a BASE that ends in "/", the title
    // and the heading, then the start of the PRE block.
    static void WriteListingHead(std::string& out, const char* name);
    // One line per entry from *next on: icon, link, shown name, padding, size, date and
    // time. *next ends past the last entry; true when every entry is written.
    static bool WriteListingEntries(std::string& out, const std::vector<DirectoryEntry>& entries, size_t* next);
    static void WriteListingFoot(std::string& out);
    // The size column: bytes up to 1024, then kB, MB and GB with two decimals.
    static std::string SizeText(uint32_t size);

private:
    void Post(uint16_t msg);

    std::string m_path;
    std::vector<DirectoryEntry> m_entries;
    size_t m_next = 0;
    bool m_headerWritten = false;
};
