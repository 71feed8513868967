// app/ProgramMessageBoxHost.cpp
// What the message boxes ask of the program: the script-error preference and the main window.
#include "app/ProgramMessageBoxHost.h"

#include "ui/dialogs/prompts/ScriptErrorDialog.h"

#include "ui/main/MainWindow.h"
#include "app/Globals.h"
#include "core/prefs/Prefs.h"

bool ProgramMessageBoxHost::ScriptErrorsEnabled()
{
    const Globals& g = TheGlobals();
    return g.prefs && g.prefs->GetJavaScriptErrors();
}

bool ProgramMessageBoxHost::RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source)
{
    return ScriptErrorDialog::Run(parent, message, source);
}

QWidget* ProgramMessageBoxHost::MainWindow()
{
    return TheGlobals().mainWindow.get();
}
