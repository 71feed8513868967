// ui/prefs/privacy/PrivacyWidget.cpp
// The "Privacy" preference page: referrer, automatic redirection, password cookies and the cookie mode as two choice boxes.
#include "ui/prefs/privacy/PrivacyWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/privacy/ServerFilterDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Flag values of the acceptance entries.
constexpr int kCookiesOn = 1;
// Used together with kCookiesOn; without that bit CookieModeOf returns 0 and ignores this one.
constexpr int kSelectedServersOnly = 2;
constexpr int kConfirmEach = 4;
// The flag word of each acceptance entry, by index.
constexpr int kAcceptanceFlags[3] = {0, kCookiesOn | kSelectedServersOnly, kCookiesOn};
// Must match the position of the entry both in kAcceptanceFlags and in the list FillCookieBoxes
// adds.
constexpr int kSelectedServersIndex = 1;

}  // namespace

// Builds the controls without loading values; the two cookie boxes stay empty until readSettings
// fills them through setCookieMode.
PrivacyWidget::PrivacyWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* privacy = new VerticalButtonGroup(tr("Privacy"), this);
    top->addWidget(privacy);
    m_referrer = PageLayout::addCheckBox(privacy, tr("&Enable referrer logging"));
    m_redirection = PageLayout::addCheckBox(privacy, tr("Enable a&utomatic redirection"));
    m_passwordCookies = PageLayout::addCheckBox(privacy, tr("Use cookies to trace password protected documents"));

    auto* cookies = new VerticalButtonGroup(tr("Cookies"), this);
    top->addWidget(cookies);
    m_acceptance = new QComboBox(cookies);
    m_acceptance->setObjectName(QStringLiteral("acceptance"));
    cookies->layout()->addWidget(m_acceptance);
    m_thirdParty = new QComboBox(cookies);
    m_thirdParty->setObjectName(QStringLiteral("thirdparty"));
    cookies->layout()->addWidget(m_thirdParty);
    m_filters = new QPushButton(tr("Edit server &filters..."), cookies);
    cookies->layout()->addWidget(m_filters);
    connect(m_filters, &QPushButton::clicked, this, &PrivacyWidget::slotEditServerFilter);
    m_sessionOnly = PageLayout::addCheckBox(cookies, tr("Throw away new cookies on e&xit"));
    top->addStretch(1);
}

PrivacyWidget::~PrivacyWidget() = default;

// Splits one mode number over two boxes. Zero means no cookies, 1 to 3 accept from all servers and
// 4 to 6 from selected ones; within each group of three the position gives the third-party choice.
// It is static so that the advanced page can fill its own boxes by the same rule.
void PrivacyWidget::FillCookieBoxes(QComboBox* acceptance, QComboBox* thirdParty, int mode)
{
    acceptance->clear();
    acceptance->addItems({tr("Don't accept cookies"), tr("Accept only cookies from selected servers"),
                          tr("Automatically accept all cookies")});
    // The filters store nothing, so choosing this entry would accept every cookie while saying
    // it accepts only some: it is listed but cannot be chosen. A stored 4 to 6 still shows it.
    if (auto* model = qobject_cast<QStandardItemModel*>(acceptance->model())) {
        if (QStandardItem* item = model->item(kSelectedServersIndex))
            item->setEnabled(false);
    }
    // Mode 5 gives flags 3 and entry 1, mode 2 gives flags 1 and entry 2. Any other nonzero
    // number, such as 9, also counts as cookies on and shows entry 2.
    const int flags = (mode != 0 ? kCookiesOn : 0) | (mode >= 4 && mode <= 6 ? kSelectedServersOnly : 0);
    acceptance->setCurrentIndex(flags == 0 ? 0 : flags == (kCookiesOn | kSelectedServersOnly) ? 1 : 2);

    thirdParty->clear();
    thirdParty->addItems({tr("Only accept cookies for the server"), tr("Don't accept third party cookies"),
                          tr("Accept from any servers")});
    // Modes outside 0 to 6 select nothing further: the box shows its first entry.
    switch (mode) {
    // With mode 0 this choice is for display only, as CookieModeOf does not look at the second box
    // while cookies are off.
    case 0:
    case 1:
    case 4:
        thirdParty->setCurrentIndex(1);
        break;
    case 2:
    case 5:
        thirdParty->setCurrentIndex(0);
        break;
    case 3:
    case 6:
        thirdParty->setCurrentIndex(2);
        break;
    default:
        thirdParty->setCurrentIndex(0);
        break;
    }
}

// Reverses FillCookieBoxes, so modes 0 to 6 come back unchanged. A mode outside them does not: 9
// is shown as entries 2 and 0 and comes back as 2.
int PrivacyWidget::CookieModeOf(const QComboBox* acceptance, const QComboBox* thirdParty, bool& confirmation)
{
    const int index = acceptance->currentIndex();
    // An empty box has index -1 and counts as flags 0, which yields mode 0.
    const int flags = index >= 0 && index < 3 ? kAcceptanceFlags[index] : 0;
    // Set before the early return, so the caller's variable gets a value on every path.
    confirmation = (flags & kConfirmEach) != 0;
    if (!(flags & kCookiesOn))
        return 0;
    const bool selected = (flags & kSelectedServersOnly) != 0;
    // Entry order differs from mode order: box entry 0 stands for mode 2 or 5 and entry 1 for mode
    // 1 or 4. The default covers entry 0 and an empty box.
    switch (thirdParty->currentIndex()) {
    case 1:
        return selected ? 4 : 1;
    case 2:
        return selected ? 6 : 3;
    default:
        return selected ? 5 : 2;
    }
}

void PrivacyWidget::setCookieMode(int mode, bool)
{
    FillCookieBoxes(m_acceptance, m_thirdParty, mode);
}

void PrivacyWidget::cookieMode(int& mode, bool& confirmation) const
{
    mode = CookieModeOf(m_acceptance, m_thirdParty, confirmation);
}

void PrivacyWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // Zero and negative values leave the box unchecked.
    m_referrer->setChecked(prefs->GetEnableReferrer() >= 1);
    m_redirection->setChecked(prefs->GetClientPull() != 0);
    m_passwordCookies->setChecked(prefs->GetTrackPasswordCookieUsage() != 0);
    setCookieMode(prefs->GetEnableCookies(), false);
    m_sessionOnly->setChecked(prefs->GetAcceptCookiesSessionOnly() != 0);
}

void PrivacyWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    int mode = 0;
    bool confirmation = false;
    // Must run before the setter below, which stores the referrer flag and the cookie values in
    // one call.
    cookieMode(mode, confirmation);
    prefs->SetReferrerAndCookies(m_referrer->isChecked() ? 1 : 0, mode, confirmation ? 1 : 0,
                                 m_sessionOnly->isChecked() ? 1 : 0);
    prefs->SetClientPull(m_redirection->isChecked() ? 1 : 0);
    prefs->SetTrackPasswordCookieUsage(m_passwordCookies->isChecked() ? 1 : 0);
    // Comes after the last setter, so the commit covers all values of the page.
    PagePrefs::Commit(this);
}

void PrivacyWidget::slotEditServerFilter()
{
    // Lives on the stack and is destroyed on return. Its result is not read, so closing it changes
    // nothing on this page.
    ServerFilterDialog dialog(this, nullptr, true);
    dialog.exec();
}
