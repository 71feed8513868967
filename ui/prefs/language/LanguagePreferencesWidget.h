// ui/prefs/language/LanguagePreferencesWidget.h
// The "Languages" preference page: the ordered languages sent in the Accept-Language request header.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class AddLanguageDialog;
class QListWidget;

// Each entry shows its token in brackets; the store cuts the tokens out again and joins them with commas.
class LanguagePreferencesWidget : public ConfigureWidget {
    Q_OBJECT
public:
    LanguagePreferencesWidget(QWidget* parent, const char* name, bool margin);
    ~LanguagePreferencesWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // The tokens of a stored value, cut at its separating commas.
    static QStringList Tokens(const QString& value);
    // The token an entry's text stores.
    static QString TokenOf(const QString& text);

public slots:
    void slotAddLanguage();
    void slotRemoveLanguage();
    void slotMoveUp();
    void slotMoveDown();
    void slotInsertLanguage(int index);
    void slotInsertLanguage(const QString& text);

private:
    void fillList();
    void move(int by);

    QListWidget* m_list;
    AddLanguageDialog* m_add = nullptr;
};
