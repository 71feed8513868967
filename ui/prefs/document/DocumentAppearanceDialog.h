// ui/prefs/document/DocumentAppearanceDialog.h
// "Document appearance": the appearance preference page alone in a dialog with OK and Cancel.
#pragma once

#include "ui/dialogs/DialogBase.h"

class DocumentAppearanceWidget;

class DocumentAppearanceDialog : public DialogBase {
    Q_OBJECT
public:
    DocumentAppearanceDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~DocumentAppearanceDialog() override;

    DocumentAppearanceWidget* page() const { return m_page; }

protected slots:
    void slotOk() override;
    void slotApply() override;
    void slotHelp() override;

private:
    DocumentAppearanceWidget* m_page;
};
