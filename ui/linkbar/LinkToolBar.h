// ui/linkbar/LinkToolBar.h
// The "Bookmark bar": a tool bar whose one widget is the link manager; it passes the hot list's calls on.
#pragma once

#include "ui/toolbars/CommonToolBar.h"

class LinkManager;

// A placeable bar (top, bottom, left or right; its placement menu is in the manager's context
// menu); its signals come from the manager unchanged.
class LinkToolBar : public CommonToolBar {
    Q_OBJECT
public:
    explicit LinkToolBar(QMainWindow* mainWindow = nullptr, const char* name = "linkbar");
    ~LinkToolBar() override;

    LinkManager* manager() const { return m_manager; }
    // The buttons' border and tool tips from the preferences again.
    void reconfigure();
    QSize sizeHint() const override;

signals:
    void linkActivated(int id);
    void addCurrentPageActivated(int folderId, int positionId);
    void removeItemActivated(int id);
    void moveButtonActivated(int folderId, int id, int targetId);

private:
    LinkManager* m_manager;
};
