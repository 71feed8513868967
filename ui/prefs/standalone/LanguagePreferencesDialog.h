// ui/prefs/standalone/LanguagePreferencesDialog.h
// "Language": the language preference page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class LanguagePreferencesWidget;

class LanguagePreferencesDialog : public PageDialog {
    Q_OBJECT
public:
    LanguagePreferencesDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~LanguagePreferencesDialog() override;

    LanguagePreferencesWidget* page() const { return m_page; }

private:
    LanguagePreferencesWidget* m_page;
};
