// ui/prefs/network/AdvancedPreferencesDialog.cpp
// "Connections preferences": the combined connections page in a dialog whose extra button opens name completion.
#include "ui/prefs/network/AdvancedPreferencesDialog.h"

#include "ui/prefs/network/AdvancedPreferencesWidget.h"

AdvancedPreferencesDialog::AdvancedPreferencesDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, QString(), Help | Ok | Cancel | User1, Ok, true, tr("Server name &completion..."))
{
    m_page = new AdvancedPreferencesWidget(this, "pref", false);
    setWindowTitle(tr("Connections preferences"));
    setMainWidget(m_page);
    connect(this, &DialogBase::user1Clicked, m_page, &AdvancedPreferencesWidget::slotNameCompletion);
}

AdvancedPreferencesDialog::~AdvancedPreferencesDialog() = default;

void AdvancedPreferencesDialog::slotOk()
{
    m_page->writeSettings();
    accept();
}

void AdvancedPreferencesDialog::slotApply()
{
    m_page->writeSettings();
}

void AdvancedPreferencesDialog::slotHelp()
{
}
