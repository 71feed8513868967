// hotlist/window/HotListDirView.cpp
// The folder tree of the hot-list window: folders only, one column, single selection.
#include "hotlist/window/HotListDirView.h"

#include "hotlist/window/HotListView.h"

#include <QHeaderView>
#include <QMouseEvent>

HotListDirView::HotListDirView(HotListView* owner, QWidget* parent, const char* name)
    : HotListTreeView(owner, parent, name)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(1);
    setHeaderLabels({tr("Folder")});
    header()->hide();
}

void HotListDirView::startItemDrag()
{
    owner()->startDrag(this);
}

bool HotListDirView::dragsOnMove(const QMouseEvent* event) const
{
    return !(event->modifiers() & Qt::ShiftModifier);
}
