// ui/prefs/ButtonStatusBarDialog.cpp
// "Toolbars": the toolbar page alone in a dialog of its own.
#include "ui/prefs/ButtonStatusBarDialog.h"

#include "ui/prefs/ToolbarWidget.h"

// Wraps one ToolbarWidget as the whole content of a dialog and leaves the storing to it: OK and
// Apply both go through the page's writeSettings, and OK then closes the dialog with the accepted
// result.
ButtonStatusBarDialog::ButtonStatusBarDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, QString(), Help | Ok | Cancel, Ok, false)
{
    m_page = new ToolbarWidget(this, nullptr, false);
    setWindowTitle(tr("Toolbars"));
    setMainWidget(m_page);
}

ButtonStatusBarDialog::~ButtonStatusBarDialog() = default;

void ButtonStatusBarDialog::slotOk()
{
    m_page->writeSettings();
    accept();
}

void ButtonStatusBarDialog::slotApply()
{
    m_page->writeSettings();
}

void ButtonStatusBarDialog::slotHelp()
{
}
