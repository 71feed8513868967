// hotlist/window/HotListDirView.h
// The folder tree of the hot-list window: folders only, one column, single selection.
#pragma once

#include "hotlist/window/HotListTreeView.h"

class HotListDirView : public HotListTreeView {
    Q_OBJECT
public:
    HotListDirView(HotListView* owner, QWidget* parent, const char* name);

protected:
    void startItemDrag() override;
    // With Shift held a move is the list's own, not a drag.
    bool dragsOnMove(const QMouseEvent* event) const override;
};
