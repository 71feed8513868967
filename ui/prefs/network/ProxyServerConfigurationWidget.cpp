// ui/prefs/network/ProxyServerConfigurationWidget.cpp
// The "Proxy servers" preference page: a server and a use flag per proxied scheme, and the hosts reached directly.
#include "ui/prefs/network/ProxyServerConfigurationWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>

// Pairs a use flag with a server field for each scheme and adds a list of hosts that bypass the
// proxy. Every array here is indexed by scheme, and the same order is used for the ProxyScheme
// cast and for the flag and server arguments, so the order must change everywhere or nowhere.
// readSettings keeps each server both as held and as shown, and writeSettings compares against the
// shown text to decide which one to store.
ProxyServerConfigurationWidget::ProxyServerConfigurationWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* group = new GridButtonGroup(tr("Proxy servers"), this, nullptr, 7, 2);
    top->addWidget(group);
    QGridLayout* grid = group->layout();
    const QString texts[kSchemes] = {tr("H&TTP"), tr("HTTP&S"), tr("&FTP"), tr("&Gopher"), tr("&WAIS")};
    const char* names[kSchemes] = {"http", "https", "ftp", "gopher", "wais"};
    for (int scheme = 0; scheme < kSchemes; ++scheme) {
        m_use[scheme] = new QCheckBox(texts[scheme], group);
        m_server[scheme] = new QLineEdit(group);
        m_server[scheme]->setObjectName(QString::fromLatin1(names[scheme]));
        // The check box starts unchecked and toggled fires only on a change, so the matching
        // disabled state has to be set by hand.
        m_server[scheme]->setEnabled(false);
        connect(m_use[scheme], &QCheckBox::toggled, m_server[scheme], &QWidget::setEnabled);
        grid->addWidget(m_use[scheme], scheme, 0);
        grid->addWidget(m_server[scheme], scheme, 1);
    }
    m_noProxyCheck = new QCheckBox(tr("&Don't use proxy on"), group);
    grid->addWidget(m_noProxyCheck, 6, 0, 1, 2);
    m_noProxy = new QPlainTextEdit(group);
    m_noProxy->setObjectName(QStringLiteral("noproxy"));
    m_noProxy->setEnabled(false);
    m_noProxy->setMinimumHeight(7 * fontMetrics().lineSpacing());
    connect(m_noProxyCheck, &QCheckBox::toggled, m_noProxy, &QWidget::setEnabled);
    grid->addWidget(m_noProxy, 7, 0, 1, 2);
}

ProxyServerConfigurationWidget::~ProxyServerConfigurationWidget() = default;

void ProxyServerConfigurationWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    for (int scheme = 0; scheme < kSchemes; ++scheme) {
        const char* server = prefs->GetProxyServer(static_cast<Prefs::ProxyScheme>(scheme));
        // A null server becomes an empty string, so both copies and the field are always set.
        m_held[scheme] = QString::fromLatin1(server ? server : "");
        m_shown[scheme] =
            QString::fromLatin1(Prefs::ProxyServerWithoutCredentials(m_held[scheme].toLatin1().toStdString()).c_str());
        m_server[scheme]->setText(m_shown[scheme]);
    }
    int flags[kSchemes] = {};
    prefs->GetProxyUseFlags(&flags[0], &flags[1], &flags[2], &flags[3], &flags[4]);
    for (int scheme = 0; scheme < kSchemes; ++scheme)
        m_use[scheme]->setChecked(flags[scheme] != 0);
    const char* list = prefs->GetNoProxyServers();
    m_noProxy->setPlainText(QString::fromLatin1(list ? list : ""));
    m_noProxyCheck->setChecked(prefs->GetNoProxyServersCheck() != 0);
}

void ProxyServerConfigurationWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    auto used = [this](int scheme) { return m_use[scheme]->isChecked() ? 1 : 0; };
    prefs->SetProxyUseFlags(used(0), used(1), used(2), used(3), used(4));
    // Keeps the converted bytes alive until SetProxyServers has been called with pointers into
    // them.
    QByteArray servers[kSchemes];
    for (int scheme = 0; scheme < kSchemes; ++scheme) {
        const QString text = m_server[scheme]->text();
        // If user:pass@proxy:8080 is held and proxy:8080 shown, an untouched field passes on the
        // held text with its credentials. Editing the field to proxy:8081 passes on just that.
        servers[scheme] = (text == m_shown[scheme] ? m_held[scheme] : text).toLatin1();
    }
    prefs->SetProxyServers(servers[0].constData(), servers[1].constData(), servers[2].constData(),
                           servers[3].constData(), servers[4].constData());
    // The setter also takes the local-names flag, which has no control on this page, so its
    // current value is passed back unchanged.
    prefs->SetNoProxyServers(m_noProxy->toPlainText().toLatin1().constData(), m_noProxyCheck->isChecked() ? 1 : 0,
                             prefs->GetUseProxyOnLocalNamesCheck());
    PagePrefs::Commit(this);
}
