// comm/http/HttpHeaderBlock.h
// Collects a header block that arrives in pieces, up to and including its blank line.
#pragma once

#include <cstddef>
#include <string>

// Line breaks before the first line are skipped over. The block ends at an empty line: "\n\n", "\r\n\r\n" or "\n\r\n", also when its bytes are
// split between pieces. Each byte is looked at a bounded number of times, so a block of
// any size is collected in one pass.
class HttpHeaderBlock {
public:
    // Takes bytes until the block is complete; returns how many were taken (the rest
    // belongs to what follows the block).
    size_t Append(const char* data, size_t length);
    bool Complete() const { return m_complete; }
    // The bytes collected so far (the whole block once complete).
    const std::string& Text() const { return m_text; }
    size_t Size() const { return m_text.size(); }
    void Clear();

private:
    std::string m_text;
    size_t m_scanned = 0;  // bytes already searched for the end
    size_t m_first = 0;    // the first byte that is no line break
    bool m_complete = false;
};
