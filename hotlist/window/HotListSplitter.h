// hotlist/window/HotListSplitter.h
// The bar between the folder tree and the entry list: five buttons, and a handle that moves the border.
#pragma once

#include <QFrame>
#include <QList>

class HotListButton;

// Buttons from left to right: parent folder, add current page, "File", "Edit", "New". A press
// on the bar itself hides the buttons while the border follows the mouse.
class HotListSplitter : public QFrame {
    Q_OBJECT
public:
    HotListSplitter(QWidget* parent, const char* name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    const QList<HotListButton*>& buttons() const { return m_buttons; }
    QWidget* buttonBar() const { return m_buttonBar; }

public slots:
    // Gives a text button its menu on its first press (once the menus exist).
    void addMenu(HotListButton* button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(const QPoint& globalPosition);

    QWidget* m_buttonBar;
    QList<HotListButton*> m_buttons;
    int m_pressOffset = 0;
    bool m_moving = false;
};
