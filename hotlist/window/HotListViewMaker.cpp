// hotlist/window/HotListViewMaker.cpp
// Makes the main window's hot-list window for the program and the tools.
#include "hotlist/window/HotListViewMaker.h"

#include "hotlist/window/HotListLinkBarAdapter.h"
#include "hotlist/window/HotListView.h"
#include "ui/main/MainWindow.h"

HotListViewMaker::HotListViewMaker(Prefs* prefs, const QString& home) : m_prefs(prefs), m_home(home)
{
}

HotListViewInterface* HotListViewMaker::CreateHotListView(MainWindow* mainWindow, QWidget* parent)
{
    // The main window gives its bookmark menu once its menu bar exists; its bookmark bar shows
    // the link folder.
    auto* view = new HotListView(mainWindow, nullptr, nullptr, parent, "hotlist", m_prefs, m_home);
    if (mainWindow && mainWindow->linkToolBar())
        view->setLinkToolBar(new HotListLinkBarAdapter(view, mainWindow->linkToolBar()));
    return view;
}
