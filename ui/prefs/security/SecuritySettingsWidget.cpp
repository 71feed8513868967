// ui/prefs/security/SecuritySettingsWidget.cpp
// The "Security" preference page: the protocols, the certificate lists and cipher dialogs, the password and the insecure-form alert.
#include "ui/prefs/security/SecuritySettingsWidget.h"

#include "core/prefs/Prefs.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/store/SecurityPassword.h"
#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/HorizontalButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/security/StoreCertificateList.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/PreferenceTrace.h"
#include "ui/prefs/security/CertificatesDialog.h"
#include "ui/prefs/security/SSLConfigurationDialog.h"
#include "ui/prefs/security/SecurityTexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The security password prompts: the old one, the new one and its repetition.
constexpr int kOldPassword = 21281;
// All three ids are plain ints that slotSetPassword hands to AskPasswordChange in the order old,
// new, repeat, so a swapped pair would still compile and put the wrong prompt on a field.
constexpr int kNewPassword = 21282;
constexpr int kRepeatPassword = 21283;

}  // namespace

// Builds the groups from top to bottom and connects the buttons, but loads no stored value: the
// check boxes stay off until readSettings fills them. Each widget gets this page or one of its
// groups as parent, so Qt deletes them with the page.
SecuritySettingsWidget::SecuritySettingsWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);

    auto* certificates = new HorizontalButtonGroup(tr("Certificates"), this);
    top->addWidget(certificates);
    m_personal = new QPushButton(tr("&Personal..."), certificates);
    m_authorities = new QPushButton(tr("&Authorities..."), certificates);
    certificates->layout()->addWidget(m_personal);
    certificates->layout()->addWidget(m_authorities);
    connect(m_personal, &QPushButton::clicked, this, &SecuritySettingsWidget::slotPersonalCertificates);
    connect(m_authorities, &QPushButton::clicked, this, &SecuritySettingsWidget::slotAuthoritiesCertificates);

    auto* protocols = new GridButtonGroup(tr("Security protocols"), this, nullptr, 3, 2);
    top->addWidget(protocols);
    m_sslV2 = new QCheckBox(tr("Enable SSL v&2"), protocols);
    m_sslV3 = new QCheckBox(tr("Enable SSL v&3"), protocols);
    m_tls = new QCheckBox(tr("Enable &TLS 1.0"), protocols);
    protocols->layout()->addWidget(m_sslV2, 0, 0);
    protocols->layout()->addWidget(m_sslV3, 1, 0);
    protocols->layout()->addWidget(m_tls, 2, 0);
    // Made without a parent; addLayout below hands it to the group's grid, which then owns it. The
    // stretch after the two buttons takes the spare height and keeps them at the top.
    auto* configure = new QVBoxLayout;
    configure->setSpacing(DialogBase::spacingHint());
    auto* v2 = new QPushButton(tr("&Configure v2..."), protocols);
    auto* v3 = new QPushButton(tr("Co&nfigure v3 and TLS..."), protocols);
    configure->addWidget(v2);
    configure->addWidget(v3);
    configure->addStretch(1);
    // Row 0, column 1, spanning three rows and one column: the buttons stand beside all three
    // protocol boxes instead of stretching the first row.
    protocols->layout()->addLayout(configure, 0, 1, 3, 1);
    connect(v2, &QPushButton::clicked, this, &SecuritySettingsWidget::slotConfigureV2);
    connect(v3, &QPushButton::clicked, this, &SecuritySettingsWidget::slotConfigureV3);

    auto* password = new GridButtonGroup(tr("Password"), this, nullptr, 4, 2);
    top->addWidget(password);
    QGridLayout* grid = password->layout();
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(tr("Ask for password"), password), 0, 0);
    auto* setPassword = new QPushButton(tr("&Set password..."), password);
    grid->addWidget(setPassword, 0, 1);
    connect(setPassword, &QPushButton::clicked, this, &SecuritySettingsWidget::slotSetPassword);
    m_once = new QRadioButton(tr("&Once per session"), password);
    m_everyTime = new QRadioButton(tr("&Every time it's needed"), password);
    auto* afterMinutes = new QRadioButton(tr("As&k for password after X minutes"), password);
    grid->addWidget(m_once, 1, 0);
    grid->addWidget(m_everyTime, 2, 0);
    grid->addWidget(afterMinutes, 3, 0);
    // The choices exclude each other: checking one clears the other two.
    for (QRadioButton* button : {m_once, m_everyTime, afterMinutes})
        password->buttonGroup()->addButton(button);
    auto* minutesRow = new QHBoxLayout;
    auto* minutes = new QSpinBox(password);
    minutes->setObjectName(QStringLiteral("minutes"));
    minutesRow->addWidget(minutes);
    minutesRow->addWidget(new QLabel(tr("minutes"), password), 10, Qt::AlignLeft);
    // Row 3 is the row of the "after X minutes" choice, so the number stands beside the button it
    // belongs to.
    grid->addLayout(minutesRow, 3, 1);

    auto* alert = new VerticalButtonGroup(tr("Show alert"), this);
    top->addWidget(alert);
    m_warnInsecureForm = new QCheckBox(tr("Before submitting a &form insecurely"), alert);
    // The stretch and the top alignment keep the box at the upper edge when the group grows taller
    // than its content.
    alert->layout()->addWidget(m_warnInsecureForm, 1, Qt::AlignTop);
}

SecuritySettingsWidget::~SecuritySettingsWidget() = default;

// The protocol and alert getters ask the check box itself and the page keeps no second copy of the
// state, so writeSettings sees the user's last click.
bool SecuritySettingsWidget::sslV2Enabled() const
{
    return m_sslV2->isChecked();
}

void SecuritySettingsWidget::setSslV2Enabled(bool on)
{
    m_sslV2->setChecked(on);
}

bool SecuritySettingsWidget::sslV3Enabled() const
{
    return m_sslV3->isChecked();
}

void SecuritySettingsWidget::setSslV3Enabled(bool on)
{
    m_sslV3->setChecked(on);
}

bool SecuritySettingsWidget::tlsEnabled() const
{
    return m_tls->isChecked();
}

void SecuritySettingsWidget::setTlsEnabled(bool on)
{
    m_tls->setChecked(on);
}

bool SecuritySettingsWidget::warnInsecureForm() const
{
    return m_warnInsecureForm->isChecked();
}

void SecuritySettingsWidget::setWarnInsecureForm(bool on)
{
    m_warnInsecureForm->setChecked(on);
}

// Has to succeed before the page's other actions can work: writeSettings, the dialogs and the
// password change fetch the editing copy made here and return when there is none. An early return
// leaves every box as it was, the alert box included.
void SecuritySettingsWidget::readSettings(bool)
{
    if (!CreateSecurityEditCopy())
        return;
    const SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    // A settings file that could not be read shows no protocol as set.
    setSslV2Enabled(copy->SettingsLoaded() && copy->SSLv2Enabled());
    setSslV3Enabled(copy->SettingsLoaded() && copy->SSLv3Enabled());
    setTlsEnabled(copy->SettingsLoaded() && copy->TLSv1Enabled());
    // The alert choice comes from the preferences, not from the security store. It is a number
    // there, and anything but 0 checks the box; without current preferences the box keeps its
    // state.
    if (const Prefs* prefs = PagePrefs::Current())
        setWarnInsecureForm(prefs->GetWarnInsecureForm() != 0);
}

// The commit comes last because it saves what SetProtocols has just put into the copy. Without a
// copy the method returns before the preferences too, so the alert choice is not stored either.
void SecuritySettingsWidget::writeSettings()
{
    SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    // The boxes of an unread settings file showed nothing: they do not turn its protocols off.
    if (copy->SettingsLoaded())
        copy->SetProtocols(sslV2Enabled(), sslV3Enabled(), tlsEnabled());
    // Set before the commit and independent of its result: a failed commit does not take the alert
    // choice back.
    if (Prefs* prefs = PagePrefs::Current())
        prefs->SetWarnInsecureForm(warnInsecureForm() ? 1 : 0);
    // Noted before the call, so the trace shows the attempt whether or not it succeeds; a failure
    // adds the second note.
    PreferenceTrace::Note(QStringLiteral("call CommitSecurityEditCopy"));
    if (!CommitSecurityEditCopy())
        PreferenceTrace::Note(QStringLiteral("security store not saved"));
}

// Serves both configure buttons: true opens the dialog for SSL v2, false the one for v3 and TLS. A
// missing copy ends it silently, while unavailable SSL is reported in a box.
void SecuritySettingsWidget::configure(bool sslV2)
{
    const SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    if (copy->SSLUnavailable()) {
        SecurityTexts::InfoBox(SecurityTexts::kSSLUnavailable);
        return;
    }
    // The dialog lives on the stack; exec returns when it is closed, and it is destroyed right
    // after.
    SSLConfigurationDialog dialog(sslV2, this, nullptr, true);
    dialog.exec();
}

void SecuritySettingsWidget::slotConfigureV2()
{
    configure(true);
}

void SecuritySettingsWidget::slotConfigureV3()
{
    configure(false);
}

void SecuritySettingsWidget::slotPersonalCertificates()
{
    // The list may live on the stack although the dialog gets only its address: openCertificates
    // returns after exec has ended, so the list outlives the dialog.
    StoreCertificateList list(CertificateListModel::kPersonalMode);
    openCertificates(&list);
}

void SecuritySettingsWidget::slotAuthoritiesCertificates()
{
    StoreCertificateList list(CertificateListModel::kAuthorityMode);
    openCertificates(&list);
}

// The order of the checks decides which text appears: with no protocol on and no certificates
// available, the box reports kSSLUnavailable and the second check is not reached. A null copy or
// model returns without a box.
void SecuritySettingsWidget::openCertificates(CertificateListSource* model)
{
    const SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy || !model)
        return;
    // Asks the copy, not the page's boxes. The page puts its boxes into the copy in writeSettings,
    // so a protocol just ticked but not yet written does not count here.
    if (!copy->AnyProtocolEnabled()) {
        SecurityTexts::InfoBox(SecurityTexts::kSSLUnavailable);
        return;
    }
    if (!copy->CertificatesAvailable() || copy->SSLUnavailable()) {
        SecurityTexts::InfoBox(SecurityTexts::kNoPublicKey);
        return;
    }
    CertificatesDialog dialog(model, this, nullptr, true);
    dialog.exec();
}

// The passwords pass from the prompts into these two vectors and on to the editing copy's
// ChangePassword. When AskPasswordChange returns false nothing is changed and no box appears; a
// refused change is reported with kPasswordNotSet.
void SecuritySettingsWidget::slotSetPassword()
{
    SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    SSLSecretVector oldPassword;
    SSLSecretVector newPassword;
    // The old password is asked only when the store holds a check value to test it against.
    if (!AskPasswordChange(kOldPassword, kNewPassword, kRepeatPassword, oldPassword, newPassword,
                           copy->HasPasswordCheck()))
        return;
    if (!copy->ChangePassword(oldPassword, newPassword))
        SecurityTexts::InfoBox(SecurityTexts::kPasswordNotSet);
}
