// ui/seams/HotListViewInterface.cpp
// What the main window holds of its hot-list window: the docking flags, widths, geometry and signals.
#include "ui/seams/HotListViewInterface.h"

HotListViewInterface::HotListViewInterface(QWidget* parent) : QWidget(parent)
{
}

HotListViewInterface::~HotListViewInterface() = default;
