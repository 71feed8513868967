// ui/dialogs/GridButtonGroup.cpp
// A titled group of options laid out in a grid of given rows and columns.
#include "ui/dialogs/GridButtonGroup.h"

#include <QBoxLayout>
#include <QGridLayout>

GridButtonGroup::GridButtonGroup(const QString& title, QWidget* parent, const char* name, int rows, int columns)
    : TitledButtonGroup(title, parent, name),
      m_grid(new QGridLayout()),
      m_rows(rows),
      m_columns(columns)
{
    outerLayout()->addLayout(m_grid);
}
