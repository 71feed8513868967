// ui/workspace/WorkspaceWindow.h
// The base of every window of the workspace: its Window-menu id, window-bar icons, and closed and hidden signals.
#pragma once

#include <QMainWindow>
#include <QPixmap>

class MDIManager;
class QCloseEvent;
class QHideEvent;
class QMenu;

// Made with the workspace as parent; the constructor hands the window to the workspace,
// which wraps it in a frame. The workspace shows it when its maker asks (MDIManager::adoptWindow).
class WorkspaceWindow : public QMainWindow {
    Q_OBJECT
public:
    WorkspaceWindow(MDIManager* manager, const char* name, Qt::WindowFlags flags = {});
    ~WorkspaceWindow() override;

    int menuId() const { return m_menuId; }
    void setMenuId(int id) { m_menuId = id; }
    void setStaysOnTop(bool on);
    bool staysOnTop() const { return m_staysOnTop; }
    // Takes the widget's caption and icon, and makes it the central widget.
    void setView(QWidget* widget);
    void setDownloadIcon(const QPixmap& pixmap) { m_downloadIcon = pixmap; }
    void setReadyIcon(const QPixmap& pixmap) { m_readyIcon = pixmap; }
    // The stored pixmap, or null when none was set.
    const QPixmap* downloadIcon() const { return m_downloadIcon.isNull() ? nullptr : &m_downloadIcon; }
    const QPixmap* readyIcon() const { return m_readyIcon.isNull() ? nullptr : &m_readyIcon; }
    MDIManager* manager() const { return m_manager; }
    // A new operation menu for this window, owned by the caller; none outside a workspace.
    QMenu* actionMenu();

    // The shared 20 x 16 page images of the window bar: a blank page, and a page with lines.
    static const QPixmap& defaultDownloadIcon();
    static const QPixmap& defaultReadyIcon();

signals:
    void closed(QWidget* window);
    void hidden(QWidget* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MDIManager* m_manager;
    int m_menuId = -1;
    bool m_staysOnTop = false;
    QPixmap m_downloadIcon;
    QPixmap m_readyIcon;
};
