// tools/tirel-window/ToolHistory.h
// The tool's global history: installed for its windows, read from and written to the home's history file as the program does.
#pragma once

#include "windows/history/GlobalHistory.h"

#include <string>

class Window;

class ToolHistory {
public:
    // With a history file (the tool's --home), its entries are read back first; damage is
    // reported on standard error as the program reports it.
    ToolHistory(int maximum, std::string path);
    // Uninstalls the history; with a file, writes it (a private file renamed over the old).
    ~ToolHistory();

    // False when the file could not be written.
    bool Save();
    // One line per entry, newest first: "ghistory N \"TITLE\" ADDRESS SECONDS".
    void Print(const Window* window) const;

private:
    GlobalHistory m_history;
    std::string m_path;
    bool m_saved = false;
};
