// core/viewers/ProgramStarter.h
// Starts an outside program with fork and exec from an argument list, never through a shell; a developer tool may take the start over.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The one place the browser starts outside programs (source viewer, mail, telnet). The child
// runs only exec: no destructor, exit handler or X connection of the parent runs there. The
// program's SIGCHLD handler reaps it; nobody waits here.
class ProgramStarter {
public:
    // Takes every start instead of forking (true: counted as started).
    using Hook = std::function<bool(const std::vector<std::string>& arguments)>;

    // Starts arguments[0] with the rest as its arguments. When exec fails the child prints
    // failureFormat (one %s: the reason) to its standard output, unless it is null, and ends
    // with failureStatus. False, with errno set, when there is nothing to run or no child.
    static bool Start(const std::vector<std::string>& arguments, const char* failureFormat = nullptr,
                      int failureStatus = 127);
    static void SetHook(Hook hook);
};
