// comm/sockets/Resolver.cpp
// One host lookup in a short-lived thread, answered through a socket pair on the GUI thread.
#include "comm/sockets/Resolver.h"

#include "comm/sockets/SocketComm.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// Turns a blocking name lookup into an event on the GUI thread. The constructor makes a socket
// pair, watches its read end with a notifier and gives the write end to a detached thread running
// LookUp. The thread sends one 4-byte answer, which wakes result(), and that passes it to the
// owner's AddressFound. Thread and object share only the pair, so either may finish first.
constexpr uint32_t kNotFound = 0xFFFFFFFFu;
std::atomic<int> g_started {0};

// Runs in the lookup thread: touches nothing but its own name copy and descriptor.
void LookUp(std::string name, int writeEnd)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    uint32_t address = kNotFound;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &answer) == 0) {
        // The first IPv4 entry wins; further addresses of the same host are not tried.
        for (addrinfo* a = answer; a; a = a->ai_next) {
            if (a->ai_family == AF_INET && a->ai_addr) {
                address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
                break;
            }
        }
    }
    if (answer)
        ::freeaddrinfo(answer);
    // The read end may be gone already: the send fails quietly (no SIGPIPE).
    [[maybe_unused]] ssize_t sent = ::send(writeEnd, &address, sizeof address, MSG_NOSIGNAL);
    ::close(writeEnd);
}

// Adds O_NONBLOCK to the flags already set. Without it a false wake-up would leave result()
// blocked in recv, and the GUI thread with it.
bool MakeNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

Resolver::Resolver(SocketComm* owner, const char* hostName) : m_owner(owner), m_hostName(hostName ? hostName : "")
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    if (!MakeNonBlocking(pair[0]) || !MakeNonBlocking(pair[1])) {
        ::close(pair[0]);
        ::close(pair[1]);
        return;
    }
    // From here on the destructor closes the read end. After the earlier returns m_readEnd is
    // still -1 and there is nothing to close.
    m_readEnd = pair[0];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    m_notifier->setObjectName(QStringLiteral("Resolver"));
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { result(); });
    try {
        std::thread(LookUp, m_hostName, pair[1]).detach();
    } catch (const std::system_error&) {
        ::close(pair[1]);
        return;
    }
    // Reached only when the thread runs, so a failed start is neither counted nor reported as
    // started.
    ++g_started;
    m_started = true;
}

Resolver::~Resolver()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
}

int Resolver::StartedCount()
{
    return g_started.load();
}

void Resolver::result()
{
    if (m_readEnd < 0)
        return;
    uint32_t address = kNotFound;
    const ssize_t got = ::recv(m_readEnd, &address, sizeof address, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;  // a spurious wake-up: the answer is still to come
    // The notifier goes quiet before the close, because the system may give the same descriptor
    // number to the next file or socket opened.
    m_notifier->setEnabled(false);
    ::close(m_readEnd);
    m_readEnd = -1;
    // A closed pair without an answer gives got == 0 and counts as not found, as does the all-ones
    // value.
    const bool found = got == static_cast<ssize_t>(sizeof address) && address != kNotFound;
    if (SocketComm* owner = m_owner) {
        // Clearing the owner first makes this the only answer. AddressFound also hands this object
        // to deleteLater, so it stays valid until the call returns.
        m_owner = nullptr;
        SocketComm::Busy busy(owner);
        owner->AddressFound(found ? address : 0, found);
    }
}
