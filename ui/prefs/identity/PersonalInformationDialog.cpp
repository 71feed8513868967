// ui/prefs/identity/PersonalInformationDialog.cpp
// "Personal information": the personal texts in dialog form; OK only closes, the caller takes the fields.
#include "ui/prefs/identity/PersonalInformationDialog.h"

#include "ui/prefs/identity/IdentityWidget.h"

// Wraps the personal information page in its dialog form and passes field access straight through
// to it, so the dialog holds no texts of its own. Neither button slot here stores anything: a
// caller sets the fields beforehand and takes them back once the dialog is accepted.
PersonalInformationDialog::PersonalInformationDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, true)
{
    setWindowTitle(tr("Personal information"));
    m_page = new IdentityWidget(this, "identity", false, true);
    setPage(m_page);
}

PersonalInformationDialog::~PersonalInformationDialog() = default;

void PersonalInformationDialog::setField(int index, const QString& text)
{
    // An index outside the fields is left to the page, which ignores 13 and above.
    m_page->setField(index, text);
}

QString PersonalInformationDialog::field(int index) const
{
    return m_page->field(index);
}

void PersonalInformationDialog::getFields(QString fields[kPersonalInfoFields]) const
{
    m_page->getFields(fields);
}

void PersonalInformationDialog::setFields(const QString fields[kPersonalInfoFields])
{
    m_page->setFields(fields);
}

void PersonalInformationDialog::slotOk()
{
    accept();
}

void PersonalInformationDialog::slotApply()
{
}
