// comm/ftp/FtpRequest.cpp
// One FTP retrieval, a file or a directory listing, waiting in its server's queue or served by a connection.
#include "comm/ftp/FtpRequest.h"

#include "comm/ftp/FtpErrors.h"
#include "comm/ftp/FtpConnection.h"
#include "comm/ftp/FtpReply.h"
#include "comm/ftp/FtpServerQueue.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

namespace {

// Whether the decoded text would end a command line.
bool EndsCommand(std::string_view text)
{
    std::string probe;
    // Only the result counts: the composed text is thrown away, and "X" just fills the place of a
    // command.
    return !ComposeFtpCommand(&probe, "X", text, true);
}

}  // namespace

FtpRequest::FtpRequest(MessageHandler* handler, ServerEntry* server, uint16_t port, std::string path,
                       std::string userName, SecretText password, int type)
    : ProtocolLayer(handler, nullptr, nullptr),
      m_server(server),
      m_port(port ? port : 21),
      m_path(std::move(path)),
      m_userName(std::move(userName)),
      m_password(std::move(password)),
      m_type(type)
{
    // The member is passed, not the parameter, because a port of 0 has already become 21 there.
    m_queue = FtpServerQueue::FindOrCreate(server, m_port, true);
}

FtpRequest::~FtpRequest()
{
    // This runs while the members are still alive, as the queue and the connection refer to this
    // object by plain pointers.
    LeaveQueue();
    if (MessageHandler* handler = HandlerOrGlobal())
        handler->RemoveCallbacks(this);
}

void FtpRequest::HandleCallback(uint16_t, quintptr, quintptr)
{
}

void FtpRequest::SetCallbacks(MessageTarget* object, MessageTarget* target)
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler)
        return;
    for (uint16_t msg : {MSG_COMM_DATA_READY, MSG_COMM_CLOSED, MSG_COMM_ERROR}) {
        if (object)
            handler->SetCallback(object, msg, GetId());
        // A target that is also the object is registered once, and a null one is skipped.
        if (target && target != object)
            handler->SetCallback(target, msg, GetId());
    }
}

int FtpRequest::Load()
{
    m_size = 0;
    m_done = false;
    if (EndsCommand(m_userName) || EndsCommand(m_password.View()) || EndsCommand(m_path)) {
        // The refusal arrives as a message, and 1 is returned as the load has its answer on the
        // way; the queue is never joined.
        PostMessage(GetMessageHandler(), MSG_COMM_ERROR, GetId(), kFtpErrorUnavailable);
        return 1;
    }
    // SetQueue may have cleared the pointer since construction, so the queue is looked up again.
    // If there is still none, 0 is returned and no message is posted.
    if (!m_queue)
        m_queue = FtpServerQueue::FindOrCreate(m_server, m_port, true);
    return m_queue ? m_queue->AddRequest(this) : 0;
}

size_t FtpRequest::ReadData(char* buffer, size_t size)
{
    return m_connection ? m_connection->ReadData(buffer, size) : 0;
}

void FtpRequest::LeaveQueue()
{
    // Stop, ConnectionClosed and the destructor all come here, so this can run more than once for
    // a request. One that is neither waiting nor served skips both the queue and the connection.
    if (m_queue && (m_link.InList() || m_connection))
        m_queue->RemoveRequest(this);
    m_link.Unlink();
    if (m_connection)
        m_connection->AbandonRequest();
}

void FtpRequest::Stop()
{
    LeaveQueue();
}

void FtpRequest::ConnectionClosed()
{
    LeaveQueue();
}

void FtpRequest::SetCredentials(std::string userName, SecretText password)
{
    m_userName = std::move(userName);
    m_password = std::move(password);
}

std::string FtpRequest::TakeMessage()
{
    std::string message = std::move(m_message);
    // A moved-from string may hold anything, so it is cleared to make the next call return an
    // empty text.
    m_message.clear();
    return message;
}
