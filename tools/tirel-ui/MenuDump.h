// tools/tirel-ui/MenuDump.h
// The line dump of a menu: its entries with ids, states, keys and icons, sub-menus nested below their entries.
#pragma once

#include <string>

class QMenu;

// `menu NAME "TITLE"`, then per entry `item - "TEXT" id=N enabled=0|1` with `checked=` when
// checkable, `shortcut="KEYS"` when the text carries one after a tab, `icon=` when the entry
// has a kind of icon; `separator - ""`, `title - "TEXT"` for a section with text (a title row); a sub-menu's entries follow its entry, indented.
std::string DumpMenu(const QMenu* menu, const std::string& name, int depth = 0);
