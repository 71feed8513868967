// app/ProgramHistoryEntries.h
// The shutdown's and the start-up's view of the global history: its file written at exit and read back at start.
#pragma once

#include "app/SaveStateOnExit.h"

class GlobalHistory;

class ProgramHistoryEntries : public HistoryEntries {
public:
    explicit ProgramHistoryEntries(GlobalHistory& history) : m_history(history) {}
    void Write(StdioFile& file) override;
    // Reads the history file back in file order, so the visits of earlier runs are kept; damage
    // is reported as for the other stored files and what came before it is kept.
    void ReadFile(const char* path);

private:
    GlobalHistory& m_history;
};
