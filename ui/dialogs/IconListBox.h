// ui/dialogs/IconListBox.h
// The column of icons with captions beside the pages of an icon-list paged dialog.
#pragma once

#include <QListWidget>

class IconListItem;

// Sizes itself to its items: a fixed width of the widest item (plus the scroll bar when it
// shows) and, with show-all on, a minimum height that fits every item.
class IconListBox : public QListWidget {
    Q_OBJECT
public:
    explicit IconListBox(QWidget* parent);

    void updateMinimumHeight();
    void updateWidth();
    void invalidateHeight() { m_heightValid = false; }
    void invalidateWidth() { m_widthValid = false; }
    void setShowAll(bool on);
    bool showAll() const { return m_showAll; }
    IconListItem* iconItem(int row) const;
    // The scroll bar shown or hidden: the width follows it.
    void scrollBarShown(bool shown);

private:
    bool m_showAll = false;
    bool m_heightValid = false;
    bool m_widthValid = false;
};
