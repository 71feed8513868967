// windows/seams/GlobalHistoryServices.h
// Where a window records a visit with its title, until the global history exists.
#pragma once

#include <ctime>

// The global history installs itself here once it exists; tests install fakes. Without
// one there is no global history: nothing is recorded.
class GlobalHistoryServices {
public:
    virtual ~GlobalHistoryServices();
    // Records a visit: the address (a name without password), its title and the time.
    virtual void Add(const char* address, const char* title, time_t when) = 0;

    static void Install(GlobalHistoryServices* services);
    // The installed history, or null when there is none.
    static GlobalHistoryServices* Installed();
};
