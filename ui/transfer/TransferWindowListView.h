// ui/transfer/TransferWindowListView.h
// The transfer window's list of rows, where Tab leaves the list as it leaves any plain widget.
#pragma once

#include <QTreeWidget>

class TransferWindowListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TransferWindowListView(QWidget* parent = nullptr);

protected:
    // The plain widget's focus chain, not the item view's own stepping.
    bool focusNextPrevChild(bool next) override;
};
