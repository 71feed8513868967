// tools/tirel-ui/ToolDialogDisplay.cpp
// The boxes core and the dialogs ask for, printed as `box "CAPTION" "TEXT"` and answered with their default.
#include "ToolDialogDisplay.h"

#include "StepRunner.h"
#include "WidgetDump.h"

int ToolDialogDisplay::ShowMessageBox(const MessageBox& box)
{
    std::string line = "box " + DumpQuoted(box.caption) + " " + DumpQuoted(box.body);
    if (box.textId)
        line += " id=" + std::to_string(box.textId);
    StepRunner::Print(line);
    // The default answer: the first button of the box's set, in Qt's order.
    for (int button : {Ok, Yes, No, Abort, Retry, Ignore, Cancel}) {
        if (box.buttons & button)
            return button;
    }
    return NoButton;
}

QString ToolDialogDisplay::AskSaveFileName(QWidget*, const QString&)
{
    StepRunner::Print("filedialog \"\"");
    return QString();
}
