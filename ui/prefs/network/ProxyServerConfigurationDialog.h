// ui/prefs/network/ProxyServerConfigurationDialog.h
// "Proxy server preferences": the proxy servers page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class ProxyServerConfigurationWidget;

class ProxyServerConfigurationDialog : public PageDialog {
    Q_OBJECT
public:
    ProxyServerConfigurationDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~ProxyServerConfigurationDialog() override;

    ProxyServerConfigurationWidget* page() const { return m_page; }

private:
    ProxyServerConfigurationWidget* m_page;
};
