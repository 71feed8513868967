// core/messages/WindowListHooks.h
// What the message service asks of the list of windows: a new document window.
#pragma once

class WindowHooks;

// Installed by the program once its window list exists; absent before that.
class WindowListHooks {
public:
    virtual ~WindowListHooks();
    // A new document window, or null when none is made.
    virtual WindowHooks* OpenNewWindow() = 0;

    static void Install(WindowListHooks* hooks);
    static WindowListHooks* Installed();
};
