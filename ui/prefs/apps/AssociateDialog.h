// ui/prefs/apps/AssociateDialog.h
// "File types": the file types page alone in a dialog whose New, Edit and Delete buttons stand down the side.
#pragma once

#include "ui/dialogs/DialogBase.h"

class AssociateWidget;

class AssociateDialog : public DialogBase {
    Q_OBJECT
public:
    AssociateDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~AssociateDialog() override;

    AssociateWidget* page() const { return m_page; }

protected slots:
    void slotOk() override;
    void slotApply() override;
    // Help and the three user buttons do nothing.
    void slotHelp() override;
    void slotUser1() override;
    void slotUser2() override;
    void slotUser3() override;

private:
    AssociateWidget* m_page;
};
