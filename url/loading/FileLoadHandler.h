// url/loading/FileLoadHandler.h
// The HTML page of a directory listing: its head, one line per entry, and its foot.
#pragma once

#include "url/ftp/DirectoryEntry.h"

#include <cstddef>
#include <string>
#include <vector>

// Local directories and FTP listings share this page. The writers append to a text that
// the caller hands to the load's store.
class FileLoadHandler {
public:
    // The page head for the address name (name mode 2): a BASE that ends in "/", the title
    // and the heading, then the start of the PRE block.
    static void WriteListingHead(std::string& out, const char* name);
    // One line per entry from *next on: icon, link, shown name, padding, size, date and
    // time. *next ends past the last entry; true when every entry is written.
    static bool WriteListingEntries(std::string& out, const std::vector<DirectoryEntry>& entries, size_t* next);
    static void WriteListingFoot(std::string& out);
    // The size column: bytes up to 1024, then kB, MB and GB with two decimals.
    static std::string SizeText(uint32_t size);
};
