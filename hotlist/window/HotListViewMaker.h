// hotlist/window/HotListViewMaker.h
// Makes the main window's hot-list window for the program and the tools.
#pragma once

#include "ui/seams/HotListViewFactory.h"

#include <QString>

class Prefs;

// Holds the preferences and the home folder every hot-list window it makes reads from.
class HotListViewMaker : public HotListViewFactory {
public:
    HotListViewMaker(Prefs* prefs, const QString& home);

    HotListViewInterface* CreateHotListView(MainWindow* mainWindow, QWidget* parent) override;

private:
    Prefs* m_prefs;
    QString m_home;
};
