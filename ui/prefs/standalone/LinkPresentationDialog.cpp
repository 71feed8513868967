// ui/prefs/standalone/LinkPresentationDialog.cpp
// "Link presentation": the link presentation page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/standalone/LinkPresentationDialog.h"

#include "ui/prefs/document/LinkPresentationWidget.h"

LinkPresentationDialog::LinkPresentationDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Link presentation"));
    m_page = new LinkPresentationWidget(this, "link", false);
    setPage(m_page);
}

LinkPresentationDialog::~LinkPresentationDialog() = default;
