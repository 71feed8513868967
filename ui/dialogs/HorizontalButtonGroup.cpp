// ui/dialogs/HorizontalButtonGroup.cpp
// A titled group of options laid out side by side.
#include "ui/dialogs/HorizontalButtonGroup.h"

#include <QBoxLayout>

HorizontalButtonGroup::HorizontalButtonGroup(const QString& title, QWidget* parent, const char* name)
    : TitledButtonGroup(title, parent, name),
      m_row(new QHBoxLayout())
{
    outerLayout()->addLayout(m_row);
}
