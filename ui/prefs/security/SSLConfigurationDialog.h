// ui/prefs/security/SSLConfigurationDialog.h
// "SSL v2" or "SSL v3": the cipher list of one protocol family in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/dialogs/DialogBase.h"

class SSLConfigurationWidget;

class SSLConfigurationDialog : public DialogBase {
    Q_OBJECT
public:
    SSLConfigurationDialog(bool sslV2, QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~SSLConfigurationDialog() override;

    SSLConfigurationWidget* page() const { return m_page; }

protected slots:
    void slotHelp() override;
    void slotOk() override;
    // Stores the selection in the editing copy and leaves the dialog open.
    void slotApply() override;

private:
    SSLConfigurationWidget* m_page;
};
