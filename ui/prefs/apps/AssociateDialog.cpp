// ui/prefs/apps/AssociateDialog.cpp
// "File types": the file types page alone in a dialog whose New, Edit and Delete buttons stand down the side.
#include "ui/prefs/apps/AssociateDialog.h"

#include "ui/prefs/apps/AssociateWidget.h"

AssociateDialog::AssociateDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, QString(), Help | Ok | Cancel | User1 | User2 | User3, Ok, false, tr("New..."),
                 tr("&Edit..."), tr("Delete"))
{
    m_page = new AssociateWidget(this, "associate", false);
    setWindowTitle(tr("File types"));
    setMainWidget(m_page);
    setButtonBoxOrientation(Qt::Vertical);
}

AssociateDialog::~AssociateDialog() = default;

void AssociateDialog::slotOk()
{
    m_page->writeSettings();
    accept();
}

void AssociateDialog::slotApply()
{
    m_page->writeSettings();
}

void AssociateDialog::slotHelp()
{
}

void AssociateDialog::slotUser1()
{
}

void AssociateDialog::slotUser2()
{
}

void AssociateDialog::slotUser3()
{
}
