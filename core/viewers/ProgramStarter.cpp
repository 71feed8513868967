// core/viewers/ProgramStarter.cpp
// Starts an outside program with fork and exec from an argument list, never through a shell; a developer tool may take the start over.
#include "core/viewers/ProgramStarter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

ProgramStarter::Hook& CurrentHook()
{
    static ProgramStarter::Hook hook;
    return hook;
}

}  // namespace

void ProgramStarter::SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}

bool ProgramStarter::Start(const std::vector<std::string>& arguments, const char* failureFormat, int failureStatus)
{
    if (arguments.empty() || arguments.front().empty()) {
        errno = ENOENT;
        return false;
    }
    if (CurrentHook())
        return CurrentHook()(arguments);
    // The child's argument array is made before the fork: the child only calls exec.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        if (failureFormat) {
            std::printf(failureFormat, std::strerror(errno));
            std::fflush(stdout);
        }
        ::_exit(failureStatus);
    }
    return child > 0;
}
