// ui/prefs/privacy/ServerFilterDialog.cpp
// "Cookie server filters": the filter controls in a dialog with Add, Remove, Refuse and OK down the side.
#include "ui/prefs/privacy/ServerFilterDialog.h"

#include "ui/prefs/privacy/ServerFilterWidget.h"

// Builds a dialog around one ServerFilterWidget and turns its buttons into calls on that page. The
// dialog holds no filter state of its own: Add, Remove and Refuse go to the page's slots. OK calls
// the page's writeSettings before accept, so the page has its turn while the dialog is still open.
ServerFilterDialog::ServerFilterDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, QString(), Help | Ok | User1 | User2, Ok, false, tr("Remove"), tr("Refuse"))
{
    m_page = new ServerFilterWidget(this, "serverfilter", false);
    setWindowTitle(tr("Cookie server filters"));
    setMainWidget(m_page);
    setButtonBoxOrientation(Qt::Vertical);
    setButtonText(Help, tr("Add"));
}

ServerFilterDialog::~ServerFilterDialog() = default;

void ServerFilterDialog::slotHelp()
{
    m_page->slotAdd();
}

void ServerFilterDialog::slotOk()
{
    m_page->writeSettings();
    accept();
}

void ServerFilterDialog::slotApply()
{
    m_page->writeSettings();
}

void ServerFilterDialog::slotUser1()
{
    m_page->slotRemove();
}

void ServerFilterDialog::slotUser2()
{
    m_page->slotRefuse();
}
