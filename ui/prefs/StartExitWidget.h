// ui/prefs/StartExitWidget.h
// The "Start and exit" preference page: what start-up shows and whether leaving asks first.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QRadioButton;

// Stores its keys without committing them (the dialog's other pages or the exit do).
class StartExitWidget : public ConfigureWidget {
    Q_OBJECT
public:
    StartExitWidget(QWidget* parent, const char* name, bool margin);
    ~StartExitWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

private:
    QRadioButton* m_start[3];
    QCheckBox* m_confirmExit;
    QCheckBox* m_saveWindows;
};
