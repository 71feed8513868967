// ui/prefs/AccessibilityWidget.h
// The "Accessibility and style" preference page: list underlining, button hover highlighting and the widget style.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <QStringList>

class ColorButton;
class QCheckBox;
class QListWidget;

// Stores one key (without committing); the hover record and the style last for this run.
class AccessibilityWidget : public ConfigureWidget {
    Q_OBJECT
public:
    AccessibilityWidget(QWidget* parent, const char* name, bool margin);
    ~AccessibilityWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // The styles offered: the keys Qt knows, "Windows" first.
    static QStringList styleKeys();
    // The index of the application's style in the list, 0 ("Windows") when it is not there.
    static int currentStyleIndex(const QStringList& keys);

private:
    QCheckBox* m_menuStyle;
    QCheckBox* m_screenReader;
    QCheckBox* m_underline;
    QCheckBox* m_hoverBackground;
    QCheckBox* m_hoverText;
    ColorButton* m_hoverColor;
    QListWidget* m_styles;
    QStringList m_keys;
};
