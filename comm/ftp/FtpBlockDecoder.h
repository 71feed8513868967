// comm/ftp/FtpBlockDecoder.h
// The data of a block-mode FTP transfer: three-byte block headers, restart markers and the end-of-file block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Each block is a descriptor byte (0x40 end of file, 0x10 restart marker) and a big-endian
// 16-bit length, then that many bytes. Restart-marker blocks are never data. Bytes after
// the end-of-file block are ignored.
class FtpBlockDecoder {
public:
    static constexpr uint8_t kEndOfFile = 0x40;
    static constexpr uint8_t kRestartMarker = 0x10;

    // Takes the received bytes and appends the data they carry to out.
    void Decode(const char* data, size_t length, std::string* out);
    // The end-of-file block has come whole.
    bool EndSeen() const { return m_endSeen; }
    // A header or a block has begun and not ended: a close now cuts the transfer.
    bool InsideBlock() const { return m_headerBytes != 0 || m_blockLeft != 0; }
    int RestartMarkers() const { return m_markers; }

private:
    void BlockDone();

    uint8_t m_header[3] = {};
    int m_headerBytes = 0;
    uint32_t m_blockLeft = 0;
    bool m_endSeen = false;
    int m_markers = 0;
};
