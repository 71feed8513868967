// app/SaveStateOnExit.h
// Saves the open windows (when the preferences ask) and the global history when the program ends.
#pragma once

class Prefs;
class StdioFile;

// What the shutdown asks of the window list: the windows file written (true when written).
// The windows subsystem implements it; until then no window list exists.
class SessionWindows {
public:
    virtual ~SessionWindows();
    virtual bool SaveSession(const char* path) = 0;
};

// What the shutdown asks of the global history: every entry written into the open file.
class HistoryEntries {
public:
    virtual ~HistoryEntries();
    virtual void Write(StdioFile& file) = 0;
};

class SaveStateOnExit {
public:
    // With "Save Windows" set, the window list writes its windows file (a null path: the
    // one the preferences derive). When a history exists, its file (the preferences'
    // global-history path, cut to 4093 characters) is written in text mode through
    // StdioFile: a private temporary file renamed over the old one only when every line
    // was written. False when a wanted write failed (the old files are kept).
    static bool Run(Prefs& prefs, SessionWindows* windows, HistoryEntries* history);
};
