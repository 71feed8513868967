// url/mime/MimeTreeDump.h
// A stable text dump of a decoded message's part tree, for tools and tests.
#pragma once

#include <string>

class MimeDecoder;

// One "part" line per part (kind, type, state and flags), indented by depth, followed by
// its headers, texts, address and stored data. Data up to 256 bytes is printed with
// escapes, longer data as its length and a hash.
std::string DumpMimeTree(const MimeDecoder* root);

// The bytes with \r, \n, \t, \\, \" and \xHH escapes for everything outside printable ASCII.
std::string EscapeDumpBytes(const std::string& bytes);
