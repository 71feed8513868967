// comm/ftp/FtpServerQueue.cpp
// The FTP requests and control connections of one server and port.
#include "comm/ftp/FtpServerQueue.h"

#include "comm/ftp/FtpConnection.h"
#include "comm/ftp/FtpConnectionLink.h"
#include "comm/ftp/FtpRequest.h"
#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "url/registry/ServerEntry.h"

namespace {

// Shares out the control connections of one server and port among its FTP requests. AddRequest
// files a request in the waiting list, then takes an idle link or has NewConnection build socket,
// connection and link and register for the connection's end messages. NextRequestFor picks from
// the same list what a connection can serve next, while RemoveRequest and HandleCallback take
// links out. A chosen link moves to the tail of m_links, which keeps the longest unused at the
// front.
constexpr int kProgressQueued = 25;

// The cast is unchecked, so nothing but FtpRequest::QueueLink elements may be put in m_waiting.
FtpRequest* RequestOf(ListElement* e)
{
    return static_cast<FtpRequest::QueueLink*>(e)->request;
}

// Whether the path lies in the directory: it begins with it, followed by nothing or "/".
// A leading "/" of the directory does not count.
bool LiesIn(const std::string& path, const std::string& directory)
{
    const std::string_view dir =
        !directory.empty() && directory[0] == '/' ? std::string_view(directory).substr(1) : std::string_view(directory);
    // An empty directory, or "/" alone, matches nothing, so NextRequestFor then falls back to the
    // first request.
    if (dir.empty() || path.compare(0, dir.size(), dir) != 0)
        return false;
    // With "/pub", the path "pub/a.txt" matches, but "public/a.txt" does not: its character at
    // index 3 is "l", not "/".
    return path.size() == dir.size() || path[dir.size()] == '/';
}

}  // namespace

FtpServerQueue::FtpServerQueue(ServerEntry* server, uint16_t port) : ConnectionQueue(server, port ? port : 21, false)
{
}

FtpServerQueue::~FtpServerQueue()
{
    // The requests outlive the queue (their load handlers delete them): they forget it.
    for (ListElement* e = m_waiting.First(); e; e = e->NextElement())
        RequestOf(e)->SetQueue(nullptr);
    // A message that arrives after the queue is gone must not find it as a target.
    if (MessageHandler* global = MessageHandler::Global())
        global->RemoveCallbacks(this);
}

FtpServerQueue* FtpServerQueue::FindOrCreate(ServerEntry* server, uint16_t port, bool create)
{
    // Has to come before the search: the constructor stores 21 for 0, so a search for 0 would miss
    // the existing queue and add a second one.
    if (!port)
        port = 21;
    if (auto* found = static_cast<FtpServerQueue*>(FindConnectionQueue(FtpServerQueues(), server, port, false)))
        return found;
    if (!create || !server)
        return nullptr;
    auto* queue = new FtpServerQueue(server, port);
    queue->AppendTo(&FtpServerQueues());
    return queue;
}

int FtpServerQueue::AddRequest(FtpRequest* request)
{
    if (!request)
        return 0;
    // The request may already stand in the list, as when HandleCallback adds it again; it then
    // moves to the end.
    request->Link().Unlink();
    request->Link().AppendTo(&m_waiting);
    request->SetQueue(this);
    {
        const char* host = m_server && m_server->Name() ? m_server->Name() : "";
        request->SetProgressInformation(kProgressQueued, 0, reinterpret_cast<quintptr>(host));
    }
    FtpConnectionLink* chosen = nullptr;
    for (ListElement* e = m_links.First(); e;) {
        auto* link = static_cast<FtpConnectionLink*>(e);
        e = e->NextElement();
        // A closed connection without a request is dropped here, so that it does not count against
        // the limit below.
        if (link->Connection()->ControlClosed() && !link->Connection()->Request()) {
            link->Unlink();
            delete link;
            continue;
        }
        if (!chosen && link->IsIdle())
            chosen = link;
    }
    bool made = false;
    if (!chosen) {
        if (m_links.Count() >= SocketComm::MaxConnectionsServer())
            return 1;  // the request waits for a connection to become free
        chosen = NewConnection();
        if (!chosen)
            return 0;
        made = true;
    }
    chosen->Unlink();
    chosen->AppendTo(&m_links);
    chosen->Touch();
    FtpConnection* connection = chosen->Connection();
    // The second argument is true for a reused connection; a new one still needs Load to open.
    if (!connection->StartRequest(request, !made))
        return 0;
    return made ? connection->Load() : 1;
}

FtpConnectionLink* FtpServerQueue::NewConnection()
{
    MessageHandler* global = MessageHandler::Global();
    if (!global)
        return nullptr;
    // Runs before the socket exists, as it may close an idle connection to free the slot.
    MakeRoomForConnection(m_server);
    auto* socket = new SocketComm(global, m_server, m_port, 0);
    auto* connection = new FtpConnection(global, socket, this);
    auto* link = new FtpConnectionLink(connection);
    link->AppendTo(&m_links);
    global->SetCallback(this, MSG_COMM_CLOSED, connection->GetId());
    global->SetCallback(this, MSG_COMM_ERROR, connection->GetId());
    return link;
}

void FtpServerQueue::RemoveRequest(FtpRequest* request)
{
    request->Link().Unlink();
    FtpConnection* connection = request->Connection();
    if (!connection)
        return;
    connection->AbandonRequest();
    // A connection that survived letting the request go stays linked for others.
    if (connection->IsUsable())
        return;
    for (ListElement* e = m_links.First(); e; e = e->NextElement()) {
        auto* link = static_cast<FtpConnectionLink*>(e);
        if (link->Connection() == connection) {
            // Removed before the delete, so that HandleCallback does not hear of a close that is
            // handled here.
            if (MessageHandler* global = MessageHandler::Global())
                global->RemoveCallbacksForId(this, connection->GetId());
            link->Unlink();
            delete link;
            break;
        }
    }
}

FtpRequest* FtpServerQueue::NextRequestFor(const FtpConnection* connection)
{
    FtpRequest* first = nullptr;
    for (ListElement* e = m_waiting.First(); e; e = e->NextElement()) {
        FtpRequest* request = RequestOf(e);
        if (request->IsDone() || request->Connection())
            continue;
        if (connection && LiesIn(request->Path(), connection->CurrentDirectory()))
            return request;
        if (!first)
            first = request;
    }
    return first;
}

void FtpServerQueue::HandleCallback(uint16_t msg, quintptr par1, quintptr)
{
    if (msg != MSG_COMM_CLOSED && msg != MSG_COMM_ERROR)
        return;
    const auto id = static_cast<uint32_t>(par1);
    if (MessageHandler* global = MessageHandler::Global())
        global->RemoveCallbacksForId(this, id);
    if (ConnectionLink* link = FindConnectionById(id)) {
        link->Unlink();
        delete link;
    }
    if (!m_links.Empty())
        return;
    // The last connection went: a request that still waits opens a new one.
    for (ListElement* e = m_waiting.First(); e; e = e->NextElement()) {
        FtpRequest* request = RequestOf(e);
        if (!request->IsDone() && !request->Connection()) {
            // AddRequest moves the request to the list's end, so the walk must stop here.
            AddRequest(request);
            return;
        }
    }
}
