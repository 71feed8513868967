// core/dialogs/MessageBoxHost.h
// What the message boxes ask of the user interface and the preferences.
#pragma once

class QString;
class QWidget;

// Installed by the program at start-up; tests install a fake. Without one, script errors
// are not shown and boxes have no parent window.
class MessageBoxHost {
public:
    virtual ~MessageBoxHost();
    // The "JavaScript Errors" preference of section "User Prefs": whether script
    // errors are shown at all.
    virtual bool ScriptErrorsEnabled() = 0;
    // Runs the modal "Script execution error" dialog with the message and the script
    // source; true when the user asked to stop executing the page's scripts.
    virtual bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) = 0;
    // The program's main window, parent of boxes that have no window of their own.
    virtual QWidget* MainWindow() = 0;

    // Installed by the program at start-up (tests install fakes); null uninstalls.
    static void Install(MessageBoxHost* host);
    // The installed implementation, or null.
    static MessageBoxHost* Installed();
};
