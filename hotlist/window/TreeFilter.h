// hotlist/window/TreeFilter.h
// Hands the leave events of a hot-list view's viewport to the view itself.
#pragma once

#include <QObject>

class QTreeWidget;

// Made by the view for its viewport; a leave of the viewport reaches the view's own leave
// handling (marks cleared, the auto-open wait stopped) and goes no further.
class TreeFilter : public QObject {
    Q_OBJECT
public:
    explicit TreeFilter(QTreeWidget* tree);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_tree;
};
