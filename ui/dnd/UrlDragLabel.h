// ui/dnd/UrlDragLabel.h
// The address toolbar's "Location:" label, from which the current address is dragged, and the drag pictures.
#pragma once

#include "ui/dnd/RichUrl.h"

#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QPoint>

// A left press followed by a move of more than 5 pixels (|dx| + |dy|) drags the label's
// address as one hot-list record (a rich-address drag); without an address nothing starts.
class UrlDragLabel : public QLabel {
    Q_OBJECT
public:
    // Moves of this many pixels or fewer (|dx| + |dy|) keep a press a press.
    static constexpr int kDragThreshold = 5;

    UrlDragLabel(const QString& text, QWidget* parent, const char* name);

    void setUrl(const QString& url) { m_url = url; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& url() const { return m_url; }
    const QString& title() const { return m_title; }

    // The 32 x 32 pictures: one address or several items, and a folder (made once).
    static QPixmap dragPixmap(bool several);
    static QPixmap folderPixmap();
    // The record as hot-list text: the version line, "#URL" and its fields, each line
    // ended by a line feed; the dates are written as 0.
    static void writeRichUrl(const RichUrl& record, QByteArray& bytes);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_url;
    QString m_title;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
