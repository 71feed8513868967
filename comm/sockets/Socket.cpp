// comm/sockets/Socket.cpp
// Watches one connection's descriptor with Qt socket notifiers and calls its socket layer.
#include "comm/sockets/Socket.h"

#include "comm/sockets/SocketComm.h"

#include <QSocketNotifier>

#include <sys/socket.h>

// Translates descriptor events into calls on the owning SocketComm. SetWatch chooses which of
// three notifiers are live, and each activation ends in ConnectDone, ProcessReceivedData or
// SendPending of the owner. Those calls may close the connection and so reach Destroy from inside
// a notification; m_inNotification counts the running ones, and Destroy then defers the deletion.
// QueueReadAgain adds a report of its own for bytes that have already left the kernel.
Socket::Socket(int descriptor, SocketComm* owner) : m_descriptor(descriptor), m_owner(owner)
{
    // Three notifiers made once and switched on and off: a notifier is never deleted
    // while it is the one that notifies.
    m_read = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    m_write = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    m_exception = new QSocketNotifier(descriptor, QSocketNotifier::Exception, this);
    m_read->setEnabled(false);
    m_write->setEnabled(false);
    m_exception->setEnabled(false);
    connect(m_read, &QSocketNotifier::activated, this, [this] { dataReady(); });
    connect(m_write, &QSocketNotifier::activated, this, [this] { OnWritable(); });
    connect(m_exception, &QSocketNotifier::activated, this, [this] { connectFailed(); });
}

Socket::~Socket() = default;

void Socket::Destroy(Socket* socket)
{
    if (!socket)
        return;
    // Watching stops and the owner is forgotten before the deletion, so a deferred object that is
    // still called finds m_owner null and returns.
    socket->SetWatch(0);
    socket->m_owner = nullptr;
    if (socket->m_inNotification > 0)
        socket->deleteLater();
    else
        delete socket;
}

void Socket::SetWatch(int state)
{
    m_watch = state;
    m_read->setEnabled(state == 1 || state == 2);
    m_write->setEnabled(state == 2 || state == 3);
    m_exception->setEnabled(state == 3);
}

// Fetches the outcome of a connect, 0 meaning success. When the query itself fails the answer is
// nonzero, so that it cannot pass for a connection.
int Socket::PendingError() const
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno ? errno : EIO;
    return error;
}

void Socket::OnWritable()
{
    // Writability means two things: in state 3 the connect has finished, in state 2 there is room
    // for waiting output.
    if (m_watch == 3)
        connected();
    else
        writeReady();
}

void Socket::connected()
{
    if (!m_owner || m_watch != 3)
        return;
    ++m_inNotification;
    SocketComm* owner = m_owner;
    // Write and exception may both fire for one connect. Leaving state 3 here makes the second
    // return at the check above, and it must precede ConnectDone, which sets the next state.
    SetWatch(0);
    {
        SocketComm::Busy busy(owner);
        owner->ConnectDone(PendingError());
    }
    --m_inNotification;
}

void Socket::connectFailed()
{
    // A failed connect takes the same path as a successful one, because PendingError tells them
    // apart.
    connected();
}

void Socket::dataReady()
{
    if (!m_owner)
        return;
    ++m_inNotification;
    {
        SocketComm::Busy busy(m_owner);
        m_owner->ProcessReceivedData();
    }
    --m_inNotification;
}

void Socket::QueueReadAgain()
{
    if (m_readAgainQueued)
        return;
    m_readAgainQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the report runs, so that readAgain can queue the next one.
            m_readAgainQueued = false;
            readAgain();
        },
        Qt::QueuedConnection);
}

void Socket::readAgain()
{
    // The watch may have changed since the report was queued; outside states 1 and 2 nobody is
    // reading.
    if (!m_owner || (m_watch != 1 && m_watch != 2))
        return;
    ++m_inNotification;
    {
        SocketComm* owner = m_owner;
        SocketComm::Busy busy(owner);
        owner->ProcessBufferedData();
        // Like a descriptor with unread bytes, held bytes keep being reported until they
        // are read, even when this report found nobody taking them.
        if (m_owner && owner->GetBufferedSize() > 0)
            QueueReadAgain();
    }
    --m_inNotification;
}

void Socket::writeReady()
{
    if (!m_owner)
        return;
    ++m_inNotification;
    {
        SocketComm* owner = m_owner;
        SocketComm::Busy busy(owner);
        // An answer of 4 means the kernel's buffer is full and the output must stay for the next
        // writable event. After any other answer nothing is left to send on this socket.
        if (owner->SendPending() != 4)
            owner->DropOutput();
    }
    --m_inNotification;
}
