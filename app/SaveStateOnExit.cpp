// app/SaveStateOnExit.cpp
// Saves the open windows (when the preferences ask) and the global history when the program ends.
#include "app/SaveStateOnExit.h"

#include "core/prefs/Prefs.h"
#include "core/files/SavePolicy.h"
#include "core/files/StdioFile.h"

#include <vector>

SessionWindows::~SessionWindows() = default;
HistoryEntries::~HistoryEntries() = default;

bool SaveStateOnExit::Run(Prefs& prefs, SessionWindows* windows, HistoryEntries* history)
{
    bool ok = true;
    if (windows && prefs.GetSaveWindows())
        ok = windows->SaveSession(nullptr) && ok;
    // A run that may not save writes no history either, which is no failure.
    if (history && SavePolicy::SavingAllowed()) {
        std::vector<char> path(4094 + 1, '\0');
        const char* configured = prefs.GetGlobalHistoryFile();
        CopyPath(path.data(), configured ? configured : "");
        if (!PathHasText(path.data()))
            return ok;
        StdioFile file;
        if (file.Open(path.data(), StdioFile::Write, 0, 0) != 0)
            return false;
        history->Write(file);
        ok = file.Close() && ok;
    }
    return ok;
}
