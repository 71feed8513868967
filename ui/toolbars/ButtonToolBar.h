// ui/toolbars/ButtonToolBar.h
// The main window's bar of command buttons: a placeable bar holding one ButtonManager.
#pragma once

#include "ui/toolbars/CommonToolBar.h"

class ButtonManager;

class ButtonToolBar : public CommonToolBar {
    Q_OBJECT
public:
    ButtonToolBar(const QString& label, QMainWindow* mainWindow, QObject* receiver);

    ButtonManager* manager() const { return m_manager; }
    void setButtonEnabled(int id, bool on);
    void reconfigure();
    QSize sizeHint() const override;

public slots:
    void setBookmarkMenu(QMenu* menu);

private:
    ButtonManager* m_manager;
};
