// ui/prefs/ButtonStatusBarDialog.h
// "Toolbars": the toolbar page alone in a dialog of its own.
#pragma once

#include "ui/dialogs/DialogBase.h"

class ToolbarWidget;

// OK writes the page and closes; Help does nothing.
class ButtonStatusBarDialog : public DialogBase {
    Q_OBJECT
public:
    ButtonStatusBarDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~ButtonStatusBarDialog() override;

    ToolbarWidget* page() const { return m_page; }

protected slots:
    void slotOk() override;
    void slotApply() override;
    void slotHelp() override;

private:
    ToolbarWidget* m_page;
};
