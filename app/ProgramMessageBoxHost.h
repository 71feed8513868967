// app/ProgramMessageBoxHost.h
// What the message boxes ask of the program: the script-error preference and the main window.
#pragma once

#include "core/dialogs/MessageBoxHost.h"

// The "Script execution error" dialog is shown only while "JavaScript Errors" is on (the
// message-box service asks ScriptErrorsEnabled first).
class ProgramMessageBoxHost : public MessageBoxHost {
public:
    bool ScriptErrorsEnabled() override;
    bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) override;
    QWidget* MainWindow() override;
};
