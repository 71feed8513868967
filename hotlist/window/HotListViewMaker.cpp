// hotlist/window/HotListViewMaker.cpp
// Makes the main window's hot-list window for the program and the tools.
#include "hotlist/window/HotListViewMaker.h"

#include "hotlist/window/HotListView.h"

HotListViewMaker::HotListViewMaker(Prefs* prefs, const QString& home) : m_prefs(prefs), m_home(home)
{
}

HotListViewInterface* HotListViewMaker::CreateHotListView(MainWindow* mainWindow, QWidget* parent)
{
    // The link bar and the bookmark menu come with the hot-list commands.
    return new HotListView(mainWindow, nullptr, nullptr, parent, "hotlist", m_prefs, m_home);
}
