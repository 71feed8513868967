// ui/prefs/language/AddLanguageDialog.cpp
// "Accept Language": picks one language for the preferred-languages list.
#include "ui/prefs/language/AddLanguageDialog.h"

#include "ui/prefs/language/AddLanguageWidget.h"

// Puts the language picker into a dialog and relays its signals, so that a user of the dialog
// connects to the dialog alone. Accepting first makes the body tell its pick through
// writeSettings, then closes.
AddLanguageDialog::AddLanguageDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Accept Language"), Ok | Cancel, Ok, false)
{
    m_body = new AddLanguageWidget(this, "addlanguage", false);
    setMainWidget(m_body);
    // The signal exists for a table index and for a text, so each overload is named and relayed
    // separately.
    connect(m_body, qOverload<int>(&AddLanguageWidget::selectedLanguage), this,
            qOverload<int>(&AddLanguageDialog::selectedLanguage));
    connect(m_body, qOverload<const QString&>(&AddLanguageWidget::selectedLanguage), this,
            qOverload<const QString&>(&AddLanguageDialog::selectedLanguage));
    connect(m_body, &AddLanguageWidget::accepted, this, &AddLanguageDialog::slotOk);
}

AddLanguageDialog::~AddLanguageDialog() = default;

void AddLanguageDialog::slotOk()
{
    // The pick is emitted before accept, so receivers have it by the time the dialog reports its
    // result.
    slotApply();
    accept();
}

void AddLanguageDialog::slotApply()
{
    m_body->writeSettings();
}
