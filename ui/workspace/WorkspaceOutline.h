// ui/workspace/WorkspaceOutline.h
// The transparent overlay on the workspace that draws the moving outline of a window being minimized or restored.
#pragma once

#include <QRect>
#include <QWidget>

// Draws one frame outline (the border lines and a box where the title goes) over the windows;
// an empty rectangle draws nothing.
class WorkspaceOutline : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceOutline(QWidget* workspace);

    void setOutline(const QRect& rect);
    QRect outline() const { return m_outline; }
    // The lines and the title box of an outline drawn with the given pen width.
    static QList<QLine> lines(const QRect& rect, int pen);
    static QRect titleBox(const QRect& rect, int pen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_outline;
};
