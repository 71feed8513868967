// doc/text/XmlDeclEncoding.h
// The encoding named by the XML declaration at the start of a span.
#pragma once

#include <cstddef>
#include <string>

// "utf-16" after a UTF-16 byte-order mark; the name after "encoding=" (up to the next
// occurrence of the byte that follows the '=') of a span that starts with "<?xml"; else empty.
// Spans of 9 bytes or less name nothing.
std::string GetXmlDeclEncoding(const char* data, size_t length);
