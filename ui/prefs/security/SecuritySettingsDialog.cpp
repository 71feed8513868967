// ui/prefs/security/SecuritySettingsDialog.cpp
// "Security settings": the security page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/security/SecuritySettingsDialog.h"

#include "ui/prefs/security/SecuritySettingsWidget.h"

SecuritySettingsDialog::SecuritySettingsDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Security settings"));
    m_page = new SecuritySettingsWidget(this, "security", false);
    setPage(m_page);
}

SecuritySettingsDialog::~SecuritySettingsDialog() = default;
