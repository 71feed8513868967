// ui/prefs/language/AddLanguageWidget.h
// The body of "Accept Language": the language table to pick from and a field for a code of the user's own.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QLineEdit;
class QListWidget;

// Its write stores nothing: it tells which language was picked.
class AddLanguageWidget : public ConfigureWidget {
    Q_OBJECT
public:
    AddLanguageWidget(QWidget* parent, const char* name, bool margin);
    ~AddLanguageWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

signals:
    void accepted();
    void selectedLanguage(int index);
    void selectedLanguage(const QString& code);

private:
    QListWidget* m_list;
    QLineEdit* m_code;
};
