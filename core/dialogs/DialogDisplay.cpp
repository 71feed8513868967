// core/dialogs/DialogDisplay.cpp
// What core asks the widget layer to show: modal message boxes and the save-file dialog.
#include "core/dialogs/DialogDisplay.h"

namespace {
DialogDisplay* g_dialogDisplay = nullptr;
}

DialogDisplay::~DialogDisplay()
{
    if (g_dialogDisplay == this)
        g_dialogDisplay = nullptr;
}

void DialogDisplay::Install(DialogDisplay* display)
{
    g_dialogDisplay = display;
}

DialogDisplay* DialogDisplay::Installed()
{
    return g_dialogDisplay;
}
