// hotlist/window/HotListTreeView.h
// The base of the folder tree and the entry list: selection rules, marks, type-ahead, drag and drop.
#pragma once

#include <QList>
#include <QPoint>
#include <QTreeWidget>

class HotListItem;
class HotListView;
class HotListViewItem;
class QTimer;

// A QTreeWidget with the hot list's own behaviour: presses select by its rules, the row under
// the pointer carries a hover mark and reports its address, a view without focus shows its
// selection as bold rows and takes it back with the focus, a typed letter finds the next row
// starting with it, and drags over it mark a drop row, open folders that are rested on and
// scroll near the edges. Every row pointer it keeps is dropped when that row goes.
class HotListTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // A drag starts past this Manhattan length, in contents pixels.
    static constexpr int kDragStartLength = 8;
    static constexpr int kAutoOpenMilliseconds = 750;
    static constexpr int kAutoScrollFirstMilliseconds = 250;
    static constexpr int kAutoScrollMilliseconds = 2;
    static constexpr int kAutoScrollMargin = 16;
    static constexpr int kAutoScrollStep = 2;

    HotListTreeView(HotListView* owner, QWidget* parent, const char* name);
    ~HotListTreeView() override;

    HotListView* owner() const { return m_owner; }
    bool isMultiSelection() const { return selectionMode() != QAbstractItemView::SingleSelection; }

    void showHeader(bool on);
    void showHorzScrollbar(bool on);
    // Closes every open row in and below the row and its following siblings (none: the
    // first row), then selects it.
    void collapseTree(QTreeWidgetItem* row = nullptr);
    // Opens every row with children, signals blocked.
    void expandTree();
    void setSelectedRow(HotListViewItem* row);
    void setSelectedRows(const QList<HotListViewItem*>& rows);
    // The remembered rows when there are any, else the selected top-level rows.
    QList<HotListViewItem*> selectedRows() const;
    // The selected row, else the first remembered row, else the remembered current row.
    HotListViewItem* currentRow() const;
    // Resets the drag state, makes every row forget its item and clears the list.
    void clearRows();
    // Selects the row as a user would: the remembered marks go and the window records the
    // row's item and this view.
    void selectRow(HotListViewItem* row, bool alone = true);
    void resetDragState();
    // The hover mark for a point of the viewport, and the address of its row as status text.
    void updateHover(const QPoint& point);
    // The view's step for an auto-scroll tick at the last drag point; false when zero.
    bool autoScrollStep(QPoint& step) const;
    void startAutoOpen(HotListViewItem* row);
    bool underlineHover() const;
    bool sortsByOrderKey() const { return m_sortByOrderKey; }
    void setSortsByOrderKey(bool on) { m_sortByOrderKey = on; }

    HotListViewItem* rowAt(const QPoint& viewportPoint) const;
    HotListViewItem* hoverRow() const { return m_hoverRow; }
    HotListViewItem* dropRow() const { return m_dropRow; }
    HotListViewItem* autoOpenRow() const { return m_autoOpenRow; }
    HotListViewItem* pendingRow() const { return m_pendingRow; }
    bool autoOpenRunning() const { return m_autoOpenTimer != -1; }
    bool autoScrollRunning() const;
    QList<HotListViewItem*> rememberedRows() const { return m_rememberedRows; }
    // A row is about to be deleted: nothing keeps it.
    void rowGone(HotListViewItem* row);

    static QList<HotListItem*> rowsToItems(const QList<HotListViewItem*>& rows);
    static QList<HotListViewItem*> itemsToEntryRows(const QList<HotListItem*>& items);

    // Whether a popup menu shows among the window's widgets (the selection then stays).
    bool hasVisiblePopup() const;

signals:
    void dndHighlightChanged(QTreeWidgetItem* row);
    void middleButtonClicked();
    void statusMessage(const QString& text);
    // The folder tree's selection moved to the row (or none).
    void rowSelectionChanged(QTreeWidgetItem* row);

public slots:
    void nodeExpanded(QTreeWidgetItem* row);
    void slotAutoScroll();

protected:
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The drag of the view's selection, once the threshold is passed.
    virtual void startItemDrag() = 0;
    // Whether a move with the left button may start a drag (the folder tree: not with Shift).
    virtual bool dragsOnMove(const QMouseEvent* event) const;
    // A point of the viewport in contents pixels (the scroll offsets added).
    QPoint contentsPoint(const QPoint& viewportPoint) const;
    // The drag state of a move: press point and pending row cleared; true when a drag is due.
    bool dragDue(const QMouseEvent* event);

private:
    void rememberSelection();
    void restoreSelection();
    void clearRemembered();
    void setHover(HotListViewItem* row, bool status);
    void setDropMark(HotListViewItem* row);
    void stopAutoOpen();
    void stopAutoScroll();
    void typeAhead(const QString& text);
    void onSelectionChanged();

    HotListView* m_owner;
    HotListViewItem* m_dropRow = nullptr;
    HotListViewItem* m_hoverRow = nullptr;
    HotListViewItem* m_autoOpenRow = nullptr;
    QList<HotListViewItem*> m_rememberedRows;
    HotListViewItem* m_rememberedCurrent = nullptr;
    HotListViewItem* m_pendingRow = nullptr;
    int m_autoOpenTimer = -1;
    QPoint m_pressPoint;
    bool m_pressed = false;
    QTimer* m_autoScrollTimer = nullptr;
    bool m_sortByOrderKey = false;
    // The drag decision of the last row under the pointer; it stands while the row does.
    bool m_decided = false;
    HotListViewItem* m_decisionRow = nullptr;
    bool m_decisionAccepts = false;
    QPoint m_dragPoint;
    bool m_dragInside = false;
};
