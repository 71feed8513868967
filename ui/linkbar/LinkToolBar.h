// ui/linkbar/LinkToolBar.h
// The "Bookmark bar": a tool bar whose one widget is the link manager; it passes the hot list's calls on.
#pragma once

#include <QToolBar>

class LinkManager;

// Until the common tool-bar class exists this is a plain tool bar; its signals come from the
// manager unchanged.
class LinkToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit LinkToolBar(QWidget* parent = nullptr, const char* name = "linkbar");
    ~LinkToolBar() override;

    LinkManager* manager() const { return m_manager; }
    QSize sizeHint() const override;

signals:
    void linkActivated(int id);
    void addCurrentPageActivated(int folderId, int positionId);
    void removeItemActivated(int id);
    void moveButtonActivated(int folderId, int id, int targetId);

private:
    LinkManager* m_manager;
};
