// app/main.cpp
// Starts Tirel: the Qt application, the global message handler and the main window, and a
// clean shutdown when the window closes or the program is asked to terminate.
#include "app/WidgetDialogDisplay.h"
#include "core/messages/DelayedMessageHandler.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT only write a byte into this socket pair; the event loop reads
// it and closes the main window, so no Qt code runs inside the signal handler.
int g_signalSockets[2] = {-1, -1};

void OnTerminationSignal(int)
{
    int savedErrno = errno;
    char byte = 1;
    ssize_t ignored = write(g_signalSockets[0], &byte, 1);
    (void)ignored;
    errno = savedErrno;
}

bool InstallTerminationHandlers()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSockets) != 0) {
        perror("tirel: socketpair");
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Installed first, so that a signal that arrives during start-up is not lost:
    // its byte waits in the socket until the event loop reads it.
    bool signalsHandled = InstallTerminationHandlers();
    // A peer that closes its socket must not kill the program.
    signal(SIGPIPE, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tirel");

    MessageHandler globalHandler;
    MessageHandler::SetGlobal(&globalHandler);
    WidgetDialogDisplay dialogs;
    DialogDisplay::Install(&dialogs);
    MessageBoxService messageBoxes;

    QMainWindow window;
    window.setWindowTitle("Tirel");
    window.resize(800, 600);

    QSocketNotifier* terminate = nullptr;
    if (signalsHandled) {
        terminate = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, &app);
        QObject::connect(terminate, &QSocketNotifier::activated, &window, [&window] {
            char bytes[16];
            while (read(g_signalSockets[1], bytes, sizeof bytes) > 0) {}
            window.close();
        });
    }

    window.show();
    // The application quits when its last window closes.
    int status = app.exec();

    delete terminate;
    DelayedMessageHandler::Destroy();
    MessageHandler::SetGlobal(nullptr);
    DialogDisplay::Install(nullptr);
    return status;
}
