// tools/tirel-ui/WidgetDump.h
// The line dump of a window: one shown widget a line, depth first, in layout order.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QMenu;
class QWidget;

// `KIND NAME "TEXT" key=value...`, two spaces of indent a level; hidden widgets are left out.
// The main window's dumps mark the focus widget with focus=1.
std::string DumpWidgetTree(QWidget* window, bool showFocus = false);
// The widgets the dump gives a line, in its order.
std::vector<QWidget*> DumpOrder(QWidget* window);
// The text a widget shows: its own, else that of the label whose buddy it is.
QString ShownText(const QWidget* widget);
// The printed name of a widget: its object name (quoted when it holds a blank) or "-".
std::string DumpName(const QWidget* widget);
// Text quoted with the escapes of the other dumps.
std::string DumpQuoted(const QString& text);
// A menu as the user opens it: its setup runs first (aboutToShow), then `menu - "TITLE" id=N`
// and a line per entry a level deeper, sub-menus opened and nested the same way.
std::string DumpMenu(QMenu* menu, int depth = 0);
