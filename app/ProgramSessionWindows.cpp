// app/ProgramSessionWindows.cpp
// The shutdown's view of the window list: writing the windows file.
#include "app/ProgramSessionWindows.h"

#include "core/files/SavePolicy.h"
#include "windows/window/WindowList.h"

bool ProgramSessionWindows::SaveSession(const char* path)
{
    // A run that may not save wants nothing written, which is no failure.
    if (!SavePolicy::SavingAllowed())
        return true;
    return m_windows.SaveSession(path) != 0;
}
