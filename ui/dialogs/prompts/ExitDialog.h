// ui/dialogs/prompts/ExitDialog.h
// The confirmation asked before the main window closes, holding the exit preferences.
#pragma once

#include "ui/dialogs/DialogBase.h"

class ExitWidget;

// exec answers 1 when the user confirmed; OK stores the widget's settings first.
class ExitDialog : public DialogBase {
    Q_OBJECT
public:
    ExitDialog(QWidget* parent = nullptr, const char* name = "exit", bool modal = true);
    ~ExitDialog() override;

    ExitWidget* exitWidget() const { return m_widget; }

protected slots:
    void slotOk() override;

private:
    ExitWidget* m_widget = nullptr;
};
