// ui/prefs/UrlDialog.h
// "Direct URL addressing": the dialog in which the user types an address to open.
#pragma once

#include "ui/dialogs/DialogBase.h"

class QComboBox;

// Help, OK and Cancel; an editable address combo (named "address") with the focus.
class UrlDialog : public DialogBase {
    Q_OBJECT
public:
    UrlDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~UrlDialog() override;

    QString text() const;
    QComboBox* comboBox() const { return m_combo; }

protected:
    // The field takes the keyboard focus each time the dialog opens.
    void showEvent(QShowEvent* event) override;

protected slots:
    void slotHelp() override;

private:
    QComboBox* m_combo;
};
