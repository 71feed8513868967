// ui/dialogs/VerticalButtonGroup.cpp
// A titled group of options laid out one below the other.
#include "ui/dialogs/VerticalButtonGroup.h"

VerticalButtonGroup::VerticalButtonGroup(const QString& title, QWidget* parent, const char* name)
    : TitledButtonGroup(title, parent, name)
{
}
