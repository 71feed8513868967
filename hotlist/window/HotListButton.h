// hotlist/window/HotListButton.h
// A button of the hot-list window's bar: a text or a picture, sized to it, raised under the mouse.
#pragma once

#include <QToolButton>

class HotListButton : public QToolButton {
    Q_OBJECT
public:
    HotListButton(const QString& text, QWidget* parent);
    HotListButton(const QPixmap& picture, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Emitted before the press is handled, so a menu can be given first.
    void aboutToPress(HotListButton* button);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};
