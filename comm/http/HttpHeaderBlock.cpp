// comm/http/HttpHeaderBlock.cpp
// Collects a header block that arrives in pieces, up to and including its blank line.
#include "comm/http/HttpHeaderBlock.h"

size_t HttpHeaderBlock::Append(const char* data, size_t length)
{
    if (m_complete || !data || length == 0)
        return 0;
    const size_t old = m_text.size();
    m_text.append(data, length);
    // Empty lines before the first line are no end of the block.
    while (m_first == m_scanned && m_first < m_text.size() && (m_text[m_first] == '\r' || m_text[m_first] == '\n'))
        m_scanned = ++m_first;
    // Two bytes of the old text may start an end that the new bytes complete.
    size_t i = m_scanned > m_first + 2 ? m_scanned - 2 : m_first;
    for (; i < m_text.size(); ++i) {
        if (m_text[i] != '\n')
            continue;
        size_t end = 0;
        if (i + 1 < m_text.size() && m_text[i + 1] == '\n')
            end = i + 2;
        else if (i + 2 < m_text.size() && m_text[i + 1] == '\r' && m_text[i + 2] == '\n')
            end = i + 3;
        if (end) {
            m_text.resize(end);
            m_complete = true;
            m_scanned = end;
            return end - old;
        }
    }
    m_scanned = m_text.size();
    return length;
}

void HttpHeaderBlock::Clear()
{
    m_text.clear();
    m_scanned = 0;
    m_first = 0;
    m_complete = false;
}
