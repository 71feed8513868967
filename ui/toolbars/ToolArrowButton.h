// ui/toolbars/ToolArrowButton.h
// The arrow at the end of a bar whose buttons do not fit: its menu lists the buttons that are cut off.
#pragma once

#include <QWidget>

class QMenu;
class QToolButton;

class ToolArrowButton : public QWidget {
    Q_OBJECT
public:
    ToolArrowButton(Qt::Orientation orientation, QWidget* parent);

    // The overflow menu, made on first use.
    QMenu* menu();
    QToolButton* button() const { return m_button; }
    Qt::Orientation orientation() const { return m_orientation; }
    // Shows and raises itself and its arrow.
    void showOnTop();

public slots:
    void setOrientation(Qt::Orientation orientation);
    // Asks the bar to fill the menu, then opens it beside the arrow, towards the window's middle.
    void popupMenuPressed();

signals:
    void syncMenu();
    void activated(QAction* action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeButton();

    Qt::Orientation m_orientation;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
};
