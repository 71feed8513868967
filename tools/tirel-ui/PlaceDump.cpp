// tools/tirel-ui/PlaceDump.cpp
// The lines of the main window's dump that say where the hot list is and which workspace windows are open.
#include "PlaceDump.h"

#include "WidgetDump.h"

#include "ui/main/MainWindow.h"
#include "ui/seams/HotListViewInterface.h"
#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/WorkspaceWindow.h"

namespace {

// Builds the lines for the hot list and the workspace windows by reading the main window, and
// returns them as one string. DumpPlaces writes the hot list first, then walks the MDI manager's
// list, with Geometry and Flag giving both kinds of line the same number and 0/1 format. Without a
// hot list its line is left out; without a manager the text ends there.
std::string Geometry(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "," +
        std::to_string(rect.height());
}

std::string Flag(const char* key, bool on)
{
    return std::string(" ") + key + (on ? "=1" : "=0");
}

}  // namespace

std::string DumpPlaces(const MainWindow& main)
{
    std::string out;
    if (const HotListViewInterface* hotList = main.hotList()) {
        out += "widget hotlist \"\"" + Flag("docked", hotList->isDocked()) + Flag("left", hotList->isDockedLeft()) +
            Flag("shown", hotList->isShown()) + Flag("top", hotList->stayOnTop()) +
            " geom=" + Geometry(hotList->geometry()) + "\n";
    }
    MDIManager* mdi = main.mdiManager();
    if (!mdi)
        return out;
    QWidget* active = mdi->activeWindow();
    for (QWidget* widget : mdi->windowList()) {
        auto* window = qobject_cast<WorkspaceWindow*>(widget);
        if (!window)
            continue;
        // The rectangle has three sources: the window's own when it has no frame, the frame's
        // current one in the normal state, and otherwise the frame's normalGeometry.
        const MDIChild* frame = mdi->frameOf(window);
        const bool normal = mdi->windowState(window) & MDIManager::Normal;
        out += "window " + DumpName(window) + " " + DumpQuoted(window->windowTitle()) +
            Flag("active", window == active) + " geom=" +
            Geometry(!frame       ? window->geometry()
                         : normal ? frame->geometry()
                                  : frame->normalGeometry()) +
            "\n";
    }
    return out;
}
