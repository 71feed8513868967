// ui/transfer/TransferWindowListView.cpp
// The transfer window's list of rows, where Tab leaves the list as it leaves any plain widget.
#include "ui/transfer/TransferWindowListView.h"

TransferWindowListView::TransferWindowListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("transferlist"));
    setTabKeyNavigation(false);
}

bool TransferWindowListView::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
