// core/dialogs/SaveAsRequest.cpp
// A request for a file name to save to, answered by the installed dialog display.
#include "core/dialogs/SaveAsRequest.h"

#include "core/dialogs/DialogDisplay.h"

SaveAsRequest::SaveAsRequest(QWidget* parent, const char*, const char* startName, int, const char*)
    : m_parent(parent),
      m_startName(QString::fromLatin1(startName ? startName : ""))
{
}

bool SaveAsRequest::Execute()
{
    DialogDisplay* display = DialogDisplay::Installed();
    m_chosenName = display ? display->AskSaveFileName(m_parent, m_startName) : QString();
    return !m_chosenName.isEmpty();
}
