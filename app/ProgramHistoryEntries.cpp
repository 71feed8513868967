// app/ProgramHistoryEntries.cpp
// Writing the global history at exit and reading it back at start-up.
#include "app/ProgramHistoryEntries.h"

#include "core/files/DamagedFile.h"
#include "windows/history/GlobalHistory.h"

void ProgramHistoryEntries::Write(StdioFile& file)
{
    m_history.Write(file);
}

void ProgramHistoryEntries::ReadFile(const char* path)
{
    const GlobalHistory::ReadResult result = m_history.Read(path);
    if (result.opened && result.damaged)
        DamagedFile::Report(path);
}
