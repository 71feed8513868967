// ui/dialogs/prompts/ExitWidget.h
// The body of the exit dialog: whether to save the window settings and whether to ask again.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class Prefs;

// "Save wind&ow settings" stays disabled and unchecked, so confirming stores "Save Windows"
// as 0; "Show Exit Dialog" is stored as the opposite of "&Do not show this dialog again".
class ExitWidget : public ConfigureWidget {
    Q_OBJECT
public:
    explicit ExitWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~ExitWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    QCheckBox* saveWindowsBox() const { return m_saveWindowsBox; }
    QCheckBox* dontShowBox() const { return m_dontShowBox; }
    // The preferences written to; the registry's when none is set.
    void setPrefs(Prefs* prefs) { m_prefs = prefs; }

private:
    QCheckBox* m_saveWindowsBox = nullptr;
    QCheckBox* m_dontShowBox = nullptr;
    Prefs* m_prefs = nullptr;
};
