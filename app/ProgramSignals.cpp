// app/ProgramSignals.cpp
// The signals the program handles: the ones that end it, SIGCHLD, and SIGPIPE ignored.
#include "app/ProgramSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int g_signalSockets[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    ssize_t ignored = ::write(g_signalSockets[0], &byte, 1);
    (void)ignored;
    errno = savedErrno;
}

}  // namespace

bool ProgramSignals::InstallTermination()
{
    // A peer that closes its socket must not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (g_signalSockets[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSockets) != 0) {
        std::perror("tirel: socketpair");
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGHUP (the terminal went away) ends the program as SIGTERM does, saving its state.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    return true;
}

void ProgramSignals::WatchTermination(QObject* context, std::function<void()> onSignal)
{
    if (g_signalSockets[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        char bytes[16];
        while (::read(g_signalSockets[1], bytes, sizeof bytes) > 0) {}
        onSignal();
    });
}

void ProgramSignals::ChildSignalHandler(int)
{
    const int savedErrno = errno;
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
    errno = savedErrno;
}

bool ProgramSignals::InstallChildHandler()
{
    struct sigaction action = {};
    action.sa_handler = ChildSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    return ::sigaction(SIGCHLD, &action, nullptr) == 0;
}
