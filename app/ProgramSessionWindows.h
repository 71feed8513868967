// app/ProgramSessionWindows.h
// The shutdown's view of the window list: writing the windows file.
#pragma once

#include "app/SaveStateOnExit.h"

class WindowList;

class ProgramSessionWindows : public SessionWindows {
public:
    explicit ProgramSessionWindows(WindowList& windows) : m_windows(windows) {}
    // The windows file at the path (null: the preference's); true when it was written.
    bool SaveSession(const char* path) override;

private:
    WindowList& m_windows;
};
