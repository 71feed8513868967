// ui/toolbars/ToolBarSeparator.h
// The thin space between groups of bar buttons: a sunken line under the "windows" style, plain space under any other.
#pragma once

#include <QFrame>

class ToolBarSeparator : public QFrame {
    Q_OBJECT
public:
    ToolBarSeparator(Qt::Orientation orientation, QWidget* parent, const char* name = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    // 6 x 0 along a horizontal bar, 0 x 6 along a vertical one.
    QSize sizeHint() const override;

public slots:
    void setOrientation(Qt::Orientation orientation);

protected:
    void changeEvent(QEvent* event) override;

private:
    Qt::Orientation m_orientation;
};
