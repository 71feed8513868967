// ui/prefs/HomePageDialog.cpp
// "Set home page": the window and global home addresses, each filled from the active window on request.
#include "ui/prefs/HomePageDialog.h"

#include "core/prefs/Prefs.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/prefs/PagePrefs.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Shows two address fields, each with a button that copies in the active document window's
// address. Showing the dialog loads the global field from the current Prefs through setVisible and
// readSettings, and slotOk writes that field back. Both buttons rely on activeAddress, which needs
// the dialog's parent to be the MainWindow; with another parent they do nothing.
HomePageDialog::HomePageDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Set home page"), Help | Ok | Cancel, Ok, false)
{
    QWidget* body = makeMainWidget();
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacingHint());
    // Row 4 holds no widget; it takes the spare height so that the fields stay together at the
    // top.
    grid->setRowMinimumHeight(4, spacingHint());
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);

    m_window = new QLineEdit(body);
    m_window->setObjectName(QStringLiteral("window"));
    m_window->setMinimumWidth(fontMetrics().maxWidth() * 20);
    auto* windowLabel = new QLabel(tr("&Window home page"), body);
    windowLabel->setBuddy(m_window);
    grid->addWidget(windowLabel, 0, 0, 1, 2);
    grid->addWidget(m_window, 1, 0);
    auto* useWindow = new QPushButton(tr("&Use active"), body);
    // Keeps this button from becoming the default when focused, so Enter still means OK.
    useWindow->setAutoDefault(false);
    grid->addWidget(useWindow, 1, 1);
    connect(useWindow, &QPushButton::clicked, this, &HomePageDialog::slotUseActiveWindow);

    m_global = new QLineEdit(body);
    m_global->setObjectName(QStringLiteral("global"));
    auto* globalLabel = new QLabel(tr("&Global home page"), body);
    globalLabel->setBuddy(m_global);
    grid->addWidget(globalLabel, 2, 0, 1, 2);
    grid->addWidget(m_global, 3, 0);
    auto* useGlobal = new QPushButton(tr("Use &active"), body);
    useGlobal->setAutoDefault(false);
    grid->addWidget(useGlobal, 3, 1);
    connect(useGlobal, &QPushButton::clicked, this, &HomePageDialog::slotUseActiveGlobal);

    m_window->setFocus();
}

HomePageDialog::~HomePageDialog() = default;

void HomePageDialog::readSettings()
{
    const Prefs* prefs = PagePrefs::Current();
    const char* home = prefs ? prefs->GetHomeURL() : nullptr;
    // A missing Prefs or a null address shows as an empty field. The Latin-1 conversion matches
    // the one in slotOk.
    m_global->setText(QString::fromLatin1(home ? home : ""));
}

void HomePageDialog::setVisible(bool visible)
{
    // Loads only on the change from hidden to shown, so a repeated show call does not discard what
    // the user has typed. Each reopening replaces the global field with the stored address, while
    // the window field keeps its text.
    if (visible && !isVisible())
        readSettings();
    DialogBase::setVisible(visible);
}

bool HomePageDialog::activeAddress(QString& address) const
{
    // The cast gives null for a missing parent or one of another class. On false the address is
    // left untouched, and the callers then leave their field as it was.
    auto* main = qobject_cast<MainWindow*>(parentWidget());
    DocumentWindow* active = main ? main->activeDocumentWindow() : nullptr;
    if (!active)
        return false;
    address = active->currentUrl();
    return true;
}

void HomePageDialog::slotUseActiveWindow()
{
    QString address;
    if (activeAddress(address))
        m_window->setText(address);
}

void HomePageDialog::slotUseActiveGlobal()
{
    QString address;
    if (activeAddress(address))
        m_global->setText(address);
}

void HomePageDialog::slotOk()
{
    // Without a current Prefs nothing is stored, yet the dialog still closes as accepted. The
    // converted bytes live only until the call ends.
    if (Prefs* prefs = PagePrefs::Current())
        prefs->SetHomeURL(m_global->text().toLatin1().constData());
    accept();
}

void HomePageDialog::slotHelp()
{
}

void HomePageDialog::showEvent(QShowEvent* event)
{
    DialogBase::showEvent(event);
    m_window->setFocus();
}
