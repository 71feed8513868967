// ui/prefs/standalone/HotListDialog.cpp
// "Hotlist preferences": the hot-list preference page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/standalone/HotListDialog.h"

#include "ui/prefs/HotListWidget.h"

HotListDialog::HotListDialog(QWidget* parent, const char* name, bool modal) : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Hotlist preferences"));
    m_page = new HotListWidget(this, "hotlist", false);
    setPage(m_page);
}

HotListDialog::~HotListDialog() = default;
