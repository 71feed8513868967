// ui/prefs/network/NameCompletionWidget.h
// Host-name completion: look for a local machine, try completion, and the texts put before and after a typed name.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QLineEdit;

// Holds the four values only: its caller hands them in and takes them back, so reading and
// writing do nothing (as page 16 it shows empty fields and stores nothing).
class NameCompletionWidget : public ConfigureWidget {
    Q_OBJECT
public:
    NameCompletionWidget(QWidget* parent, const char* name, bool margin);
    ~NameCompletionWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    bool lookForLocalMachine() const;
    void setLookForLocalMachine(bool on);
    bool tryNameCompletion() const;
    void setTryNameCompletion(bool on);
    QString startText() const;
    void setStartText(const QString& text);
    QString endText() const;
    void setEndText(const QString& text);

private:
    QCheckBox* m_local;
    QCheckBox* m_complete;
    QLineEdit* m_start;
    QLineEdit* m_end;
};
