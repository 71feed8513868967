// comm/ftp/FtpDataConnection.cpp
// The passive-mode data connection of an FTP transfer, in stream or block mode.
#include "comm/ftp/FtpDataConnection.h"

#include "comm/ftp/FtpErrors.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/registry/UrlRegistry.h"

namespace {

// The preference counts kilobytes. Without a registry or preferences, or with a value of 0 or
// less, 16 is used: 16 * 1024 = 16384 bytes, so the buffer is never empty.
size_t ReceiveSize()
{
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    const int kilobytes = prefs ? prefs->GetNetworkBufferSize() : 0;
    return static_cast<size_t>(kilobytes > 0 ? kilobytes : 16) * 1024;
}

}  // namespace

FtpDataConnection::FtpDataConnection(MessageHandler* handler, CommLayer* upper, CommLayer* socket, bool blockMode)
    : ProtocolLayer(handler, upper, socket),
      m_blockMode(blockMode)
{
}

FtpDataConnection::~FtpDataConnection()
{
    if (MessageHandler* handler = HandlerOrGlobal())
        handler->RemoveCallbacks(this);
}

void FtpDataConnection::SetCallbacks(MessageTarget*, MessageTarget*)
{
    // Both arguments are ignored. MSG_COMM_PASS_ON is registered under this layer's own id because
    // ReadData posts it to itself.
    CommLayer* socket = GetSink();
    MessageHandler* handler = GetMessageHandler();
    if (!socket || !handler)
        return;
    socket->SetCallbacks(this, this);
    handler->SetCallback(this, MSG_COMM_CONNECTED, socket->GetId());
    handler->SetCallback(this, MSG_COMM_PASS_ON, GetId());
}

void FtpDataConnection::ReportEnd(uint16_t msg, int code)
{
    // The first end reported wins. After an end-of-file block has given MSG_COMM_CLOSED, the
    // socket's own close or error adds no second message.
    if (m_endReported)
        return;
    m_endReported = true;
    PostMessage(GetMessageHandler(), msg, GetId(), static_cast<quintptr>(code));
}

void FtpDataConnection::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    if (msg == MSG_COMM_PASS_ON && par1 == GetId()) {
        // Decoded data is still held: the reader is called again.
        m_morePosted = false;
        if (m_pendingAt < m_pending.size())
            ProcessReceivedData();
        return;
    }
    CommLayer* socket = GetSink();
    if (!socket || par1 != socket->GetId())
        return;
    switch (msg) {
    case MSG_COMM_CONNECTED:
        PostMessage(GetMessageHandler(), MSG_COMM_CONNECTED, GetId(), 0);
        break;
    case MSG_COMM_CLOSED:
        if (m_blockMode && !m_decoder.EndSeen()) {
            // The socket closed before the end-of-file block: the data is cut.
            ReportEnd(MSG_COMM_ERROR, kFtpErrorTransferAborted);
        } else if (m_pendingAt >= m_pending.size()) {
            // Stream mode never fills m_pending, so its close is reported at once. In block mode,
            // decoded bytes still held put the report off until ReadData has handed out the last
            // of them.
            ReportEnd(MSG_COMM_CLOSED, 0);
        }
        break;
    case MSG_COMM_ERROR:
        ReportEnd(MSG_COMM_ERROR, static_cast<int>(par2));
        break;
    default:
        break;
    }
}

size_t FtpDataConnection::ReadData(char* buffer, size_t size)
{
    CommLayer* socket = GetSink();
    // One byte is kept for the NUL, so a size below 2 leaves no room for data, and the buffer is
    // not written at all.
    if (!buffer || size < 2)
        return 0;
    if (!m_blockMode) {
        const size_t got = socket ? socket->ReadData(buffer, size - 1) : 0;
        buffer[got] = '\0';
        return got;
    }
    if (m_receive.empty())
        m_receive.resize(ReceiveSize());
    while (socket && !m_decoder.EndSeen() && m_pending.size() - m_pendingAt < size - 1) {
        const size_t got = socket->ReadData(m_receive.data(), m_receive.size());
        if (got == 0)
            break;
        // Bytes already handed out go before more are decoded, so m_pending does not grow with
        // data the reader has had.
        if (m_pendingAt > 0) {
            m_pending.erase(0, m_pendingAt);
            m_pendingAt = 0;
        }
        m_decoder.Decode(m_receive.data(), got, &m_pending);
    }
    // With size 1025 and 3000 bytes held, 1024 are copied, m_pendingAt moves up by 1024 and the
    // rest waits for the next call.
    const size_t count = std::min(size - 1, m_pending.size() - m_pendingAt);
    std::copy_n(m_pending.data() + m_pendingAt, count, buffer);
    buffer[count] = '\0';
    m_pendingAt += count;
    if (m_pendingAt >= m_pending.size()) {
        m_pending.clear();
        m_pendingAt = 0;
        if (m_decoder.EndSeen()) {
            m_endSeen = true;
            ReportEnd(MSG_COMM_CLOSED, 0);
        }
    } else if (!m_morePosted) {
        // At most one such message is under way; HandleCallback clears the flag before it calls
        // the reader, so that read can post the next.
        m_morePosted = true;
        PostMessage(GetMessageHandler(), MSG_COMM_PASS_ON, GetId(), 0);
    }
    return count;
}

void FtpDataConnection::Stop()
{
    // EndSeen() is therefore also true after a stop, not only after an end-of-file block.
    m_endSeen = true;
    ProtocolLayer::Stop();
}
