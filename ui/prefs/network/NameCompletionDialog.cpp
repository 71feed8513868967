// ui/prefs/network/NameCompletionDialog.cpp
// "Name completion": the host-name completion values alone in a dialog with Help, OK and Cancel.
#include "ui/prefs/network/NameCompletionDialog.h"

#include "ui/prefs/network/NameCompletionWidget.h"

NameCompletionDialog::NameCompletionDialog(QWidget* parent, const char* name, bool modal)
    : PageDialog(parent, name, modal, true)
{
    setWindowTitle(tr("Name completion"));
    m_page = new NameCompletionWidget(this, "pref", false);
    setPage(m_page);
}

NameCompletionDialog::~NameCompletionDialog() = default;
