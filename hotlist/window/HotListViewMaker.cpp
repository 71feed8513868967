// hotlist/window/HotListViewMaker.cpp
// Makes the main window's hot-list window for the program and the tools.
#include "hotlist/window/HotListViewMaker.h"

#include "hotlist/window/HotListView.h"

HotListViewMaker::HotListViewMaker(Prefs* prefs, const QString& home) : m_prefs(prefs), m_home(home)
{
}

HotListViewInterface* HotListViewMaker::CreateHotListView(MainWindow* mainWindow, QWidget* parent)
{
    // The main window gives its bookmark menu once its menu bar exists; the link bar comes later.
    return new HotListView(mainWindow, nullptr, nullptr, parent, "hotlist", m_prefs, m_home);
}
