// tools/tirel-ui/MenuDump.cpp
// The line dump of a menu: its entries with ids, states, keys and icons, sub-menus nested below their entries.
#include "MenuDump.h"

#include "WidgetDump.h"

#include <QAction>
#include <QMenu>

// Turns a QMenu into indented text, one line per action in the menu's own order, and returns the
// string without printing it. Titled sections and separators are written first and skipped; other
// actions become item lines built up piece by piece. A sub-menu with entries is added by a
// recursive call right after its item line, so the nesting in the text follows the nesting of the
// menus.
std::string DumpMenu(const QMenu* menu, const std::string& name, int depth)
{
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    std::string out = indent + "menu " + name + " " + DumpQuoted(menu->title()) + "\n";
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            // A section with text is the menu's title row.
            if (!action->text().isEmpty())
                out += indent + "  title - " + DumpQuoted(action->text()) + "\n";
            else
                out += indent + "  separator - \"\"\n";
            continue;
        }
        QString text = action->text();
        QString keys;
        // Text "Open\tCtrl+O" becomes text "Open" and keys "Ctrl+O"; without a tab the keys stay
        // empty and no shortcut is written.
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            keys = text.mid(tab + 1);
            text = text.left(tab);
        }
        bool ok = false;
        const int id = action->data().toInt(&ok);
        out += indent + "  item - " + DumpQuoted(text) + " id=" + (ok ? std::to_string(id) : std::string("-")) +
            " enabled=" + (action->isEnabled() ? "1" : "0");
        if (action->isCheckable())
            out += std::string(" checked=") + (action->isChecked() ? "1" : "0");
        if (!keys.isEmpty())
            out += " shortcut=" + DumpQuoted(keys);
        const QString icon = action->property("iconKind").toString();
        if (!icon.isEmpty())
            out += " icon=" + icon.toStdString();
        out += "\n";
        if (const QMenu* sub = action->menu()) {
            // Two levels deeper, since this menu's items already stand one level below its header:
            // at depth 0 items have 2 spaces and the sub-menu's header has 4.
            if (!sub->actions().isEmpty())
                out += DumpMenu(sub, "-", depth + 2);
        }
    }
    return out;
}
