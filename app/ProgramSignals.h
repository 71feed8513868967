// app/ProgramSignals.h
// The signals the program handles: the ones that end it, SIGCHLD, and SIGPIPE ignored.
#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP end the program cleanly: their handler only writes a byte into
// a socket pair, and the event loop, reading it, runs the callback (no Qt code runs in signal
// context). SIGCHLD reaps every child that ended; children are started only by the program's
// own fork and exec, so no one else waits for them.
class ProgramSignals {
public:
    // Installed before the application object, so that a signal arriving during start-up
    // waits in the socket until the loop reads it. Also ignores SIGPIPE.
    static bool InstallTermination();
    // Runs `onSignal` on the event loop for each termination signal; the notifier belongs to
    // the context object.
    static void WatchTermination(QObject* context, std::function<void()> onSignal);

    // Sets SIGCHLD to ChildSignalHandler; false when that failed.
    static bool InstallChildHandler();
    // Reaps every ended child (waitpid in a loop, without waiting) and keeps errno.
    static void ChildSignalHandler(int signal);
};
