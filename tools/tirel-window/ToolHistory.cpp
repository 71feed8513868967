// tools/tirel-window/ToolHistory.cpp
// The tool's global history and its file.
#include "ToolHistory.h"

#include "core/files/DamagedFile.h"
#include "core/files/StdioFile.h"
#include "doc/text/DumpText.h"
#include "windows/window/Window.h"

#include <cstdio>

#include <sys/stat.h>

// Keeps the global history for one run of the tool: the constructor reads the file and installs
// the list for the windows, Save writes it out, and Print lists it. The list is read before it is
// installed, so pages never see it half filled. An empty path means a history in memory only, for
// which reading and saving are skipped.
ToolHistory::ToolHistory(int maximum, std::string path) : m_history(maximum), m_path(std::move(path))
{
    if (!m_path.empty()) {
        const GlobalHistory::ReadResult result = m_history.Read(m_path.c_str());
        if (result.opened && result.damaged)
            DamagedFile::Report(m_path, false);
    }
    GlobalHistoryServices::Install(&m_history);
    GlobalHistoryAccess::Install(&m_history);
}

ToolHistory::~ToolHistory()
{
    // Both pointers are cleared while m_history still lives, since members are destroyed only
    // after this body.
    GlobalHistoryAccess::Install(nullptr);
    GlobalHistoryServices::Install(nullptr);
}

bool ToolHistory::Save()
{
    if (m_path.empty() || m_saved)
        return true;
    m_saved = true;
    // The program makes its folder at the first start; so does the tool (0700).
    const size_t slash = m_path.rfind('/');
    // For "/h/.tirel/historyrc" this makes "/h/.tirel", the last level only. The result is ignored
    // because the folder usually exists already; a real failure shows when the file is opened.
    if (slash != std::string::npos && slash > 0)
        ::mkdir(m_path.substr(0, slash).c_str(), 0700);
    StdioFile file;
    if (file.Open(m_path.c_str(), StdioFile::Write, 0, 0) != 0)
        return false;
    m_history.Write(file);
    // Closing can fail too, so its result is the answer.
    return file.Close();
}

void ToolHistory::Print(const Window* window) const
{
    const std::string head = std::to_string(window ? window->GetId() : 0) + " ghistory ";
    int number = 0;
    for (const GlobalHistory::Entry& entry : m_history.Entries()) {
        std::string line = head + std::to_string(++number) + " ";
        AppendQuoted(line, entry.title.data(), entry.title.size());
        line += " " + entry.address + " " + std::to_string(static_cast<long long>(entry.time)) + "\n";
        std::fputs(line.c_str(), stdout);
    }
    std::fflush(stdout);
}
