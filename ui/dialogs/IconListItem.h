// ui/dialogs/IconListItem.h
// One entry of a paged dialog's icon list: a pixmap with its caption below.
#pragma once

#include <QListWidgetItem>
#include <QPixmap>

class QPainter;

// Its width is the largest of its minimum width, the pixmap's width + 10 and the caption's
// width + 10; its height the pixmap's, plus the font height + 10 with a caption. Items
// without a pixmap share one built-in 32 x 32 placeholder.
class IconListItem : public QListWidgetItem {
public:
    IconListItem(QListWidget* list, const QPixmap& pixmap, const QString& text);
    ~IconListItem() override;

    int width(const QFontMetrics& metrics) const;
    int height(const QFontMetrics& metrics) const;
    void paint(QPainter* painter, const QRect& rect) const;
    void expandMinimumWidth(int width);
    int minimumWidth() const { return m_minimumWidth; }
    const QPixmap& pixmap() const { return m_pixmap; }

    static const QPixmap& DefaultPixmap();

private:
    QPixmap m_pixmap;
    int m_minimumWidth = 0;
};
