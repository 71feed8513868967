// ui/prefs/media/MultimediaDialog.cpp
// "Multimedia": the fuller multimedia page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/media/MultimediaDialog.h"

#include "ui/prefs/media/MultimediaWidget.h"

MultimediaDialog::MultimediaDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Multimedia"));
    m_page = new MultimediaWidget(this, "multimedia", false);
    setPage(m_page);
}

MultimediaDialog::~MultimediaDialog() = default;
