// core/SaveAsRequest.cpp
// A request for a file name to save to, answered by the file dialog.
#include "core/SaveAsRequest.h"

#include <QFileDialog>

SaveAsRequest::SaveAsRequest(QWidget*, const char*, const char* startName, int, const char*)
    : startName_(QString::fromLatin1(startName ? startName : ""))
{
}

bool SaveAsRequest::Execute()
{
    chosenName_ = QFileDialog::getSaveFileName(nullptr, QString(), startName_, QString());
    return !chosenName_.isEmpty();
}
