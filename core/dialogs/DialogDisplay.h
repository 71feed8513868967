// core/dialogs/DialogDisplay.h
// What core asks the widget layer to show: modal message boxes and the save-file dialog.
#pragma once

#include <QString>

class QWidget;

// core links Qt Core only; the program installs the widget implementation (app/), tests a
// fake. Without one, nothing is shown: a box answers NoButton, as if closed unanswered, and
// the save dialog gives no name.
class DialogDisplay {
public:
    // The icons and buttons of a box. The numbers are Qt's own (QMessageBox), so the widget
    // implementation passes them through unchanged.
    enum Icon {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Critical = 3,
        Question = 4
    };
    enum Button {
        NoButton = 0,
        Ok = 0x00000400,
        Yes = 0x00004000,
        No = 0x00010000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Cancel = 0x00400000,
    };

    struct MessageBox {
        Icon icon = NoIcon;
        QString caption;
        QString body;
        int buttons = Ok;  // a set of Button values
        QWidget* parent = nullptr;
        int textId = 0;          // the numeric id of the box's text, 0 when it has none
        bool plainText = false;  // the body is shown as plain text (a page's own text)
    };

    virtual ~DialogDisplay();
    // Shows the box modally and returns the button pressed, or NoButton.
    virtual int ShowMessageBox(const MessageBox& box) = 0;
    // Asks for a file name to save to, starting from startName; empty when cancelled.
    virtual QString AskSaveFileName(QWidget* parent, const QString& startName) = 0;

    // Installed by the program at start-up (tests install fakes); null uninstalls.
    static void Install(DialogDisplay* display);
    // The installed implementation, or null.
    static DialogDisplay* Installed();
};
