// comm/sockets/Socket.h
// Watches one connection's descriptor with Qt socket notifiers and calls its socket layer.
#pragma once

#include <QObject>

class QSocketNotifier;
class SocketComm;

// Watch states: 0 and 4 nothing; 1 readable; 2 readable and writable (output waits);
// 3 writable and exception (a connect is in progress).
class Socket : public QObject {
    Q_OBJECT
public:
    Socket(int descriptor, SocketComm* owner);
    ~Socket() override;

    void SetWatch(int state);
    int GetWatch() const { return m_watch; }
    int Descriptor() const { return m_descriptor; }

    // Reports data ready once more from the event loop (one report queued at a time), for
    // bytes the socket layer holds that the descriptor no longer signals. Dropped when the
    // watcher is deleted or no longer watches for reading.
    void QueueReadAgain();

    // Deletes the watcher, or, while one of its notifications runs, detaches it and
    // deletes it once control is back in the event loop.
    static void Destroy(Socket* socket);

private:
    void connected();
    void connectFailed();
    void dataReady();
    void readAgain();
    void writeReady();
    void OnWritable();
    int PendingError() const;

    int m_descriptor;
    int m_watch = 0;
    int m_inNotification = 0;
    bool m_readAgainQueued = false;
    SocketComm* m_owner;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr;
    QSocketNotifier* m_exception = nullptr;
};
