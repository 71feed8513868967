// app/Trace.h
// The start-up trace: one line per step, appended to the file that TIREL_TRACE names.
#pragma once

#include <string>

// Without TIREL_TRACE nothing is written. Each line reaches the file at once (one write
// call, the file opened for appending), so a trace read while the program runs, or after
// it was killed, holds every step done so far.
class Trace {
public:
    static void OpenFromEnvironment();
    static void Close();
    static bool IsOpen();

    static void Line(const std::string& text);
    // "create NAME" and "destroy NAME": an object was made or deleted at this step.
    static void Create(const char* name);
    static void Destroy(const char* name);
    // "step NAME (WHY)": a step that keeps its place in the order and makes or deletes
    // nothing; WHY says why ("not built": its subsystem does not exist yet).
    static void Step(const char* name, const char* why = "not built");
};
