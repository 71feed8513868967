// tools/tirel-fetch/ToolDialogs.cpp
// The dialogs of tirel-fetch: every question is answered as the command line says, and the answer printed.
#include "ToolDialogs.h"

#include <cstdio>

int ToolDialogs::ShowMessageBox(const MessageBox& box)
{
    const int button = m_answer == "yes" ? Yes : m_answer == "no" ? No : Cancel;
    const bool offered = (box.buttons & button) != 0;
    std::printf("box %d %s\n", box.textId, offered ? m_answer.c_str() : "none");
    std::fflush(stdout);
    return offered ? button : NoButton;
}
