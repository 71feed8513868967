// ui/seams/HotListViewFactory.h
// The seam through which the main window makes its one hot-list window.
#pragma once

class HotListViewInterface;
class MainWindow;
class QWidget;

// Implemented by the hot-list library; app/ installs it before the main window is made.
// With none installed the main window has no hot list: F4 and F7 do nothing.
class HotListViewFactory {
public:
    virtual ~HotListViewFactory();

    // A new hot-list window, a child of parent, owned by the caller.
    virtual HotListViewInterface* CreateHotListView(MainWindow* mainWindow, QWidget* parent) = 0;

    // Installed by app/main.cpp (tools and tests install their own); null uninstalls.
    static void Install(HotListViewFactory* factory);
    // The installed factory, or null when none is.
    static HotListViewFactory* Installed();
};
