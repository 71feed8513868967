// ui/workspace/MDIChild.h
// The frame around one window of the workspace: title bar, border, moving, resizing, snapping and its icon.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>

class MDIChildTitleBar;
class MDIManager;

// Made by the workspace when it takes a window in; it lives until the window leaves it.
class MDIChild : public QFrame {
    Q_OBJECT
public:
    enum Anchor {
        AnchorRight = 1,
        AnchorBottom = 2
    };
    enum Mode {
        NoMode = 0,
        TopLeft,
        BottomRight,
        BottomLeft,
        TopRight,
        Top,
        Bottom,
        Left,
        Right,
        Move
    };

    MDIChild(QWidget* window, MDIManager* workspace, const char* name = "mdichild");
    ~MDIChild() override;

    QWidget* windowWidget() const { return m_window; }
    MDIChildTitleBar* titleBar() const { return m_titleBar; }
    // The icon's frame, made on first use; it takes the window's caption and icon each call.
    QWidget* iconWidget();
    // The icon's frame when it exists.
    QWidget* existingIcon() const;
    void deleteIcon();
    int titleHeight() const;
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool hasMinMax() const;
    bool staysOnTop() const;

    // Fits the frame so that the window widget covers the workspace exactly.
    void adjustToFullscreen();
    // Sizes the frame around the window: from its size hint when it was never resized.
    void fitToWindow();
    void doMove();
    void doResize();
    bool isDragging() const { return m_buttonDown; }
    bool isKeyboardMode() const { return m_keyboardMode; }
    int resizeMode() const { return m_mode; }
    // The workspace is going: nothing of it may be called from now on.
    void detachWorkspace() { m_workspace = nullptr; }

    void storeNormalGeometry() { m_normalGeometry = geometry(); }
    void setNormalGeometry(const QRect& rect) { m_normalGeometry = rect; }
    void restoreNormalGeometry();
    QRect normalGeometry() const { return m_normalGeometry; }
    void setRestoreState(int state) { m_restoreState = state; }
    int restoreState() const { return m_restoreState; }
    void clearAnchors() { m_anchors = 0; }
    bool anchoredRight() const { return m_anchors & AnchorRight; }
    bool anchoredBottom() const { return m_anchors & AnchorBottom; }

    // Every move of the frame: snaps to the workspace's edges and anchors there.
    void move(int x, int y);
    void move(const QPoint& point) { move(point.x(), point.y()); }
    // The resize mode for a pointer at this frame-local point.
    Mode modeAt(const QPoint& point) const;
    static Qt::CursorShape cursorFor(Mode mode);

    // Drives a drag with the pointer at this global position (as a mouse move would).
    void dragTo(const QPoint& global);

public slots:
    void activate();
    void internalRaise();
    void showMinimized();
    void showMaximized();
    void showNormal();

signals:
    void showOperationMenu();
    void popupOperationMenu(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    // The signals a frame's title bar and its icon's title bar share.
    void connectBar(MDIChildTitleBar* bar);
    void watchInside(bool on);
    void startKeyboard(Mode mode, const QPoint& local);
    void endDrag();
    void setMode(Mode mode);

    QPointer<QWidget> m_window;
    // The window as it was taken in, to know it in its removal when the guard is already clear.
    QObject* m_windowObject;
    MDIManager* m_workspace;
    MDIChildTitleBar* m_titleBar;
    QPointer<MDIChildTitleBar> m_icon;
    QPointer<QWidget> m_lastFocus;
    bool m_active = false;
    bool m_buttonDown = false;
    bool m_keyboardMode = false;
    Mode m_mode = NoMode;
    QPoint m_moveOffset;
    QPoint m_inverseMoveOffset;
    QPoint m_keyPointer;
    QSize m_windowSize;
    QRect m_normalGeometry;
    int m_restoreState = 0;
    int m_anchors = 0;
    bool m_horizontalFixed = false;
    bool m_verticalFixed = false;
};
