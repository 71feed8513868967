// tools/tirel-ui/ToolDialogDisplay.h
// The boxes core and the dialogs ask for, printed as `box "CAPTION" "TEXT"` and answered with their default.
#pragma once

#include "core/dialogs/DialogDisplay.h"

class ToolDialogDisplay : public DialogDisplay {
public:
    int ShowMessageBox(const MessageBox& box) override;
    QString AskSaveFileName(QWidget* parent, const QString& startName) override;
};
