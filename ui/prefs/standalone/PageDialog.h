// ui/prefs/standalone/PageDialog.h
// What the stand-alone page dialogs share: one preference page as the main widget, stored by OK, Help doing nothing.
#pragma once

#include "ui/dialogs/DialogBase.h"

class ConfigureWidget;

// Help, OK and Cancel with OK the default. OK stores the page and closes; Cancel stores nothing.
class PageDialog : public DialogBase {
    Q_OBJECT
public:
    PageDialog(QWidget* parent, const char* name, bool modal, bool separator);
    ~PageDialog() override;

    ConfigureWidget* configurePage() const { return m_page; }

protected:
    // Makes the page the main widget; the subclass's constructor calls it once.
    void setPage(ConfigureWidget* page);

protected slots:
    void slotOk() override;
    void slotApply() override;
    void slotHelp() override;

private:
    ConfigureWidget* m_page = nullptr;
};
