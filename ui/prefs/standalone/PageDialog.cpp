// ui/prefs/standalone/PageDialog.cpp
// What the stand-alone page dialogs share: one preference page as the main widget, stored by OK, Help doing nothing.
#include "ui/prefs/standalone/PageDialog.h"

#include "ui/dialogs/ConfigureWidget.h"

PageDialog::PageDialog(QWidget* parent, const char* name, bool modal, bool separator)
    : DialogBase(parent, name, modal, QString(), Help | Ok | Cancel, Ok, separator)
{
}

PageDialog::~PageDialog() = default;

void PageDialog::setPage(ConfigureWidget* page)
{
    m_page = page;
    setMainWidget(page);
}

void PageDialog::slotOk()
{
    slotApply();
    accept();
}

void PageDialog::slotApply()
{
    if (m_page)
        m_page->writeSettings();
}

void PageDialog::slotHelp()
{
}
