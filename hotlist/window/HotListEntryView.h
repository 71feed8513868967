// hotlist/window/HotListEntryView.h
// The entry list of the hot-list window: the active folder's children, up to three columns, sorted.
#pragma once

#include "hotlist/window/HotListTreeView.h"

class Prefs;

// Columns: 0 "Title" (always shown), 1 "Last visited", 2 "Created". Each column has a sort
// mode (0, 1 or 2, as HotListItemList takes them); clicking the current column's header
// advances its mode, clicking another makes it current with the current mode. The header
// sections stand for the shown columns in order.
class HotListEntryView : public HotListTreeView {
    Q_OBJECT
public:
    HotListEntryView(HotListView* owner, QWidget* parent, const char* name);

    // Re-reads the column and sort preferences.
    void reconfigure();
    int sortColumn() const { return m_sortColumn; }
    int sortMode() const { return m_sortColumn >= 0 ? m_modes[m_sortColumn] : 0; }
    bool isColumnShown(int column) const { return column >= 0 && column < 3 && m_shown[column]; }
    // The entry column a header section shows, or -1.
    int columnOfSection(int section) const;
    int sectionOfColumn(int column) const;
    QString columnLabel(int column) const { return column >= 0 && column < 3 ? m_labels[column] : QString(); }

public slots:
    void setEntrySortOrder(int column);
    // A click on a header section: the column it shows.
    void sectionClicked(int section);

signals:
    void updateList();

protected:
    void startItemDrag() override;

private:
    void setHeaderIcons();

    bool m_shown[3] = {true, true, false};
    QString m_labels[3];
    int m_modes[3] = {0, 0, 0};
    int m_sortColumn = -1;
};
