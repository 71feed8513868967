// ui/workspace/MDIManager.h
// The multiple-document workspace of the main window: adopts, activates, maximizes, arranges and closes its windows.
#pragma once

#include <QList>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

class QMdiSubWindow;
class WorkspaceWindow;

// Built over Qt's MDI area; every window is a WorkspaceWindow wrapped in a frame (a
// QMdiSubWindow). It reports the active window with windowActivated (the flag true when
// the activation was only reported because windows open in the background) and an empty
// workspace with empty().
class MDIManager : public QMdiArea {
    Q_OBJECT
public:
    explicit MDIManager(QWidget* parent = nullptr, const char* name = "mdimanager");
    ~MDIManager() override;

    // Wraps the window in a frame (its constructor calls it); the frame stays hidden.
    void addWindow(WorkspaceWindow* window);
    // Shows a window added before and places it as a new window is placed: tiled with
    // automatic tiling, maximized when it is the only one and the first is maximized, else
    // activated (only reported while windows open in the background).
    void adoptWindow(QWidget* window);

    QWidget* activeWindow() const;
    // The windows that are not hidden inside their frames, in the order they were added.
    QList<QWidget*> windowList() const;
    void setWindowMenu(QMenu* menu) { m_windowMenu = menu; }
    void activateWindow(QWidget* window, bool notifyIfActive = false);
    // Restores and activates the window, maximized when a window is maximized.
    void showWindow(QWidget* window, bool noAnimation = false);
    void minimizeWindow(QWidget* window, bool noAnimation = false);
    void maximizeWindow(QWidget* window, bool noAnimation = false);
    void raiseWindow(QWidget* window, bool noAnimation = false);
    void closeWindow(QWidget* window);
    void setWindowGeometry(QWidget* window, const QRect& rect);
    // True for a frame that is the active one, or when none is active.
    bool isActiveChild(QWidget* frame) const;

    bool maximizeFirstWindow() const { return m_maximizeFirstWindow; }
    bool automaticTile() const { return m_automaticTile; }
    bool openInBackground() const { return m_openInBackground; }
    int animateInterval() const { return m_animateInterval; }
    bool animation() const { return m_animation; }
    bool visibleIcons() const { return m_visibleIcons; }
    bool bypassIcons() const { return m_bypassIcons; }

public slots:
    void setMaximizeFirstWindow(bool on) { m_maximizeFirstWindow = on; }
    void setAutomaticTile(bool on) { m_automaticTile = on; }
    void setVisibleIcons(bool on) { m_visibleIcons = on; }
    void setAnimateInterval(int milliseconds);
    void setAnimation(bool on) { m_animation = on; }
    void setBypassIcons(bool on) { m_bypassIcons = on; }
    void setOpenInBackground(bool on) { m_openInBackground = on; }
    void cascade();
    void tileVertical();
    void tileHorizontal();
    void minimizeAllWindows();
    void arrangeIcons();
    void activateNextWindow();
    void activatePreviousWindow();
    void closeActiveWindow();

signals:
    void windowActivated(QWidget* window, bool background);
    void empty();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QMdiSubWindow* frameOf(QWidget* window) const;
    QList<QMdiSubWindow*> frames() const;
    void frameActivated(QMdiSubWindow* frame);
    void frameDestroyed(QObject* frame);
    void stepWindow(int step);

    QPointer<QMdiSubWindow> m_active;
    QList<QPointer<QMdiSubWindow>> m_frames;
    QPointer<QMenu> m_windowMenu;
    bool m_maximizeFirstWindow = false;
    bool m_automaticTile = false;
    bool m_visibleIcons = true;
    bool m_animation = true;
    bool m_bypassIcons = true;
    bool m_openInBackground = false;
    int m_animateInterval = 200;
};
