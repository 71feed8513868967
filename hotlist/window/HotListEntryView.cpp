// hotlist/window/HotListEntryView.cpp
// The entry list of the hot-list window: the active folder's children, up to three columns, sorted.
#include "hotlist/window/HotListEntryView.h"

#include "core/prefs/Prefs.h"
#include "hotlist/window/HotListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace {

// The sort mode's header picture: an upward triangle (0), a downward one (1), three bars (2).
QIcon ModeIcon(int mode)
{
    QPixmap picture(9, 9);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (mode == 0) {
        const QPoint points[] = {QPoint(4, 1), QPoint(8, 7), QPoint(0, 7)};
        painter.drawPolygon(points, 3);
    } else if (mode == 1) {
        const QPoint points[] = {QPoint(0, 1), QPoint(8, 1), QPoint(4, 7)};
        painter.drawPolygon(points, 3);
    } else {
        // Without a pen each rectangle fills exactly one row of pixels, here rows 1, 4 and 7 of 9.
        for (int y : {1, 4, 7})
            painter.drawRect(0, y, 9, 1);
    }
    return QIcon(picture);
}

}  // namespace

HotListEntryView::HotListEntryView(HotListView* owner, QWidget* parent, const char* name)
    : HotListTreeView(owner, parent, name)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    m_labels[0] = tr("Title");
    m_labels[1] = tr("Last visited");
    m_labels[2] = tr("Created");
    setColumnCount(3);
    setHeaderLabels({m_labels[0], m_labels[1], m_labels[2]});
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &HotListEntryView::sectionClicked);
}

int HotListEntryView::columnOfSection(int section) const
{
    // Sections are hidden, not removed, so section and column numbers are the same; a hidden or
    // out-of-range one gives -1.
    return isColumnShown(section) ? section : -1;
}

int HotListEntryView::sectionOfColumn(int column) const
{
    return isColumnShown(column) ? column : -1;
}

void HotListEntryView::reconfigure()
{
    Prefs* prefs = owner()->prefs();
    m_shown[0] = true;
    m_shown[1] = prefs ? prefs->GetBMDPaneShowTimeLastVisited() != 0 : true;
    m_shown[2] = prefs ? prefs->GetBMDPaneShowTimeCreatedCol() != 0 : false;
    for (int column = 0; column < 3; ++column)
        header()->setSectionHidden(column, !m_shown[column]);
    // The default lies outside the columns, so setEntrySortOrder turns it into 0, the title.
    int sortBy = prefs ? prefs->GetSortBy() : 1024;
    const bool ascending = prefs ? prefs->GetSortAsc() != 0 : true;
    // Sorting by a hidden column would leave no header to show or change it, so the title takes
    // over.
    if (sortBy >= 1 && sortBy <= 2 && !m_shown[sortBy])
        sortBy = 0;
    for (int& mode : m_modes)
        mode = ascending ? 0 : 1;
    // Without a current column setEntrySortOrder neither advances nor copies a mode. Otherwise
    // re-reading an unchanged ascending order would move mode 0 on to 1. The call also writes the
    // order back to the preferences and emits updateList.
    m_sortColumn = -1;
    setEntrySortOrder(sortBy);
}

void HotListEntryView::sectionClicked(int section)
{
    const int column = columnOfSection(section);
    if (column >= 0)
        setEntrySortOrder(column);
}

void HotListEntryView::setEntrySortOrder(int column)
{
    if (column < 0 || column > 2)
        column = 0;
    Prefs* prefs = owner()->prefs();
    if (prefs)
        prefs->SetHotListSortBy(column);
    if (column == m_sortColumn) {
        // A repeated choice cycles the modes 0, 1, 2 and back to 0.
        m_modes[column] = (m_modes[column] + 1) % 3;
    } else {
        // A newly chosen column takes over the mode of the previous one: going from the title in
        // mode 1 to "Created" sorts that in mode 1 too.
        if (m_sortColumn >= 0)
            m_modes[column] = m_modes[m_sortColumn];
        m_sortColumn = column;
    }
    // The preference knows only ascending or not, so modes 1 and 2 are both written as 0.
    if (prefs)
        prefs->SetHotListSortAsc(m_modes[column] == 0 ? 1 : 0);
    setHeaderIcons();
    // Emitted last, so that a receiver reading sortColumn and sortMode gets the new values.
    emit updateList();
}

void HotListEntryView::setHeaderIcons()
{
    QTreeWidgetItem* head = headerItem();
    for (int c = 0; c < 3; ++c) {
        head->setText(c, m_labels[c]);
        head->setIcon(c, c == m_sortColumn ? ModeIcon(m_modes[c]) : QIcon());
    }
}

void HotListEntryView::startItemDrag()
{
    owner()->startDrag(this);
}
