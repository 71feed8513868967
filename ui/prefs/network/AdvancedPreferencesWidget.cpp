// ui/prefs/network/AdvancedPreferencesWidget.cpp
// The combined connections page: error responses, referrer, cookies, connection limits, FTP paths, identity and name completion.
#include "ui/prefs/network/AdvancedPreferencesWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/apps/ApplicationPathWidget.h"
#include "ui/prefs/network/ErrorStrategyGroup.h"
#include "ui/prefs/network/NameCompletionDialog.h"
#include "ui/prefs/network/NameCompletionWidget.h"
#include "ui/prefs/privacy/PrivacyWidget.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdint>

namespace {

// Shows network and privacy controls on one page and moves their values to and from the current
// Prefs object. readSettings fills the controls and the held name-completion members, and
// writeSettings gathers them and ends with a commit. PrivacyWidget's static helpers translate the
// cookie mode and IdentificationList supplies the identities, so the related pages code both
// alike. slotNameCompletion changes members only; they reach the preferences at the next
// writeSettings. A read should come before a write, because it fills the identity arrays.
QSpinBox* Spin(QWidget* parent, int low, int high)
{
    auto* spin = new QSpinBox(parent);
    // QSpinBox pulls a value outside its range to the nearer bound. A stored limit of 100
    // connections to a server is shown as 64, and the next write stores 64.
    spin->setRange(low, high);
    return spin;
}

}  // namespace

// Creates and connects the controls without loading stored values, so the choice boxes stay empty
// until readSettings. Parent widgets own the controls, which leaves the destructor nothing to
// free.
AdvancedPreferencesWidget::AdvancedPreferencesWidget(QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    m_paths = new ApplicationPathWidget(this, "paths", false);
    left->addWidget(m_paths, 10);
    m_strategy = new ErrorStrategyGroup(this);
    left->addWidget(m_strategy);
    auto* referrerRow = new QWidget(this);
    auto* referrerBox = new QHBoxLayout(referrerRow);
    referrerBox->setContentsMargins(0, 0, 0, 0);
    referrerBox->setSpacing(0);
    referrerBox->addSpacing(DialogBase::spacingHint());
    m_referrer = new QCheckBox(tr("&Enable referrer logging"), referrerRow);
    referrerBox->addWidget(m_referrer);
    left->addWidget(referrerRow);

    auto* cookies = new VerticalButtonGroup(tr("Coo&kies"), this);
    right->addWidget(cookies);
    m_acceptance = new QComboBox(cookies);
    m_acceptance->setObjectName(QStringLiteral("acceptance"));
    m_thirdParty = new QComboBox(cookies);
    m_thirdParty->setObjectName(QStringLiteral("thirdparty"));
    cookies->layout()->addWidget(m_acceptance);
    cookies->layout()->addWidget(m_thirdParty);
    m_sessionOnly = PageLayout::addCheckBox(cookies, tr("Throw away new cookies on e&xit"));
    auto* filters = new QPushButton(tr("Edit server &filters..."), cookies);
    filters->setEnabled(false);
    cookies->layout()->addWidget(filters);

    auto* performance = new GridButtonGroup(tr("Performance"), this, nullptr, 5, 2);
    right->addWidget(performance, 10);
    QGridLayout* grid = performance->layout();
    grid->setRowStretch(4, 10);
    m_synchronousDns = new QCheckBox(tr("Synchronous &DNS"), performance);
    grid->addWidget(m_synchronousDns, 0, 0, 1, 2);
    m_serverConnections = Spin(performance, 1, 64);
    m_totalConnections = Spin(performance, 1, 999);
    m_buffer = Spin(performance, 1, 99);
    m_buffer->setMinimumWidth(4 * fontMetrics().maxWidth());
    const QString labels[3] = {tr("&Max number of connections to a server"), tr("Max &number of connections"),
                               tr("Size of net&work buffer (kbyte)")};
    QSpinBox* spins[3] = {m_serverConnections, m_totalConnections, m_buffer};
    // Labels and spin boxes are paired by index, so both arrays must keep the same order. Grid row
    // 0 belongs to the DNS box, hence row + 1: the buffer at index 2 lands in row 3.
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(labels[row], performance);
        label->setBuddy(spins[row]);
        grid->addWidget(label, row + 1, 0);
        grid->addWidget(spins[row], row + 1, 1);
    }
    m_absoluteFtp = new QCheckBox(tr("&Use absolute FTP paths"), this);
    right->addWidget(m_absoluteFtp);
    m_identification = new QComboBox(this);
    m_identification->setObjectName(QStringLiteral("identification"));
    right->addWidget(m_identification);
    auto* completion = new QPushButton(tr("Server name &completion..."), this);
    right->addWidget(completion);
    connect(completion, &QPushButton::clicked, this, &AdvancedPreferencesWidget::slotNameCompletion);
}

AdvancedPreferencesWidget::~AdvancedPreferencesWidget() = default;

void AdvancedPreferencesWidget::fillIdentificationList(int id, int code)
{
    // The box and both arrays are filled together, so the current index of the box also selects
    // the pair that writeSettings stores.
    IdentificationList::Fill(m_identification, m_ids, m_codes, id, code);
}

void AdvancedPreferencesWidget::setCookieMode(int mode, bool)
{
    PrivacyWidget::FillCookieBoxes(m_acceptance, m_thirdParty, mode);
}

void AdvancedPreferencesWidget::cookieMode(int& mode, bool& confirmation) const
{
    mode = PrivacyWidget::CookieModeOf(m_acceptance, m_thirdParty, confirmation);
}

void AdvancedPreferencesWidget::setErrorStrategy(int value)
{
    m_strategy->setStrategy(value);
}

int AdvancedPreferencesWidget::errorStrategy() const
{
    return m_strategy->strategy();
}

void AdvancedPreferencesWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // The name-completion values have no control on this page and wait in members for
    // slotNameCompletion or writeSettings.
    m_prefix = QString::fromLatin1(prefs->GetHostNameExpansionPrefix());
    m_postfix = QString::fromLatin1(prefs->GetHostNameExpansionPostfix());
    m_expand = prefs->GetEnableHostNameExpansion() != 0;
    m_checkLocal = prefs->GetCheckLocalHostName() != 0;
    m_serverConnections->setValue(prefs->GetMaxConnectionsServer());
    m_totalConnections->setValue(prefs->GetMaxConnectionsTotal());
    m_buffer->setValue(prefs->GetNetworkBufferSize());
    m_synchronousDns->setChecked(prefs->GetSynchronousDNSLookup() >= 1);
    setErrorStrategy(prefs->GetHTTPErrorStrategy());
    m_referrer->setChecked(prefs->GetEnableReferrer() >= 1);
    m_absoluteFtp->setChecked(prefs->GetUseAbsoluteFTPPath() != 0);
    fillIdentificationList(prefs->GetSpoofUserAgentID(), prefs->GetSpoofVersionCode());
    setCookieMode(prefs->GetEnableCookies(), false);
    m_sessionOnly->setChecked(prefs->GetAcceptCookiesSessionOnly() != 0);
}

void AdvancedPreferencesWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // The temporary byte arrays live until the end of this statement, so both pointers are valid
    // for the whole call but not after it.
    prefs->SetHostNameExpansion(m_expand ? 1 : 0, m_checkLocal ? 1 : 0, m_prefix.toLatin1().constData(),
                                m_postfix.toLatin1().constData());
    // The spin ranges end at 64 and 999, so neither cast to 16 bits can lose anything.
    prefs->SetMaxConnectionsServer(static_cast<int16_t>(m_serverConnections->value()));
    prefs->SetMaxConnectionsTotal(static_cast<int16_t>(m_totalConnections->value()));
    prefs->SetNetworkBufferSize(m_buffer->value());
    prefs->SetSynchronousDNSLookup(m_synchronousDns->isChecked() ? 1 : 0);
    prefs->SetHTTPErrorStrategy(errorStrategy());
    prefs->SetUseAbsoluteFTPPath(m_absoluteFtp->isChecked() ? 1 : 0);
    int mode = 0;
    bool confirmation = false;
    cookieMode(mode, confirmation);
    // One setter takes the referrer flag together with the cookie values, so the mode must be
    // worked out first. With the third entry current in both cookie boxes the mode is 3.
    prefs->SetReferrerAndCookies(m_referrer->isChecked() ? 1 : 0, mode, confirmation ? 1 : 0,
                                 m_sessionOnly->isChecked() ? 1 : 0);
    // An empty box reports index -1, which the clamp turns into entry 0, so the arrays are not
    // read out of bounds.
    const int entry = std::clamp(m_identification->currentIndex(), 0, IdentificationList::kEntries - 1);
    prefs->SetUserAgentSpoofing(m_ids[entry], m_codes[entry]);
    PagePrefs::Commit(this);
}

void AdvancedPreferencesWidget::slotNameCompletion()
{
    auto* dialog = new NameCompletionDialog(this, nullptr, true);
    NameCompletionWidget* page = dialog->page();
    page->setLookForLocalMachine(m_checkLocal);
    page->setTryNameCompletion(m_expand);
    page->setStartText(m_prefix);
    page->setEndText(m_postfix);
    // exec returns once the dialog is closed. Any result but Accepted leaves the four members as
    // they were.
    if (dialog->exec() == QDialog::Accepted) {
        m_checkLocal = page->lookForLocalMachine();
        m_expand = page->tryNameCompletion();
        m_prefix = page->startText();
        m_postfix = page->endText();
    }
    // The page is a child of the dialog and goes with it, so its values are copied out first.
    // Without the delete, each click would leave a dialog behind until this widget is destroyed.
    delete dialog;
}
