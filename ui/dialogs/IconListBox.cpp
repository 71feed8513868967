// ui/dialogs/IconListBox.cpp
// The column of icons with captions beside the pages of an icon-list paged dialog.
#include "ui/dialogs/IconListBox.h"

#include "ui/dialogs/IconListItem.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Paints and measures the rows as their IconListItems say.
class IconItemDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's QObject parent, so the delegate is destroyed with it and
    // m_list needs no separate ownership.
    explicit IconItemDelegate(IconListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        IconListItem* item = m_list->iconItem(index.row());
        if (!item) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Pen and font are changed below; save and restore keep them from leaking into the next
        // row painted with the same painter.
        painter->save();
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, option.palette.highlight());
            painter->setPen(option.palette.highlightedText().color());
        } else {
            painter->setPen(option.palette.text().color());
        }
        painter->setFont(option.font);
        item->paint(painter, option.rect);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        IconListItem* item = m_list->iconItem(index.row());
        if (!item)
            return QStyledItemDelegate::sizeHint(option, index);
        // Measured with the list's own font, as updateWidth and updateMinimumHeight do, so row
        // sizes and the list's size agree.
        const QFontMetrics metrics(m_list->font());
        return QSize(item->width(metrics), item->height(metrics));
    }

private:
    IconListBox* m_list;
};

}  // namespace

IconListBox::IconListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IconItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

IconListItem* IconListBox::iconItem(int row) const
{
    // Gives null for a row out of range and for an item of another class, so callers test the
    // result.
    return dynamic_cast<IconListItem*>(item(row));
}

void IconListBox::setShowAll(bool on)
{
    m_showAll = on;
    // Without this, updateMinimumHeight would return early on a height computed before.
    m_heightValid = false;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void IconListBox::updateMinimumHeight()
{
    if (!m_showAll || m_heightValid)
        return;
    const QFontMetrics metrics(font());
    int height = 2 * frameWidth();
    for (int row = 0; row < count(); ++row) {
        if (IconListItem* entry = iconItem(row))
            height += entry->height(metrics);
    }
    setMinimumHeight(height);
    m_heightValid = true;
}

void IconListBox::updateWidth()
{
    if (m_widthValid)
        return;
    const QFontMetrics metrics(font());
    // Ten pixels is the least width, used when the list is empty.
    int widest = 10;
    for (int row = 0; row < count(); ++row) {
        if (IconListItem* entry = iconItem(row))
            widest = std::max(widest, entry->width(metrics));
    }
    // A second pass is needed because the widest item is known only after the first. Equal widths
    // let icons and captions centre on one axis.
    for (int row = 0; row < count(); ++row) {
        if (IconListItem* entry = iconItem(row))
            entry->expandMinimumWidth(widest);
    }
    // With a widest item of 74, a visible bar of 16 and a frame of 1, the fixed width is 74 + 16 +
    // 2 = 92.
    if (verticalScrollBar()->isVisible())
        widest += verticalScrollBar()->sizeHint().width();
    setFixedWidth(widest + 2 * frameWidth());
    m_widthValid = true;
}

void IconListBox::scrollBarShown(bool shown)
{
    // One item is enough to measure, since updateWidth has widened them all to the same minimum.
    // An empty list keeps its width.
    IconListItem* first = iconItem(0);
    if (!first)
        return;
    const QFontMetrics metrics(font());
    int width = first->width(metrics) + 2 * frameWidth();
    if (shown)
        width += verticalScrollBar()->sizeHint().width();
    setFixedWidth(width);
}
