// ui/prefs/AskTextDialog.h
// A one-line prompt: the security password (hidden, bounded) and short texts.
#pragma once

#include "ui/dialogs/DialogBase.h"

class QLabel;
class QLineEdit;

// Help, OK and Cancel; the label above the field, which holds the keyboard focus.
class AskTextDialog : public DialogBase {
    Q_OBJECT
public:
    AskTextDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~AskTextDialog() override;

    QLabel* label() const { return m_label; }
    QLineEdit* lineEdit() const { return m_edit; }
    // Empties the field and overwrites what it held.
    void wipe();

protected:
    // The field takes the keyboard focus each time the dialog opens.
    void showEvent(QShowEvent* event) override;

protected slots:
    void slotHelp() override;

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};

// The security password: hidden, pre-filled with text and selected. On OK an entry shorter
// than maxLength replaces text and the answer is true; a longer one, or Cancel, leaves text
// as it was and answers false. The field and the copies are overwritten afterwards.
bool AskSecurityPassword(QWidget* parent, QString& text, int maxLength);
// A short text with the caption and label given; on OK text becomes the entry.
bool AskText(QWidget* parent, const QString& caption, const QString& label, QString& text);
