// ui/prefs/security/SecuritySettingsDialog.h
// "Security settings": the security page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class SecuritySettingsWidget;

class SecuritySettingsDialog : public PageDialog {
    Q_OBJECT
public:
    SecuritySettingsDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~SecuritySettingsDialog() override;

    SecuritySettingsWidget* page() const { return m_page; }

private:
    SecuritySettingsWidget* m_page;
};
