// app/Trace.cpp
// The start-up trace: one line per step, appended to the file that TIREL_TRACE names.
#include "app/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
// A negative number means that no trace is open; Line, IsOpen and Close all test for it.
int g_traceFile = -1;
}

void Trace::OpenFromEnvironment()
{
    // An earlier trace is closed first, so a second call leaks no descriptor, and tracing stays
    // off when the variable is unset or empty.
    Close();
    const char* path = std::getenv("TIREL_TRACE");
    if (!path || !*path)
        return;
    g_traceFile = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (g_traceFile < 0)
        std::fprintf(stderr, "tirel: cannot write %s: %s\n", path, std::strerror(errno));
}

void Trace::Close()
{
    if (g_traceFile >= 0)
        ::close(g_traceFile);
    g_traceFile = -1;
}

bool Trace::IsOpen()
{
    return g_traceFile >= 0;
}

void Trace::Line(const std::string& text)
{
    if (g_traceFile < 0)
        return;
    // Text and newline are joined first, so that one write call normally carries the whole line.
    const std::string line = text + "\n";
    size_t done = 0;
    // A write may take only part of the line, so the next one goes on at done. An interrupted call
    // is repeated; another error drops the rest of the line.
    while (done < line.size()) {
        ssize_t n = ::write(g_traceFile, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void Trace::Create(const char* name)
{
    Line(std::string("create ") + name);
}

void Trace::Destroy(const char* name)
{
    Line(std::string("destroy ") + name);
}

void Trace::Step(const char* name, const char* why)
{
    Line(std::string("step ") + name + " (" + why + ")");
}
