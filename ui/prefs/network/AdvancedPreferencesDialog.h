// ui/prefs/network/AdvancedPreferencesDialog.h
// "Connections preferences": the combined connections page in a dialog whose extra button opens name completion.
#pragma once

#include "ui/dialogs/DialogBase.h"

class AdvancedPreferencesWidget;

class AdvancedPreferencesDialog : public DialogBase {
    Q_OBJECT
public:
    AdvancedPreferencesDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~AdvancedPreferencesDialog() override;

    AdvancedPreferencesWidget* page() const { return m_page; }

protected slots:
    void slotOk() override;
    void slotApply() override;
    void slotHelp() override;

private:
    AdvancedPreferencesWidget* m_page;
};
