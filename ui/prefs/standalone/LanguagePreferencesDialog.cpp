// ui/prefs/standalone/LanguagePreferencesDialog.cpp
// "Language": the language preference page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/standalone/LanguagePreferencesDialog.h"

#include "ui/prefs/language/LanguagePreferencesWidget.h"

LanguagePreferencesDialog::LanguagePreferencesDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Language"));
    m_page = new LanguagePreferencesWidget(this, "pref", false);
    setPage(m_page);
}

LanguagePreferencesDialog::~LanguagePreferencesDialog() = default;
