// ui/prefs/cache/CacheDialog.cpp
// "Cache": the history and cache page alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/cache/CacheDialog.h"

#include "ui/prefs/cache/CacheWidget.h"

CacheDialog::CacheDialog(QWidget* parent, const char* name, bool modal) : PageDialog(parent, name, modal, false)
{
    setWindowTitle(tr("Cache"));
    m_page = new CacheWidget(this, "cache", false);
    setPage(m_page);
}

CacheDialog::~CacheDialog() = default;
