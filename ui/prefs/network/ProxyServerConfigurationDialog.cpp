// ui/prefs/network/ProxyServerConfigurationDialog.cpp
// "Proxy server preferences": the proxy servers page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/network/ProxyServerConfigurationDialog.h"

#include "ui/prefs/network/ProxyServerConfigurationWidget.h"

ProxyServerConfigurationDialog::ProxyServerConfigurationDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Proxy server preferences"));
    m_page = new ProxyServerConfigurationWidget(this, "proxyserver", false);
    setPage(m_page);
}

ProxyServerConfigurationDialog::~ProxyServerConfigurationDialog() = default;
