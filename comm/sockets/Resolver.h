// comm/sockets/Resolver.h
// One host lookup in a short-lived thread, answered through a socket pair on the GUI thread.
#pragma once

#include <QObject>

#include <string>

class QSocketNotifier;
class SocketComm;

// The thread is detached and owns its copy of the name and the write end of the pair; it
// writes the 4-byte IPv4 address (network order), or all ones when the name is not found.
// A Resolver deleted before its answer closes the read end, and the late answer is dropped.
class Resolver : public QObject {
    Q_OBJECT
public:
    Resolver(SocketComm* owner, const char* hostName);
    // Closes the read end when the answer was not read.
    ~Resolver() override;

    // False when the socket pair or the thread could not be made (no answer will come).
    bool Started() const { return m_started; }
    const std::string& HostName() const { return m_hostName; }

    // The number of lookup threads started in this process (for tests).
    static int StartedCount();

private:
    void result();

    SocketComm* m_owner;
    bool m_started = false;
    int m_readEnd = -1;
    std::string m_hostName;
    QSocketNotifier* m_notifier = nullptr;
};
