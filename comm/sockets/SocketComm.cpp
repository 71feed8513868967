// comm/sockets/SocketComm.cpp
// The lowest communication layer: one TCP connection to one host and port over a non-blocking socket.
#include "comm/sockets/SocketComm.h"

#include "comm/sockets/CommEvent.h"
#include "comm/sockets/Resolver.h"
#include "comm/sockets/Socket.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <QPointer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Carries one connection from host name to closed socket. Load looks up the address, creates the
// socket and connects; where a step must wait, the Resolver continues it through AddressFound, the
// Socket through ConnectDone, or the waiting queue starts it again. Output runs through
// SendPending, input through ReadData, and failures are posted as MSG_COMM_ERROR. This counter is
// shared by all connections: CreateSocket raises it and Close lowers it, together with the server
// entry's own count, and the limits are checked against both.
int g_openTotal = 0;

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

// One queued output buffer with its length; owns the buffer.
class OutputBuffer : public ListElement {
public:
    OutputBuffer(char* data, size_t length) : data(data), length(length) {}
    // Frees what the entry still owns. NextOutput sets data to null when it takes the buffer over,
    // which makes this delete do nothing.
    ~OutputBuffer() override { delete[] data; }
    char* data;
    size_t length;
};

// The most one receive asks the kernel for.
constexpr size_t kReadAheadSize = 256 * 1024;

// Null before a registry exists, which is why the callers carry their own default values.
const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

}  // namespace

// Port 0 stands for 80. Of the flag only the kReportConnected bit is kept, so other bits cannot
// disturb the rest of m_state.
SocketComm::SocketComm(MessageHandler* handler, ServerEntry* server, uint16_t port, int flag)
    : CommLayer(handler, nullptr),
      m_server(server),
      m_port(port ? port : 80),
      m_state(static_cast<uint8_t>(flag & kReportConnected))
{
}

SocketComm::~SocketComm()
{
    // The resolver goes first: destroyed here, it can no longer deliver an answer to a layer that
    // is being taken apart.
    m_resolver.reset();
    Stop();
    RemoveCommEvents(this);
}

int SocketComm::OpenCount()
{
    return g_openTotal;
}

int SocketComm::MaxConnectionsServer()
{
    const Prefs* prefs = CurrentPrefs();
    return prefs ? prefs->GetMaxConnectionsServer() : 8;
}

int SocketComm::MaxConnectionsTotal()
{
    const Prefs* prefs = CurrentPrefs();
    return prefs ? prefs->GetMaxConnectionsTotal() : 20;
}

const char* SocketComm::HostName() const
{
    return m_server ? m_server->Name() : nullptr;
}

void SocketComm::HandleCallback(uint16_t, quintptr, quintptr)
{
}

// Only closing and errors are registered here. A receiver of MSG_COMM_CONNECTED or
// MSG_HOST_ADDRESS_KNOWN has to register for those itself.
void SocketComm::SetCallbacks(MessageTarget*, MessageTarget* target)
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || !target)
        return;
    handler->SetCallback(target, MSG_COMM_CLOSED, GetId());
    handler->SetCallback(target, MSG_COMM_ERROR, GetId());
}

void SocketComm::PostError(int code)
{
    PostMessage(GetMessageHandler(), MSG_COMM_ERROR, GetId(), static_cast<quintptr>(MapErrorCode(code)));
}

// Answers 0 when a step failed and 1 when the connection is under way, waits for a free place or
// waits for its address. A 1 therefore promises no connection; later failures arrive as messages.
int SocketComm::Load()
{
    m_probe = false;
    {
        // The pending deletions may not take this layer while its own call runs.
        DepthGuard guard(this);
        ProcessCommDeletes();
    }
    Stop();
    const int found = LookUpAddress();
    if (found != 1)
        return found == 2 ? 1 : 0;
    switch (CreateSocket()) {
    case 1:
        return Connect();
    case 2:
        return 1;
    default:
        return 0;
    }
}

// Finds the address without opening a socket. It answers 3 when the address was known at once, 1
// when the lookup was handed on and 0 on failure. MSG_HOST_ADDRESS_KNOWN is posted from here or
// from AddressFound, whichever learns the address.
int SocketComm::ProbeHost(ServerEntry* server)
{
    m_server = server;
    m_probe = true;
    Stop();
    const int found = LookUpAddress();
    if (found == 1) {
        m_probe = false;
        PostMessage(GetMessageHandler(), MSG_HOST_ADDRESS_KNOWN, GetId(), 0);
        return 3;
    }
    return found == 2 ? 1 : 0;
}

// Answers 1 when m_address is ready, 2 when AddressFound takes over, and 0 after posting an error.
// The cheap sources come first: a dotted address, this layer's own address, the server entry's,
// and only then a real lookup.
int SocketComm::LookUpAddress()
{
    const char* name = HostName();
    if (!name || !*name) {
        PostError(kCommErrorBadAddress);
        return 0;
    }
    if (*name == '[') {
        // An IPv6 literal: this layer speaks IPv4 only, so it is refused before any
        // lookup or connection.
        PostError(kCommErrorBadAddress);
        return 0;
    }
    if (*name >= '0' && *name <= '9') {
        // A dotted address is used as it is; any other text that starts with a digit is
        // a host name and is looked up.
        in_addr parsed {};
        if (::inet_pton(AF_INET, name, &parsed) == 1) {
            m_address = parsed.s_addr;
            m_server->SetAddress(m_address);
        }
    }
    // Zero stands for "not known yet", here and in the server entry.
    if (m_address != 0)
        return 1;
    if (m_server->GetAddress() != 0) {
        m_address = m_server->GetAddress();
        return 1;
    }
    if (m_tries == 0)
        SetProgressInformation(kProgressLookingUp, 0, reinterpret_cast<quintptr>(name));
    const Prefs* prefs = CurrentPrefs();
    // This choice blocks the calling thread. AddressFound runs before the return, and the answer
    // is still 2 so that callers do not connect a second time.
    if (prefs && prefs->GetSynchronousDNSLookup()) {
        addrinfo hints {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answer = nullptr;
        uint32_t address = 0;
        bool found = false;
        if (::getaddrinfo(name, nullptr, &hints, &answer) == 0 && answer && answer->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr.s_addr;
            found = true;
        }
        if (answer)
            ::freeaddrinfo(answer);
        AddressFound(address, found);
        return 2;
    }
    // Replacing an unfinished resolver destroys it, and its late answer is dropped.
    m_resolver = std::make_unique<Resolver>(this, name);
    if (!m_resolver->Started()) {
        m_resolver.reset();
        PostError(kCommErrorFailed);
        return 0;
    }
    return 2;
}

void SocketComm::AddressFound(uint32_t address, bool found)
{
    if (m_resolver) {
        // The answer's own notification is still running: the resolver goes afterwards.
        m_resolver.release()->deleteLater();
    }
    if (!found) {
        PostError(kCommErrorFailed);
        return;
    }
    m_socketAddress.sin_family = AF_INET;
    m_socketAddress.sin_addr.s_addr = address;
    m_address = address;
    // Stored in the server entry too, so that a later connection to this server needs no lookup.
    if (m_server)
        m_server->SetAddress(address);
    m_tries = 0;
    if (m_probe) {
        m_probe = false;
        PostMessage(GetMessageHandler(), MSG_HOST_ADDRESS_KNOWN, GetId(), 0);
        return;
    }
    // With 2 the layer is in the waiting queue and with 0 the error is already posted, so only 1
    // goes on.
    if (CreateSocket() == 1)
        Connect();
}

// Answers 1 with a socket ready to connect, 2 when the layer was queued because a limit is
// reached, and 0 after posting an error.
int SocketComm::CreateSocket()
{
    // With the default limits of 8 and 20, a ninth connection to one server waits even if no
    // others are open, and so does the twenty-first overall. A layer without a server entry is not
    // held back.
    if (m_server &&
        (m_server->GetConnectionCount() >= MaxConnectionsServer() || g_openTotal >= MaxConnectionsTotal())) {
        ++m_waitCount;
        AddCommEvent(this, kCommEventWaiting);
        return 2;
    }
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (descriptor < 0) {
        PostError(kCommErrorFailed);
        return 0;
    }
    // Both counts rise before the options are set, because the failure path below calls Close,
    // which lowers them again.
    ++g_openTotal;
    if (m_server)
        m_server->IncConnectionCount();
    m_socket = new Socket(descriptor, this);
    // Closing resets the connection instead of lingering.
    linger off {1, 0};
    const bool lingerSet =
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &off, sizeof off) == 0 || errno == ENOPROTOOPT;
    // Small writes leave at once: an SSL handshake flight goes out as several records, and
    // the last of them would otherwise wait for the peer's delayed acknowledgement (about
    // 40 ms per handshake). A system that refuses the option still works, only slower.
    const int noDelay = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (!lingerSet || flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0) {
        Close();
        PostError(kCommErrorFailed);
        return 0;
    }
    return 1;
}

int SocketComm::Connect()
{
    // Nothing to connect: the answer is 1 and no error is posted.
    if (!HostName() || !m_socket)
        return 1;
    if (m_address == kAllOnes) {
        Close();
        PostError(kCommErrorNoAddress);
        return 0;
    }
    m_socketAddress.sin_family = AF_INET;
    // The port is converted to network order here; m_address is already stored in that order.
    m_socketAddress.sin_port = htons(m_port);
    m_socketAddress.sin_addr.s_addr = m_address;
    SetProgressInformation(m_connectingCode == kProgressCodeDefault ? kProgressConnecting : m_connectingCode, 0,
                           reinterpret_cast<quintptr>(HostName()));
    if (!m_socket)
        return 0;  // the layer above stopped it meanwhile
    if (::connect(m_socket->Descriptor(), reinterpret_cast<const sockaddr*>(&m_socketAddress),
                  sizeof m_socketAddress) == 0) {
        ConnectionEstablished();
        return 1;
    }
    // The usual result on a non-blocking socket. Watch state 3 reports the outcome, and
    // ConnectDone continues from there.
    if (errno == EINPROGRESS || errno == EAGAIN) {
        ++m_tries;
        m_socket->SetWatch(3);
        return 1;
    }
    Close();
    PostError(kCommErrorFailed);
    return 0;
}

void SocketComm::ConnectDone(int error)
{
    if (error == 0) {
        if (m_state & kReportConnected)
            PostMessage(GetMessageHandler(), MSG_COMM_CONNECTED, GetId(), 0);
        // The layer above may refuse the connection with 2; otherwise sending starts at once.
        if (Connected() == 2)
            Stop();
        else
            ConnectionEstablished();
        return;
    }
    // Closing comes first for two reasons. It takes this connection out of the server's count, so
    // the test below sees only the others, and it removes waiting entries, so the one added below
    // must come later.
    Close();
    // Connect has already counted this attempt: refusals with m_tries at 1 or 2 are retried, and
    // at 3 the error is posted. With no other connection to the server open, the first refusal is
    // final.
    if (!(m_state & kReportConnected) && error == ECONNREFUSED && m_tries <= 2 && m_server &&
        m_server->GetConnectionCount() > 0) {
        // The server is busy with our other connections: try again from the waiting queue.
        ++m_waitCount;
        AddCommEvent(this, kCommEventWaiting);
        return;
    }
    PostError(kCommErrorFailed);
}

int SocketComm::ConnectionEstablished()
{
    if (!m_socket)
        return 0;
    // Reading is switched on before the upcall, since a SendData made from it may change the watch
    // to 2 when the kernel's buffer fills.
    m_socket->SetWatch(1);
    RequestMoreData();
    SetProgressInformation(m_connectedCode == kProgressCodeDefault ? kProgressConnected : m_connectedCode, 0,
                           reinterpret_cast<quintptr>(HostName()));
    if (SendPending() != 4)
        DropOutput();
    return 1;
}

void SocketComm::SendData(char* buffer, size_t length)
{
    if (!buffer)
        return;
    // One buffer is current and the rest queue behind it, which keeps the bytes in the order of
    // the calls. An empty buffer adds nothing and is freed.
    if (m_output) {
        if (length == 0)
            delete[] buffer;
        else
            (new OutputBuffer(buffer, length))->AppendTo(&m_outputQueue);
        return;
    }
    m_output = m_outputAt = buffer;
    m_outputSize = m_outputLeft = length;
    // The call came from RequestMoreData inside SendPending. The loop running there picks the
    // buffer up, so no second loop is started.
    if (m_state & kSending)
        return;
    const int sent = SendPending();
    if (sent == 4)
        return;
    // After 3 the buffer is already gone and this does nothing. After 0 it may still be held, for
    // instance when there was no socket at all.
    FreeCurrentOutput(true);
    if (sent == 0)
        Stop();
}

// Makes sure there is a current buffer, or answers false. The layer above is asked only when the
// queue is empty, and once per SendPending run: if it supplies one buffer, that is sent, and the
// run then ends without asking again.
bool SocketComm::NextOutput(bool* asked)
{
    if (m_output)
        return true;
    if (m_outputQueue.Empty() && !*asked) {
        *asked = true;
        RequestMoreData();
        if (m_output)
            return true;
    }
    if (ListElement* e = m_outputQueue.First()) {
        auto* queued = static_cast<OutputBuffer*>(e);
        queued->Unlink();
        m_output = m_outputAt = queued->data;
        m_outputSize = m_outputLeft = queued->length;
        queued->data = nullptr;
        delete queued;
        return true;
    }
    return false;
}

// Sends until nothing is left (3), the kernel takes no more (4) or the socket is gone (0).
// kSending is set for the whole run and must be cleared on each way out, or SendData would store
// buffers without sending them.
int SocketComm::SendPending()
{
    if (!m_socket)
        return 0;
    m_state |= kSending;
    bool asked = false;
    for (;;) {
        if (!m_socket) {
            m_state &= ~kSending;
            return 0;
        }
        if (!NextOutput(&asked)) {
            m_state &= ~kSending;
            // Write watching ends with the output. A connected socket is nearly always writable
            // and would keep notifying for nothing.
            if (m_socket)
                m_socket->SetWatch(1);
            return 3;
        }
        // The upcall made in NextOutput may have closed the connection.
        if (!m_socket) {
            m_state &= ~kSending;
            return 0;
        }
        const ssize_t sent = m_outputLeft ? ::send(m_socket->Descriptor(), m_outputAt, m_outputLeft, MSG_NOSIGNAL) : 0;
        if (sent >= 0) {
            // The kernel may take only a part: of 1000 bytes it accepts 600, m_outputAt moves on
            // by 600, and the next round offers the other 400. An empty buffer counts as sent and
            // is freed in the same way.
            m_outputAt += sent;
            m_outputLeft -= static_cast<size_t>(sent);
            if (m_outputLeft == 0)
                FreeCurrentOutput(false);
            continue;
        }
        if (errno == EINTR)
            continue;
        m_state &= ~kSending;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The rest stays at m_outputAt, and the next writable event calls SendPending again to
            // continue there.
            m_socket->SetWatch(2);
            return 4;
        }
        // The peer is gone (reset, broken pipe): reported once, and the socket closed so
        // that no second report follows from the read side.
        if (MessageHandler* global = MessageHandler::Global())
            global->RemoveCallbacks(this);
        PostError(kCommErrorFailed);
        DropOutput();
        Close();
        return 0;
    }
}

size_t SocketComm::TakeBuffered(char* buffer, size_t size)
{
    const size_t count = std::min(size, GetBufferedSize());
    if (count == 0)
        return 0;
    std::memcpy(buffer, m_input.get() + m_inputAt, count);
    m_inputAt += count;
    // An emptied buffer starts again at 0, as the next receive writes from its beginning.
    if (m_inputAt == m_inputEnd)
        m_inputAt = m_inputEnd = 0;
    return count;
}

// A result of 0 can mean no data yet, end of stream or an error; the last two are reported through
// HandleReceiveEnd, not by the return value.
size_t SocketComm::ReadData(char* buffer, size_t size)
{
    if (!m_socket || !buffer || size == 0)
        return 0;
    // One large receive serves many reads of "Network Buffer Size": on a fast peer the
    // system calls, not the bytes, would set the speed.
    size_t copied = TakeBuffered(buffer, size);
    ssize_t got = 0;
    int error = 0;
    if (copied < size) {
        // The read-ahead buffer is empty now.
        if (m_heldError) {
            // An error put aside by an earlier read is treated as if this receive had failed,
            // without asking the kernel again.
            got = -1;
            error = m_heldError;
            m_heldError = 0;
        } else if (size - copied >= kReadAheadSize) {
            // A request for 262144 bytes or more is received straight into the caller's memory,
            // which saves a copy.
            got = ::recv(m_socket->Descriptor(), buffer + copied, size - copied, 0);
            error = errno;
            if (got > 0)
                copied += static_cast<size_t>(got);
        } else {
            if (!m_input)
                m_input.reset(new char[kReadAheadSize]);
            got = ::recv(m_socket->Descriptor(), m_input.get(), kReadAheadSize, 0);
            error = errno;
            if (got > 0) {
                // If the caller wants 4096 bytes and 10000 arrive, 4096 are copied and 5904 stay
                // for later reads.
                m_inputEnd = static_cast<size_t>(got);
                copied += TakeBuffered(buffer + copied, size - copied);
            }
        }
    }
    if (copied > 0) {
        // The end of stream stays to be seen by the next receive; an error would not, so
        // it is kept for the next read.
        if (got < 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINPROGRESS && error != EINTR)
            m_heldError = error;
        // The kernel no longer signals bytes or errors held here, so without this report the
        // reader could wait for ever.
        if ((GetBufferedSize() > 0 || m_heldError) && m_socket)
            m_socket->QueueReadAgain();
        return copied;
    }
    HandleReceiveEnd(got, error);
    return 0;
}

// Called when a read brought no bytes: got is 0 at the end of the stream and negative on an error.
// Codes that only mean "not now" leave the connection open.
void SocketComm::HandleReceiveEnd(ssize_t got, int error)
{
    if (got == 0) {
        ConnectionClosed();
        Stop();
        PostMessage(GetMessageHandler(), MSG_COMM_CLOSED, GetId(), 0);
        return;
    }
    if (!GetMessageHandler() || error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS || error == EINTR)
        return;
    // An aborted connection is closed without an error message.
    if (error == ECONNABORTED) {
        Close();
        return;
    }
    PostError(kCommErrorFailed);
    Close();
}

void SocketComm::ProcessBufferedData()
{
    // The bytes may have been read since the report was queued. A held error counts as well,
    // because only another ReadData brings it out.
    if (m_socket && (GetBufferedSize() > 0 || m_heldError))
        ProcessReceivedData();
}

void SocketComm::FreeCurrentOutput(bool zero)
{
    if (!m_output)
        return;
    if (zero)
        std::memset(m_output, 0, m_outputSize);
    // The delete needs the start of the allocation, which is why m_output stays in place while
    // m_outputAt advances.
    delete[] m_output;
    m_output = m_outputAt = nullptr;
    m_outputSize = m_outputLeft = 0;
}

void SocketComm::DropOutput()
{
    FreeCurrentOutput(true);
    m_outputQueue.Clear();
}

// Close leaves unsent output alone, so a full stop has to drop it separately, even when no socket
// is open.
void SocketComm::Stop()
{
    DropOutput();
    Close();
}

void SocketComm::Close()
{
    // The counts are lowered only for a socket that exists, so calling Close twice does not lower
    // them twice.
    if (m_socket) {
        if (g_openTotal > 0)
            --g_openTotal;
        // Read out first, as Destroy may delete the object. Destroy also switches the notifiers
        // off before the descriptor number becomes free for reuse.
        const int descriptor = m_socket->Descriptor();
        Socket::Destroy(m_socket);
        m_socket = nullptr;
        ::close(descriptor);
        // Unread bytes and a held error belong to the old connection and must not appear in the
        // next one made by this layer.
        m_input.reset();
        m_inputAt = m_inputEnd = 0;
        m_heldError = 0;
        if (m_server)
            m_server->DecConnectionCount();
        // Runs after both counts have dropped, so the place just freed is seen: at a total limit
        // of 20, going from 20 to 19 lets a waiting layer start.
        if (g_openTotal < MaxConnectionsTotal() &&
            (!m_server || m_server->GetConnectionCount() < MaxConnectionsServer()))
            StartWaitingConnections();
    }
    // A pending deletion stays listed: only waiting and dispatch entries go.
    RemoveCommEvents(this, true);
}

// Without a handler, HandleReceiveEnd ignores receive errors, so a layer that waits for deletion
// does not report them.
void SocketComm::EndComm()
{
    DeleteLater();
    SetMessageHandlerField(nullptr);
}

// Uses the socket event list instead of the base class's list; ProcessCommDeletes, called at the
// next Load or tick, works through it.
void SocketComm::DeleteLater()
{
    MarkCommEventsForDeletion(this);
}

void SocketComm::RunDeferredDeletes()
{
    ProcessCommDeletes();
}

void SocketComm::SetFlag(int value)
{
    // Only this bit changes, since m_state also holds kSending and kReportConnected.
    if (value)
        m_state |= kFlagStored;
    else
        m_state &= ~kFlagStored;
}
