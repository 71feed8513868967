// ui/workspace/MdiToolButtonBar.h
// The minimize, restore and close controls the workspace puts into the menu bar while a window is maximized.
#pragma once

#include <QWidget>

class QFrame;
class QToolButton;

// A placeholder at the menu bar's right end; the visible buttons sit in a raised frame beside it.
class MdiToolButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit MdiToolButtonBar(QWidget* menuBar);
    ~MdiToolButtonBar() override;

    QSize sizeHint() const override;
    void setVisible(bool visible) override;
    QFrame* buttonFrame() const { return m_frame; }

signals:
    void minimizeWindow();
    void restoreWindow();
    void closeWindow();

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    QFrame* m_frame;
};
