// ui/dialogs/GridButtonGroup.h
// A titled group of options laid out in a grid of given rows and columns.
#pragma once

#include "ui/dialogs/TitledButtonGroup.h"

class QGridLayout;

class GridButtonGroup : public TitledButtonGroup {
public:
    GridButtonGroup(const QString& title, QWidget* parent, const char* name, int rows, int columns);

    // The layout the options go into.
    QGridLayout* layout() const { return m_grid; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

private:
    QGridLayout* m_grid;
    int m_rows;
    int m_columns;
};
