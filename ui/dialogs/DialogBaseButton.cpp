// ui/dialogs/DialogBaseButton.cpp
// One action button of a dialog's button box, carrying its button code.
#include "ui/dialogs/DialogBaseButton.h"

DialogBaseButton::DialogBaseButton(const QString& text, int code, QWidget* parent)
    : QPushButton(text, parent),
      m_id(code)
{
}
