// ui/dialogs/HorizontalButtonGroup.h
// A titled group of options laid out side by side.
#pragma once

#include "ui/dialogs/TitledButtonGroup.h"

class QHBoxLayout;

class HorizontalButtonGroup : public TitledButtonGroup {
public:
    HorizontalButtonGroup(const QString& title, QWidget* parent = nullptr, const char* name = nullptr);

    // The layout the options go into.
    QHBoxLayout* layout() const { return m_row; }

private:
    QHBoxLayout* m_row;
};
