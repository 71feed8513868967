// comm/ftp/FtpBlockDecoder.cpp
// The data of a block-mode FTP transfer: three-byte block headers, restart markers and the end-of-file block.
#include "comm/ftp/FtpBlockDecoder.h"

#include <algorithm>

// Takes apart a stream whose received pieces may end anywhere. Decode gathers the header in
// m_header, then counts the payload down in m_blockLeft, both kept between calls. BlockDone acts
// on the descriptor only when the block is whole.
void FtpBlockDecoder::BlockDone()
{
    if (m_header[0] & kRestartMarker)
        ++m_markers;
    if (m_header[0] & kEndOfFile)
        m_endSeen = true;
    m_headerBytes = 0;
}

void FtpBlockDecoder::Decode(const char* data, size_t length, std::string* out)
{
    size_t at = 0;
    while (at < length && !m_endSeen) {
        if (m_headerBytes < 3) {
            m_header[m_headerBytes++] = static_cast<uint8_t>(data[at++]);
            if (m_headerBytes < 3)
                continue;
            // Length bytes 0x01 0x2C give 0x012C, so 300 payload bytes follow.
            m_blockLeft = static_cast<uint32_t>(m_header[1]) << 8 | m_header[2];
            // An empty block has no payload to bring Decode to the test below.
            if (m_blockLeft == 0)
                BlockDone();
            continue;
        }
        const size_t n = std::min<size_t>(m_blockLeft, length - at);
        if (!(m_header[0] & kRestartMarker))
            out->append(data + at, n);
        at += n;
        m_blockLeft -= static_cast<uint32_t>(n);
        if (m_blockLeft == 0)
            BlockDone();
    }
}
