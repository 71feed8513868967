// ui/dialogs/VerticalButtonGroup.h
// A titled group of options laid out one below the other.
#pragma once

#include "ui/dialogs/TitledButtonGroup.h"

class VerticalButtonGroup : public TitledButtonGroup {
public:
    VerticalButtonGroup(const QString& title, QWidget* parent = nullptr, const char* name = nullptr);

    // The layout the options go into.
    QVBoxLayout* layout() const { return outerLayout(); }
};
