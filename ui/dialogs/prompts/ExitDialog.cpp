// ui/dialogs/prompts/ExitDialog.cpp
// The confirmation asked before the main window closes, holding the exit preferences.
#include "ui/dialogs/prompts/ExitDialog.h"

#include "ui/dialogs/prompts/ExitWidget.h"

ExitDialog::ExitDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Exit Tirel?"), Ok | Cancel, Ok)
{
    m_widget = new ExitWidget(this, "exit");
    setMainWidget(m_widget);
}

ExitDialog::~ExitDialog() = default;

void ExitDialog::slotOk()
{
    m_widget->writeSettings();
    emit okClicked();
    hide();
    accept();
}
