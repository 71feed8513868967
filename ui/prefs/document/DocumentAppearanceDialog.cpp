// ui/prefs/document/DocumentAppearanceDialog.cpp
// "Document appearance": the appearance preference page alone in a dialog with OK and Cancel.
#include "ui/prefs/document/DocumentAppearanceDialog.h"

#include "ui/prefs/document/DocumentAppearanceWidget.h"

// Hosts one appearance page as the main widget of a dialog with Help, Ok and Cancel. The
// constructor loads no settings into the page, which stays reachable through page() for
// readSettings().
DocumentAppearanceDialog::DocumentAppearanceDialog(QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, QString(), Help | Ok | Cancel, Ok, false)
{
    m_page = new DocumentAppearanceWidget(this, "appearance", false, 0);
    setWindowTitle(tr("Document appearance"));
    setMainWidget(m_page);
}

DocumentAppearanceDialog::~DocumentAppearanceDialog() = default;

void DocumentAppearanceDialog::slotOk()
{
    // Stored before accept(), so whatever reacts to the accepted dialog already finds the new
    // settings.
    m_page->writeSettings();
    accept();
}

void DocumentAppearanceDialog::slotApply()
{
    m_page->writeSettings();
}

void DocumentAppearanceDialog::slotHelp()
{
}
