// ui/workspace/MDIManager.h
// The multiple-document workspace of the main window: adopts, activates, maximizes, arranges and closes its windows.
#pragma once

#include <QBrush>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

class MDIChild;
class MdiToolButtonBar;
class QMenuBar;
class WorkspaceOutline;
class WorkspaceWindow;

// Every window is wrapped in a frame (MDIChild): a WorkspaceWindow as it is made, another
// widget made with the workspace as parent once it is built. It reports the active window
// with windowActivated (the flag true when the activation was only reported because windows
// open in the background) and an empty workspace with empty().
class MDIManager : public QWidget {
    Q_OBJECT
public:
    // Window states as windowState gives them.
    enum State {
        Active = 1,
        Minimized = 2,
        Normal = 4,
        Maximized = 8
    };
    // Operation menu item ids.
    enum Item {
        ItemRestore = 1,
        ItemMove,
        ItemSize,
        ItemMinimize,
        ItemMaximize,
        ItemClose
    };

    // What the workspace draws and grabs, for developer tools that print it.
    struct Observer {
        std::function<void(const QRect&, int)> outline;
        std::function<void(int)> outlineEnd;
        std::function<void(bool)> grab;
        std::function<void(const QPoint&)> pointer;
    };

    explicit MDIManager(QWidget* parent = nullptr, const char* name = "mdimanager");
    ~MDIManager() override;

    // Wraps the window in a frame (its constructor calls it); the frame stays hidden until
    // the window is adopted: by adoptWindow, or by its first showing.
    void addWindow(WorkspaceWindow* window);
    // Shows, places and activates a window added before (once).
    void adoptWindow(QWidget* window);

    QWidget* activeWindow() const;
    // The windows that are not hidden inside their frames, in adoption order.
    QList<QWidget*> windowList() const;
    // Every frame in adoption order, whatever its state.
    QList<MDIChild*> frameList() const;
    MDIChild* frameOf(const QWidget* window) const;
    MDIChild* activeFrame() const;
    MDIChild* maximizedFrame() const;
    QList<QWidget*> icons() const;
    int windowState(const QWidget* window) const;
    void setWindowMenu(QMenu* menu) { m_windowMenu = menu; }
    QMenu* operationMenu() const { return m_operationMenu; }
    // The operation menu for one window, owned by the caller; none when no frame holds it.
    QMenu* createActionMenu(QWidget* window);
    void activateWindow(QWidget* window, bool notifyIfActive = false);
    void showWindow(QWidget* window, bool noAnimation = false);
    void minimizeWindow(QWidget* window, bool noAnimation = false);
    void normalizeWindow(QWidget* window, bool noAnimation = false);
    void maximizeWindow(QWidget* window, bool noAnimation = false);
    void raiseWindow(QWidget* window, bool noAnimation = false);
    void closeWindow(QWidget* window);
    void setWindowGeometry(QWidget* window, const QRect& wanted);
    // True for a frame that is the active one, or when none is active.
    bool isActiveChild(QWidget* frame) const;
    // True when no frame is maximized, or the frame is the maximized or the active one.
    bool isFocusReachable(QWidget* frame) const;
    void setBackground(const QBrush& brush);
    QSize sizeHint() const override;
    // The top of the icon area after laying the icons out again.
    int layoutIcons();
    // The moving outline from one rectangle to the other over animateInterval milliseconds.
    void animate(QWidget* window, QRect from, QRect to);
    void setObserver(const Observer& observer) { m_observer = observer; }
    MdiToolButtonBar* maximizeControls() const;
    QAction* iconItem() const { return m_iconItem; }
    // The menu bar the maximize controls go into: the first among the top-level's descendants.
    QMenuBar* menuBar() const;

    int animateInterval() const { return m_animateInterval; }
    bool animation() const { return m_animation; }
    bool overlapIcons() const { return m_overlapIcons; }
    bool bypassIcons() const { return m_bypassIcons; }
    bool visibleIcons() const { return m_visibleIcons; }
    bool maximizeFirstWindow() const { return m_maximizeFirstWindow; }
    bool automaticTile() const { return m_automaticTile; }
    bool animateFromCenter() const { return m_animateFromCenter; }
    bool autoMinimize() const { return m_autoMinimize; }
    bool openInBackground() const { return m_openInBackground; }

    // Calls of the frames.
    void forgetIcon(QWidget* icon);
    void frameLost(MDIChild* frame);
    void frameHidden(MDIChild* frame);
    void windowShownToParent(MDIChild* frame);
    void reportGrab(bool on);
    void reportPointer(const QPoint& global);

public slots:
    void cascade();
    void tile();
    void tileHorizontal();
    void tileVertical();
    void unclutterWindows();
    void arrangeIcons();
    void minimizeAllWindows();
    void restoreAllWindows();
    void closeActiveWindow();
    void maximizeActiveWindow();
    void normalizeActiveWindow();
    void minimizeActiveWindow();
    void activateNextWindow();
    void activatePreviousWindow();
    void setAnimateInterval(int milliseconds);
    void setAnimation(bool on) { m_animation = on; }
    void setOverlapIcons(bool on) { m_overlapIcons = on; }
    void setBypassIcons(bool on) { m_bypassIcons = on; }
    void setVisibleIcons(bool on);
    void setMaximizeFirstWindow(bool on) { m_maximizeFirstWindow = on; }
    void setAutomaticTile(bool on) { m_automaticTile = on; }
    void setAnimateFromCenter(bool on) { m_animateFromCenter = on; }
    void setAutoMinimize(bool on) { m_autoMinimize = on; }
    void setOpenInBackground(bool on) { m_openInBackground = on; }
    void showOperationMenu();
    void popupOperationMenu(const QPoint& globalPosition);
    void operationMenuActivated(int id);
    void windowMenuActivated(int id);
    void operationMenuAboutToShow();
    void delayedResize();

signals:
    void windowActivated(QWidget* window, bool background);
    void empty();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // While the active frame is maximized, Tab stays inside it or leaves the workspace: the
    // frames behind it are never reached.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A plain widget made with the workspace as parent is wrapped in a frame too: once it is
    // fully built (when it is first polished, which comes before its first showing, or at
    // the next turn of the event loop), and adopted when it first shows.
    void childEvent(QChildEvent* event) override;

private:
    // Wraps a foreign child widget of the workspace in a hidden frame, unless it is one of
    // the workspace's own parts, a window of its own or wrapped already.
    void wrapChild(QWidget* widget);
    void adopt(MDIChild* frame);
    void place(MDIChild* frame);
    void minimizeChild(MDIChild* frame, bool noAnimation);
    void insertIcon(QWidget* icon);
    void animateRestore(MDIChild* frame, const QRect& target, bool noAnimation);
    // The outline for a frame: it ends early, erased, when the frame goes meanwhile.
    void animateFrame(MDIChild* frame, const QRect& from, const QRect& to);
    void showMaximizeControls();
    void hideMaximizeControls();
    void tileGrid(int rows, int columns, const QList<MDIChild*>& frames);
    void raiseStaysOnTop();
    QList<MDIChild*> visibleFrames() const;
    MDIChild* neighbourOf(MDIChild* frame, bool visibleOnly) const;
    void stepWindow(int step);
    void closeFrame(MDIChild* frame);
    void actOn(MDIChild* frame, int id);
    QMenu* buildMenu();
    void pruneFrames();
    void popupAt(const QPoint& global);

    QPointer<MDIChild> m_active;
    QPointer<MDIChild> m_menuTarget;
    QList<QPointer<MDIChild>> m_windows;
    QList<QPointer<MDIChild>> m_pending;
    QList<QPointer<QWidget>> m_icons;
    QPointer<MDIChild> m_maximized;
    QPointer<QMenu> m_windowMenu;
    QPointer<MdiToolButtonBar> m_controls;
    QPointer<QAction> m_iconItem;
    QPoint m_placementPoint;
    QPointer<QWidget> m_becomeActive;
    QMenu* m_operationMenu;
    WorkspaceOutline* m_outline;
    QBrush m_background;
    Observer m_observer;
    bool m_arranging = false;
    bool m_adopting = false;
    bool m_animating = false;
    QPointer<MDIChild> m_animated;
    bool m_animatesFrame = false;
    bool m_refitScheduled = false;
    int m_animateInterval = 200;
    bool m_animation = true;
    bool m_overlapIcons = false;
    bool m_bypassIcons = true;
    bool m_visibleIcons = true;
    bool m_maximizeFirstWindow = false;
    bool m_automaticTile = false;
    bool m_animateFromCenter = true;
    bool m_autoMinimize = false;
    bool m_openInBackground = false;
};
