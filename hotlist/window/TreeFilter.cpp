// hotlist/window/TreeFilter.cpp
// Hands the leave events of a hot-list view's viewport to the view itself.
#include "hotlist/window/TreeFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTreeWidget>

TreeFilter::TreeFilter(QTreeWidget* tree) : QObject(tree), m_tree(tree)
{
}

bool TreeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave && watched != m_tree) {
        QCoreApplication::sendEvent(m_tree, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
