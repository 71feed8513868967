// app/ProgramMessageBoxHost.h
// What the message boxes ask of the program: the script-error preference and the main window.
#pragma once

#include "core/dialogs/MessageBoxHost.h"

// The "Script execution error" dialog belongs to the user interface, which is not built
// yet: until then no dialog is shown and the page's scripts are not stopped.
class ProgramMessageBoxHost : public MessageBoxHost {
public:
    bool ScriptErrorsEnabled() override;
    bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) override;
    QWidget* MainWindow() override;
};
