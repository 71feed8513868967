// tools/tirel-ui/PlaceDump.h
// The lines of the main window's dump that say where the hot list is and which workspace windows are open.
#pragma once

#include <string>

class MainWindow;

// `widget hotlist "" docked=0|1 left=0|1 shown=0|1 top=0|1 geom=X,Y,W,H` (the hot list in
// its parent) when there is a hot list, then `window NAME "CAPTION" active=0|1 geom=X,Y,W,H`
// (the frame's normal place in the workspace, also while it shows maximized) for each
// workspace window in the workspace's order.
std::string DumpPlaces(const MainWindow& main);
