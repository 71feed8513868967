// url/pages/GlobalHistoryAccess.h
// The seam through which the history page reads the global history that the window layer keeps.
#pragma once

#include <ctime>

// A cursor over the global history, first entry to last. Installed by the program once the
// history exists; with none installed the history page has no rows.
class GlobalHistoryAccess {
public:
    virtual ~GlobalHistoryAccess();
    // Moves to the first or the next entry and answers its address, null past the last.
    virtual const char* First() = 0;
    virtual const char* Next() = 0;
    // The title (or null) and the last-visit time of the entry under the cursor.
    virtual const char* GetTitle() const = 0;
    virtual time_t GetTime() const = 0;

    // Installed by the program (tests install fakes); null uninstalls.
    static void Install(GlobalHistoryAccess* history);
    static GlobalHistoryAccess* Installed();
};
