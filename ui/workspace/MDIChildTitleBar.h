// ui/workspace/MDIChildTitleBar.h
// The title bar of a workspace frame or of a minimized frame's icon: caption, icon and the three buttons.
#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

// Moves its parent (the frame, or the icon's frame) when dragged inside the workspace; the
// buttons and presses are reported as signals the frame connects.
class MDIChildTitleBar : public QWidget {
    Q_OBJECT
public:
    enum class Image {
        Close,
        Maximize,
        Minimize,
        Restore
    };

    MDIChildTitleBar(QWidget* window, QWidget* parent, QWidget* workspace, bool iconMode);

    bool isActive() const { return m_active; }
    bool iconMode() const { return m_iconMode; }
    QString text() const;
    QSize sizeHint() const override;
    // Names of the buttons shown, left to right ("iconify,maximize,close").
    QStringList shownButtons() const;
    QToolButton* button(const char* name) const;

    // The 16 x 16 images of the title-bar and menu-bar buttons.
    static QPixmap image(Image which);
    // An 18 x 18 auto-raised button without focus showing one of the images.
    static QToolButton* makeButton(QWidget* parent, const char* name, Image which);

public slots:
    void setActive(bool active);
    void setText(const QString& text);
    void setIcon(const QPixmap& pixmap);

signals:
    void doActivate();
    void doNormal();
    void doClose();
    void doMaximize();
    void doMinimize();
    void showOperationMenu();
    void popupOperationMenu(const QPoint& globalPosition);
    // A drag asks for the bar's parent to move to this point of the workspace.
    void moveRequested(const QPoint& topLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void layoutChildren();
    void applyLook();
    bool titleMouse(QEvent* event);

    QWidget* m_workspace;
    bool m_iconMode;
    bool m_active = false;
    bool m_minMax = true;
    QLabel* m_title;
    QLabel* m_iconLabel;
    QToolButton* m_close;
    QToolButton* m_maximize;
    QToolButton* m_minimize;
    bool m_buttonDown = false;
    bool m_moved = false;
    QPoint m_moveOffset;
    QPoint m_pressGlobal;
};
