// ui/windowbar/WindowToolBar.h
// The window bar: a placeable bar holding one WindowButtonManager, reporting clicks, drops, hovered titles and its own showing.
#pragma once

#include "ui/toolbars/CommonToolBar.h"

class WindowButtonManager;

// Made by the main window at the top on a line of its own. Its showing and hiding (not the
// window system's) is reported as buttonsHidden, which decides whether the workspace shows
// icons for minimized windows.
class WindowToolBar : public CommonToolBar {
    Q_OBJECT
public:
    WindowToolBar(const QString& label, QMainWindow* mainWindow);

    WindowButtonManager* manager() const { return m_manager; }
    void addButton(QWidget* window);
    void removeButton(QWidget* window);
    void removeAllButtons();
    void setActive(QWidget* window, bool on);
    void setButtonText(QWidget* window, const QString& title);
    void reconfigure();

    QSize sizeHint() const override;

signals:
    void clicked(QWidget* window, bool on);
    void urlDropped(const QString& url, QObject* target, bool control);
    void buttonBorderCrossed(const QString& text);
    void buttonsHidden(bool hidden);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    WindowButtonManager* m_manager;
};
