// ui/prefs/privacy/ServerFilterDialog.h
// "Cookie server filters": the filter controls in a dialog with Add, Remove, Refuse and OK down the side.
#pragma once

#include "ui/dialogs/DialogBase.h"

class ServerFilterWidget;

class ServerFilterDialog : public DialogBase {
    Q_OBJECT
public:
    ServerFilterDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~ServerFilterDialog() override;

    ServerFilterWidget* page() const { return m_page; }

protected slots:
    // The Help button carries "Add".
    void slotHelp() override;
    void slotOk() override;
    void slotApply() override;
    void slotUser1() override;
    void slotUser2() override;

private:
    ServerFilterWidget* m_page;
};
