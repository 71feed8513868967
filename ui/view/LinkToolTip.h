// ui/view/LinkToolTip.h
// The tool tip of a document view: one text shown while the pointer rests inside one rectangle.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

// Listens to the widget's tool-tip requests; setting a text and rectangle replaces the old
// ones. Rectangle edges count as inside.
class LinkToolTip : public QObject {
    Q_OBJECT
public:
    explicit LinkToolTip(QWidget* widget);
    ~LinkToolTip() override;

    void setTip(const QString& text, const QRect& rect);
    const QString& text() const { return m_text; }
    const QRect& rect() const { return m_rect; }
    // Shows the tip at the point (widget coordinates) when it lies inside the rectangle.
    bool maybeTip(const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    QRect m_rect;
    QString m_text;
};
