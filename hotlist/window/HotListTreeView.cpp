// hotlist/window/HotListTreeView.cpp
// The base of the folder tree and the entry list: selection rules, marks, type-ahead, drag and drop.
#include "hotlist/window/HotListTreeView.h"

#include "hotlist/items/HotListItem.h"
#include "hotlist/window/HotListDrag.h"
#include "hotlist/window/HotListView.h"
#include "hotlist/window/HotListViewItem.h"
#include "hotlist/window/TreeFilter.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

HotListTreeView::HotListTreeView(HotListView* owner, QWidget* parent, const char* name)
    : QTreeWidget(parent),
      m_owner(owner)
{
    setObjectName(QString::fromLatin1(name));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Without tracking, moves with no button held would not arrive and the hover mark could not
    // follow the mouse.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    // Qt must not start drags by itself: mouseMoveEvent decides that through dragDue and then
    // calls startItemDrag.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    // The view scrolls itself while something is dragged over it.
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    viewport()->installEventFilter(new TreeFilter(this));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &HotListTreeView::onSelectionChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &HotListTreeView::nodeExpanded);
}

HotListTreeView::~HotListTreeView()
{
    // Rows going with the view must not call back into a half-destroyed view.
    resetDragState();
    // clear() below would otherwise report a selection change to onSelectionChanged, which calls
    // the owner.
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        auto* row = static_cast<HotListViewItem*>(*it);
        // Item and row point at each other, so both are told to let go before clear() deletes the
        // row.
        if (HotListItem* item = row->item())
            item->forgetViewItem(row);
        row->forgetItem();
    }
    clear();
}

void HotListTreeView::showHeader(bool on)
{
    header()->setVisible(on);
}

void HotListTreeView::showHorzScrollbar(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Closes the given row, the siblings after it and all that lies beneath them, then selects the
// given row. Siblings before it keep their state; null starts at the first top-level row.
void HotListTreeView::collapseTree(QTreeWidgetItem* row)
{
    QTreeWidgetItem* first = row ? row : topLevelItem(0);
    if (!first)
        return;
    // The lambda has to call itself, which is why it is held in a std::function and captured by
    // reference.
    std::function<void(QTreeWidgetItem*)> close = [&close](QTreeWidgetItem* r) {
        for (int i = 0; i < r->childCount(); ++i)
            close(r->child(i));
        r->setExpanded(false);
    };
    QTreeWidgetItem* parentRow = first->parent();
    const int start = parentRow ? parentRow->indexOfChild(first) : indexOfTopLevelItem(first);
    const int count = parentRow ? parentRow->childCount() : topLevelItemCount();
    for (int i = start; i < count; ++i)
        close(parentRow ? parentRow->child(i) : topLevelItem(i));
    setSelectedRow(static_cast<HotListViewItem*>(first));
}

void HotListTreeView::expandTree()
{
    // Unblocked, every opened row would reach nodeExpanded, which would move the selection to it.
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount())
            (*it)->setExpanded(true);
    }
}

void HotListTreeView::clearRemembered()
{
    for (HotListViewItem* row : std::as_const(m_rememberedRows))
        row->setMark(HotListViewItem::RememberedMark, false);
    // In a multi-selection view the remembered current row can be one that was not selected, so it
    // is not covered by the loop over the list.
    if (m_rememberedCurrent)
        m_rememberedCurrent->setMark(HotListViewItem::RememberedMark, false);
    m_rememberedRows.clear();
    m_rememberedCurrent = nullptr;
}

void HotListTreeView::setSelectedRow(HotListViewItem* row)
{
    setSelectedRows(row ? QList<HotListViewItem*> {row} : QList<HotListViewItem*> {});
}

// With focus the rows become the real selection. Without it they are only remembered and marked,
// and focusInEvent turns them into a selection later. An empty list leaves nothing selected and
// nothing remembered.
void HotListTreeView::setSelectedRows(const QList<HotListViewItem*>& rows)
{
    clearRemembered();
    {
        // The old selection goes silently, so listeners do not hear of an empty selection in
        // between.
        const QSignalBlocker blocker(this);
        clearSelection();
    }
    if (rows.isEmpty())
        return;
    HotListViewItem* first = rows.first();
    if (hasFocus()) {
        if (isMultiSelection()) {
            // NoUpdate moves the current row without touching the selection, which is then set row
            // by row. The current row must come first, because onSelectionChanged reads it.
            setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
            for (HotListViewItem* row : rows)
                row->setSelected(true);
        } else {
            setCurrentItem(first);
            first->setSelected(true);
        }
    } else {
        setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
        m_rememberedRows = rows;
        m_rememberedCurrent = first;
        for (HotListViewItem* row : rows)
            row->setMark(HotListViewItem::RememberedMark, true);
    }
    scrollToItem(first);
}

// Remembered rows win over the real selection, so callers get the same answer while the view is
// out of focus. In a multi-selection view the top-level rows are walked from top to bottom, which
// gives the result in display order.
QList<HotListViewItem*> HotListTreeView::selectedRows() const
{
    if (!m_rememberedRows.isEmpty())
        return m_rememberedRows;
    QList<HotListViewItem*> rows;
    if (!isMultiSelection()) {
        for (QTreeWidgetItem* row : selectedItems())
            rows.append(static_cast<HotListViewItem*>(row));
        return rows;
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected())
            rows.append(static_cast<HotListViewItem*>(topLevelItem(i)));
    }
    return rows;
}

// This is not Qt's current item: the first selected row comes first, then the first remembered
// row, then the remembered current row, which may be null.
HotListViewItem* HotListTreeView::currentRow() const
{
    if (!isMultiSelection()) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty())
            return static_cast<HotListViewItem*>(selected.first());
    } else {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (topLevelItem(i)->isSelected())
                return static_cast<HotListViewItem*>(topLevelItem(i));
        }
    }
    if (!m_rememberedRows.isEmpty())
        return m_rememberedRows.first();
    return m_rememberedCurrent;
}

void HotListTreeView::clearRows()
{
    // This has to run while the rows still exist, because it takes marks off them.
    resetDragState();
    // Emptying the view is no choice by the user, so the owner's current item is not changed from
    // here.
    const QSignalBlocker blocker(this);
    std::function<void(QTreeWidgetItem*)> forget = [&forget](QTreeWidgetItem* r) {
        for (int i = 0; i < r->childCount(); ++i)
            forget(r->child(i));
        auto* row = static_cast<HotListViewItem*>(r);
        if (HotListItem* item = row->item())
            item->forgetViewItem(row);
        row->forgetItem();
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        forget(topLevelItem(i));
    clear();
}

// With alone set, the other rows lose their selection first. That clear is silent, so a row that
// was already selected is selected afresh and still reports one change. Null is ignored.
void HotListTreeView::selectRow(HotListViewItem* row, bool alone)
{
    if (!row)
        return;
    if (alone) {
        const QSignalBlocker blocker(this);
        clearSelection();
    }
    setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    row->setSelected(true);
}

void HotListTreeView::onSelectionChanged()
{
    HotListViewItem* row = nullptr;
    if (!isMultiSelection()) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        row = selected.isEmpty() ? nullptr : static_cast<HotListViewItem*>(selected.first());
    } else if (currentItem() && currentItem()->isSelected()) {
        row = static_cast<HotListViewItem*>(currentItem());
    }
    if (row) {
        // A real selection replaces the remembered one; keeping both would let selectedRows return
        // the old rows.
        clearRemembered();
        m_owner->setCurrentItem(row->item());
        m_owner->setLastUsedView(this);
    }
    // Single-selection views report an empty selection too, with a null row.
    if (!isMultiSelection())
        emit rowSelectionChanged(row);
}

// Lifts the marks, stops both timers and forgets the press, the remembered selection and the last
// drop decision. It touches the marked rows, so call it before they are deleted.
void HotListTreeView::resetDragState()
{
    setHover(nullptr, false);
    setDropMark(nullptr);
    stopAutoOpen();
    stopAutoScroll();
    clearRemembered();
    m_pendingRow = nullptr;
    m_pressed = false;
    m_pressPoint = QPoint();
    m_decided = false;
    m_decisionRow = nullptr;
    m_dragInside = false;
}

// For a row that is going away: pointers to it are dropped without changing its marks. The other
// remembered rows stay.
void HotListTreeView::rowGone(HotListViewItem* row)
{
    if (m_dropRow == row)
        m_dropRow = nullptr;
    if (m_hoverRow == row)
        m_hoverRow = nullptr;
    if (m_autoOpenRow == row)
        stopAutoOpen();
    if (m_pendingRow == row)
        m_pendingRow = nullptr;
    if (m_rememberedCurrent == row)
        m_rememberedCurrent = nullptr;
    m_rememberedRows.removeAll(row);
    if (m_decisionRow == row) {
        m_decisionRow = nullptr;
        // A null decision row also stands for the empty area below the rows, so the flag must go
        // as well or the old answer would be used there.
        m_decided = false;
    }
}

HotListViewItem* HotListTreeView::rowAt(const QPoint& viewportPoint) const
{
    return static_cast<HotListViewItem*>(itemAt(viewportPoint));
}

QPoint HotListTreeView::contentsPoint(const QPoint& viewportPoint) const
{
    // Both views scroll per pixel, so the scroll bar values can be added as pixels. A point at y =
    // 40 with the bar at 100 gives 140, and this stays fixed to the content while the view
    // scrolls.
    return viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool HotListTreeView::underlineHover() const
{
    return m_owner && m_owner->underlineListItems();
}

bool HotListTreeView::hasVisiblePopup() const
{
    // Any open popup of the application counts, not just one opened from this view.
    return QApplication::activePopupWidget() != nullptr;
}

QList<HotListItem*> HotListTreeView::rowsToItems(const QList<HotListViewItem*>& rows)
{
    QList<HotListItem*> items;
    for (HotListViewItem* row : rows) {
        if (row && row->item())
            items.append(row->item());
    }
    return items;
}

// Items that are null or have no entry row are left out, so the result can be shorter than the
// input.
QList<HotListViewItem*> HotListTreeView::itemsToEntryRows(const QList<HotListItem*>& items)
{
    QList<HotListViewItem*> rows;
    for (HotListItem* item : items) {
        if (item && item->entryViewItem())
            rows.append(item->entryViewItem());
    }
    return rows;
}

// ---------------------------------------------------------------------------------------
// Marks

void HotListTreeView::setHover(HotListViewItem* row, bool status)
{
    // Moving within one row ends here, so the status message is sent once per row entered and not
    // on every mouse move.
    if (row == m_hoverRow)
        return;
    if (m_hoverRow)
        m_hoverRow->setMark(HotListViewItem::HoverMark, false);
    m_hoverRow = row;
    if (!row)
        return;
    row->setMark(HotListViewItem::HoverMark, true);
    if (status && row->item()) {
        const HotListItem* item = row->item();
        emit statusMessage(item->isFolder() ? tr("Folder: %1").arg(item->name())
                                            : HotListView::maskedAddress(item->url()));
    }
}

void HotListTreeView::setDropMark(HotListViewItem* row)
{
    if (row == m_dropRow)
        return;
    if (m_dropRow)
        m_dropRow->setMark(HotListViewItem::DropMark, false);
    m_dropRow = row;
    if (row)
        row->setMark(HotListViewItem::DropMark, true);
}

void HotListTreeView::updateHover(const QPoint& point)
{
    setHover(rowAt(point), true);
}

void HotListTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row is painted first so that the drop frame lies on top of its background.
    QTreeWidget::drawRow(painter, option, index);
    const auto* row = static_cast<const HotListViewItem*>(itemFromIndex(index));
    if (!row || !row->hasMark(HotListViewItem::DropMark))
        return;
    painter->save();
    const bool selected = row->isSelected();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setBrush(Qt::NoBrush);
    QRect frame = option.rect;
    frame.setLeft(0);
    frame.setRight(viewport()->width() - 1);
    // A one-pixel pen paints one pixel below the rectangle's height, so a row 20 high is framed
    // with 19 to stay inside itself.
    painter->drawRect(frame.adjusted(0, 0, 0, -1));
    painter->restore();
}

// ---------------------------------------------------------------------------------------
// Focus and the remembered selection

void HotListTreeView::rememberSelection()
{
    QList<HotListViewItem*> rows;
    HotListViewItem* current = nullptr;
    if (isMultiSelection()) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (topLevelItem(i)->isSelected())
                rows.append(static_cast<HotListViewItem*>(topLevelItem(i)));
        }
        current = static_cast<HotListViewItem*>(currentItem());
    } else {
        for (QTreeWidgetItem* row : selectedItems())
            rows.append(static_cast<HotListViewItem*>(row));
        current = rows.value(0);
    }
    // With nothing selected and no current row, an earlier remembered selection is kept, such as
    // one set by setSelectedRows without focus.
    if (rows.isEmpty() && !current)
        return;
    // The new rows were collected into locals beforehand, because this empties the remembered
    // list.
    clearRemembered();
    m_rememberedRows = rows;
    m_rememberedCurrent = current;
    for (HotListViewItem* row : rows)
        row->setMark(HotListViewItem::RememberedMark, true);
    // Losing focus must look like no change to the owner, so its current item stays while the rows
    // wait as remembered.
    const QSignalBlocker blocker(this);
    clearSelection();
}

void HotListTreeView::restoreSelection()
{
    if (m_rememberedRows.isEmpty() && !m_rememberedCurrent)
        return;
    // Copies are needed, since clearRemembered empties both members before the rows are selected
    // again.
    const QList<HotListViewItem*> rows = m_rememberedRows;
    HotListViewItem* current = m_rememberedCurrent ? m_rememberedCurrent : rows.value(0);
    clearRemembered();
    // The folder shown stays: taking the selection back is no new choice.
    const QSignalBlocker blocker(this);
    for (HotListViewItem* row : rows)
        row->setSelected(true);
    if (!current)
        current = static_cast<HotListViewItem*>(topLevelItem(0));
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void HotListTreeView::focusInEvent(QFocusEvent* event)
{
    // A menu takes the focus while it is open. Skipping both focus handlers then leaves the
    // selection as it was during the menu.
    if (!hasVisiblePopup())
        restoreSelection();
    QTreeWidget::focusInEvent(event);
}

void HotListTreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    if (!hasVisiblePopup())
        rememberSelection();
}

bool HotListTreeView::focusNextPrevChild(bool next)
{
    // Tab leaves the view, as it does any plain widget.
    return QWidget::focusNextPrevChild(next);
}

void HotListTreeView::leaveEvent(QEvent* event)
{
    setHover(nullptr, false);
    setDropMark(nullptr);
    stopAutoOpen();
    QTreeWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------
// Keys

void HotListTreeView::typeAhead(const QString& text)
{
    QTreeWidgetItem* start = currentItem();
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first)
        return;
    // The search begins below the current row, so pressing the same letter again steps on. With
    // Apple, Banana and Avocado and Apple current, "a" finds Avocado, and a second "a" wraps round
    // to Apple. itemBelow passes over the children of closed rows.
    QTreeWidgetItem* row = start ? itemBelow(start) : first;
    if (!row)
        row = first;
    QTreeWidgetItem* stop = start ? start : first;
    // With no current row the search starts at its own stop row. Without this flag the loop would
    // end before testing it.
    bool looked = false;
    while (row && !(looked && row == stop)) {
        looked = true;
        if (row->text(0).startsWith(text, Qt::CaseInsensitive)) {
            auto* found = static_cast<HotListViewItem*>(row);
            clearRemembered();
            if (isMultiSelection()) {
                {
                    const QSignalBlocker blocker(this);
                    clearSelection();
                }
                setCurrentItem(found, 0, QItemSelectionModel::NoUpdate);
                found->setSelected(true);
            } else {
                setCurrentItem(found);
                found->setSelected(true);
            }
            scrollToItem(found);
            return;
        }
        // This is reached when the current row is the only visible one; otherwise the loop
        // condition ends the round before testing that row again.
        if (row == start)
            return;
        row = itemBelow(row);
        if (!row)
            row = first;
    }
}

void HotListTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Return on a folder in the entry list is passed on as a double click, so both open it by the
    // same path. Other rows fall through to Qt's key handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_owner && this == m_owner->entryTreeView()) {
        QTreeWidgetItem* row = currentItem();
        auto* hotRow = static_cast<HotListViewItem*>(row);
        if (hotRow && hotRow->item() && hotRow->item()->isFolder()) {
            emit itemDoubleClicked(row, 0);
            return;
        }
    }
    const QString text = event->text();
    // Shift is left out of the test, so capital letters still search.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        typeAhead(text);
        // Plus and minus search first and then go to Qt as well, which opens or closes the row
        // that is current by then.
        if (text == QLatin1String("+") || text == QLatin1String("-"))
            QTreeWidget::keyPressEvent(event);
        // Other printable keys stop here, or Qt's own keyboard search would run on top of this
        // one.
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void HotListTreeView::nodeExpanded(QTreeWidgetItem* row)
{
    // In a single-selection view, opening a row also selects it. Views with multiple selection
    // keep their selection.
    if (!row || isMultiSelection())
        return;
    setCurrentItem(row);
    row->setSelected(true);
}

// ---------------------------------------------------------------------------------------
// The mouse

void HotListTreeView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    m_pressed = button == Qt::LeftButton;
    // The press is kept in content coordinates, so scrolling between press and move counts as
    // distance in dragDue.
    m_pressPoint = m_pressed ? contentsPoint(point) : QPoint();
    HotListViewItem* row = rowAt(point);
    if (!row) {
        if (button == Qt::RightButton) {
            m_owner->popup(event->globalPosition().toPoint());
            viewport()->update();
            return;
        }
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The owner is told at once, because a press on an already selected row may bring no selection
    // change to report it.
    m_owner->setCurrentItem(row->item());
    m_owner->setLastUsedView(this);
    if (button == Qt::MiddleButton) {
        if (isMultiSelection()) {
            const QSignalBlocker blocker(this);
            clearSelection();
        }
        selectRow(row);
        setHover(nullptr, false);
        // Set again after the selection signals have run, so that middleButtonClicked goes out
        // with the pressed row's item as current.
        m_owner->setCurrentItem(row->item());
        m_owner->setLastUsedView(this);
        emit middleButtonClicked();
        return;
    }
    if (button == Qt::RightButton) {
        // A right press inside the selection keeps all its rows selected for the popup menu; one
        // outside it drops them first.
        if (isMultiSelection() && !row->isSelected()) {
            const QSignalBlocker blocker(this);
            clearSelection();
        }
        selectRow(row, false);
        setHover(nullptr, false);
        clearRemembered();
        m_owner->setCurrentItem(row->item());
        m_owner->setLastUsedView(this);
        m_owner->popup(event->globalPosition().toPoint());
        return;
    }
    if (button == Qt::LeftButton && isMultiSelection()) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (modifiers & Qt::ControlModifier) {
            // The current row is moved before the toggle, because onSelectionChanged looks at the
            // current row to find what changed.
            setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            row->setSelected(!row->isSelected());
        } else if (modifiers & Qt::ShiftModifier) {
            QTreeWidgetItem* from = currentItem() ? currentItem() : topLevelItem(0);
            const int a = indexOfTopLevelItem(from);
            const int b = indexOfTopLevelItem(row);
            // The whole range takes the opposite of the pressed row's state. With row 2 current
            // and an unselected row 5 pressed, rows 2 to 5 are selected; had row 5 been selected,
            // all four would be deselected.
            const bool select = !row->isSelected();
            if (a >= 0 && b >= 0) {
                const QSignalBlocker blocker(this);
                for (int i = std::min(a, b); i <= std::max(a, b); ++i)
                    topLevelItem(i)->setSelected(select);
            }
            setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            // The range was changed with signals blocked, so the change is reported once by hand,
            // after the pressed row has become current. The next Shift press extends from that
            // row.
            onSelectionChanged();
        } else if (!row->isSelected()) {
            selectRow(row);
        } else {
            // Selecting this row alone waits for the release, since the press may begin a drag of
            // the whole selection. mouseReleaseEvent carries it out and dragDue cancels it.
            m_pendingRow = row;
        }
        // Qt does not see this press, as its own selection handling would override the result.
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void HotListTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool ownPress = event->button() == Qt::LeftButton && isMultiSelection();
    m_pressed = false;
    m_pressPoint = QPoint();
    // The pending row is emptied before selectRow sends its signals, so it is acted on once.
    if (HotListViewItem* row = std::exchange(m_pendingRow, nullptr))
        selectRow(row);
    // Qt gets only left releases in single-selection views, in step with the presses handed to it.
    if (ownPress || event->button() != Qt::LeftButton)
        return;
    QTreeWidget::mouseReleaseEvent(event);
}

void HotListTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (QTreeWidgetItem* row = itemAt(event->position().toPoint()))
        emit itemDoubleClicked(row, 0);
}

// True sends a left-button move to the drag check. On false, Qt gets the move and the hover mark
// follows the mouse.
bool HotListTreeView::dragsOnMove(const QMouseEvent*) const
{
    return true;
}

// Answers true at most once per press, because it forgets the press when the drag is due. The
// distance is the sum of both axes: 3 across and 2 down count as 5, which must exceed
// kDragStartLength.
bool HotListTreeView::dragDue(const QMouseEvent* event)
{
    if (!m_pressed)
        return false;
    const QPoint moved = contentsPoint(event->position().toPoint()) - m_pressPoint;
    if (moved.manhattanLength() <= kDragStartLength)
        return false;
    m_pressed = false;
    m_pressPoint = QPoint();
    // Without this, the release after a drag would reduce the selection to the pressed row.
    m_pendingRow = nullptr;
    return true;
}

void HotListTreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        if (!dragsOnMove(event)) {
            QTreeWidget::mouseMoveEvent(event);
            updateHover(point);
            return;
        }
        if (dragDue(event))
            startItemDrag();
        return;
    }
    updateHover(point);
    // With the right or middle button held, only the hover mark follows; Qt gets the move when no
    // button is down.
    if (event->buttons() == Qt::NoButton)
        QTreeWidget::mouseMoveEvent(event);
}

// ---------------------------------------------------------------------------------------
// Drag and drop

void HotListTreeView::stopAutoOpen()
{
    // The id -1 stands for no running timer.
    if (m_autoOpenTimer != -1)
        killTimer(m_autoOpenTimer);
    m_autoOpenTimer = -1;
    m_autoOpenRow = nullptr;
}

void HotListTreeView::stopAutoScroll()
{
    if (m_autoScrollTimer)
        m_autoScrollTimer->stop();
}

bool HotListTreeView::autoScrollRunning() const
{
    return m_autoScrollTimer && m_autoScrollTimer->isActive();
}

void HotListTreeView::startAutoOpen(HotListViewItem* row)
{
    // Moves within the same row leave the timer running, so a slightly moving mouse does not put
    // off the opening.
    if (row == m_autoOpenRow && m_autoOpenTimer != -1)
        return;
    stopAutoOpen();
    m_autoOpenRow = row;
    m_autoOpenTimer = startTimer(kAutoOpenMilliseconds);
}

void HotListTreeView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_autoOpenTimer || m_autoOpenTimer == -1) {
        QTreeWidget::timerEvent(event);
        return;
    }
    HotListViewItem* row = m_autoOpenRow;
    // startTimer repeats, so stopping here makes it fire once. It also clears m_autoOpenRow, hence
    // the copy above.
    stopAutoOpen();
    if (!row)
        return;
    if (row->childCount())
        row->setExpanded(true);
    // Rows without children are announced too, though there is nothing to expand.
    emit dndHighlightChanged(row);
}

// Works out the next scroll step from the last drag point and returns false when there is none.
// The step is cut to the distance left: with the bar 3 above its minimum, the upward step is at
// most 3, and at the end it is 0. Near a corner both axes move.
bool HotListTreeView::autoScrollStep(QPoint& step) const
{
    step = QPoint();
    const QRect area = viewport()->rect();
    const QPoint p = m_dragPoint;
    if (!m_dragInside || !area.contains(p))
        return false;
    const QScrollBar* vertical = verticalScrollBar();
    const QScrollBar* horizontal = horizontalScrollBar();
    if (p.y() < kAutoScrollMargin)
        step.setY(-std::min(kAutoScrollStep, vertical->value() - vertical->minimum()));
    else if (p.y() > area.height() - kAutoScrollMargin)
        step.setY(std::min(kAutoScrollStep, std::max(0, vertical->maximum() - vertical->value())));
    if (p.x() < kAutoScrollMargin)
        step.setX(-std::min(kAutoScrollStep, horizontal->value() - horizontal->minimum()));
    else if (p.x() > area.width() - kAutoScrollMargin)
        step.setX(std::min(kAutoScrollStep, std::max(0, horizontal->maximum() - horizontal->value())));
    return !step.isNull();
}

void HotListTreeView::slotAutoScroll()
{
    QPoint step;
    // Reaching the end of the range, or the drag leaving the inner area's margins, ends the
    // scrolling here.
    if (!autoScrollStep(step)) {
        stopAutoScroll();
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step.y());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + step.x());
    // The timer is single-shot and is started again after each step, so scrolling goes on while
    // the mouse rests in the margin.
    m_autoScrollTimer->start(kAutoScrollMilliseconds);
}

void HotListTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // The decision is taken on every move; Qt sends the moves only to a view that took the
    // enter.
    m_decided = false;
    m_decisionRow = nullptr;
    if (HotListDrag::canDecode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HotListTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The point and the flag have to be set before autoScrollStep, which reads both.
    m_dragPoint = point;
    m_dragInside = true;
    bool scrolling = false;
    QPoint step;
    const QRect inner =
        viewport()->rect().adjusted(kAutoScrollMargin, kAutoScrollMargin, -kAutoScrollMargin, -kAutoScrollMargin);
    if (!inner.contains(point) && autoScrollStep(step)) {
        if (!m_autoScrollTimer) {
            m_autoScrollTimer = new QTimer(this);
            m_autoScrollTimer->setSingleShot(true);
            connect(m_autoScrollTimer, &QTimer::timeout, this, &HotListTreeView::slotAutoScroll);
        }
        // A running timer is left alone; restarting it on every move would keep pushing the first
        // step back.
        if (!m_autoScrollTimer->isActive())
            m_autoScrollTimer->start(kAutoScrollFirstMilliseconds);
        // Rows slide past under the mouse while scrolling, so none of them should open.
        stopAutoOpen();
        scrolling = true;
    }
    HotListViewItem* row = rowAt(point);
    setDropMark(row);
    setHover(row, false);
    // The answer is kept per row, so dropAllowed is asked again only when the drag reaches another
    // row or the empty area.
    if (m_decided && row == m_decisionRow) {
        if (m_decisionAccepts)
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    // Over the empty area the owner names the target for this view, and a null target refuses the
    // drop.
    HotListItem* target = row ? row->item() : m_owner->emptyAreaTarget(this);
    const bool accept = target && m_owner->dropAllowed(target, event->mimeData(), event->source());
    m_decided = true;
    m_decisionRow = row;
    m_decisionAccepts = accept;
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
    // Only a row that accepts the drop opens by itself, and not while the view scrolls. setHover
    // above made m_hoverRow the row under the mouse.
    if (accept && m_hoverRow && !scrolling)
        startAutoOpen(m_hoverRow);
    else
        stopAutoOpen();
}

void HotListTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHover(nullptr, false);
    setDropMark(nullptr);
    stopAutoOpen();
    stopAutoScroll();
    // A drag that comes back must be judged afresh, as it may carry other data.
    m_decided = false;
    m_decisionRow = nullptr;
    m_dragInside = false;
    event->accept();
}

void HotListTreeView::dropEvent(QDropEvent* event)
{
    setDropMark(nullptr);
    stopAutoOpen();
    stopAutoScroll();
    m_decided = false;
    m_decisionRow = nullptr;
    m_dragInside = false;
    // This sets m_hoverRow to the row under the drop point, which is what dropOn receives; over
    // the empty area it is null. The marks, timers and decision are cleared beforehand, so none of
    // them outlasts the drop, whatever its result.
    setHover(rowAt(event->position().toPoint()), false);
    if (m_owner->dropOn(this, m_hoverRow, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
