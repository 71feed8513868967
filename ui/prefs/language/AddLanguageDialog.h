// ui/prefs/language/AddLanguageDialog.h
// "Accept Language": picks one language for the preferred-languages list.
#pragma once

#include "ui/dialogs/DialogBase.h"

class AddLanguageWidget;

// OK (or a double click on an entry) tells the pick and closes.
class AddLanguageDialog : public DialogBase {
    Q_OBJECT
public:
    AddLanguageDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~AddLanguageDialog() override;

    AddLanguageWidget* body() const { return m_body; }

signals:
    void selectedLanguage(int index);
    void selectedLanguage(const QString& code);

protected slots:
    void slotOk() override;
    void slotApply() override;

private:
    AddLanguageWidget* m_body;
};
