// ui/prefs/network/ProxyServerConfigurationWidget.h
// The "Proxy servers" preference page: a server and a use flag per proxied scheme, and the hosts reached directly.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The fields show each server as the file holds it, without a user name or password. A field
// left as shown hands the held server back, so credentials given for the run stay in memory;
// the preferences never write them to the file.
class ProxyServerConfigurationWidget : public ConfigureWidget {
    Q_OBJECT
public:
    static constexpr int kSchemes = 5;

    ProxyServerConfigurationWidget(QWidget* parent, const char* name, bool margin);
    ~ProxyServerConfigurationWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

private:
    // HTTP, HTTPS, FTP, Gopher, WAIS.
    QCheckBox* m_use[kSchemes];
    QLineEdit* m_server[kSchemes];
    // The servers as read (credentials included) and as shown.
    QString m_held[kSchemes];
    QString m_shown[kSchemes];
    QCheckBox* m_noProxyCheck;
    QPlainTextEdit* m_noProxy;
};
