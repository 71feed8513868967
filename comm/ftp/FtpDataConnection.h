// comm/ftp/FtpDataConnection.h
// The passive-mode data connection of an FTP transfer, in stream or block mode.
#pragma once

#include "comm/ftp/FtpBlockDecoder.h"
#include "comm/sockets/ProtocolLayer.h"

#include <string>
#include <vector>

// Stands on its socket; its upper layer is the control connection, which it reaches by
// upcalls (data) and by messages posted with its own id: MSG_COMM_CONNECTED, MSG_COMM_CLOSED
// at the end of the data (the socket closed in stream mode, the end-of-file block in block
// mode) and MSG_COMM_ERROR (33063 when a block-mode transfer is cut).
class FtpDataConnection : public ProtocolLayer {
public:
    FtpDataConnection(MessageHandler* handler, CommLayer* upper, CommLayer* socket, bool blockMode);
    ~FtpDataConnection() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // Registers this layer for its socket's messages.
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    // At most size - 1 bytes of data, followed by a NUL.
    size_t ReadData(char* buffer, size_t size) override;
    void RequestMoreData() override { SetFlag(1); }
    void Stop() override;

    bool IsBlockMode() const { return m_blockMode; }
    bool EndSeen() const { return m_endSeen; }

private:
    void ReportEnd(uint16_t msg, int code);

    bool m_blockMode;
    bool m_endSeen = false;
    bool m_endReported = false;
    bool m_morePosted = false;
    FtpBlockDecoder m_decoder;
    std::vector<char> m_receive;  // made on first use: "Network Buffer Size" KB
    std::string m_pending;        // decoded data not yet read
    size_t m_pendingAt = 0;
};
