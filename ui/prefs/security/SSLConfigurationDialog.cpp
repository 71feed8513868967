// ui/prefs/security/SSLConfigurationDialog.cpp
// "SSL v2" or "SSL v3": the cipher list of one protocol family in a dialog with Help, OK and Cancel.
#include "ui/prefs/security/SSLConfigurationDialog.h"

#include "ui/prefs/security/SSLConfigurationWidget.h"

SSLConfigurationDialog::SSLConfigurationDialog(bool sslV2, QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, sslV2 ? tr("SSL v2") : tr("SSL v3"), Help | Ok | Cancel, Ok, false)
{
    m_page = new SSLConfigurationWidget(sslV2, this, "sslwidget", false);
    setMainWidget(m_page);
}

SSLConfigurationDialog::~SSLConfigurationDialog() = default;

void SSLConfigurationDialog::slotHelp()
{
}

void SSLConfigurationDialog::slotOk()
{
    slotApply();
    accept();
}

void SSLConfigurationDialog::slotApply()
{
    m_page->writeSettings();
}
