// ui/prefs/HomePageDialog.h
// "Set home page": the window and global home addresses, each filled from the active window on request.
#pragma once

#include "ui/dialogs/DialogBase.h"

class QLineEdit;

// OK stores the global field as the home address; the window field is shown only.
class HomePageDialog : public DialogBase {
    Q_OBJECT
public:
    HomePageDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~HomePageDialog() override;

    QLineEdit* windowField() const { return m_window; }
    QLineEdit* globalField() const { return m_global; }
    void readSettings();
    void setVisible(bool visible) override;

public slots:
    void slotUseActiveWindow();
    void slotUseActiveGlobal();

protected:
    // The field takes the keyboard focus each time the dialog opens.
    void showEvent(QShowEvent* event) override;

protected slots:
    void slotOk() override;
    void slotHelp() override;

private:
    // The active document window's address, when the parent is the main window and has one.
    bool activeAddress(QString& address) const;

    QLineEdit* m_window;
    QLineEdit* m_global;
};
