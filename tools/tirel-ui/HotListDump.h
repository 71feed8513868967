// tools/tirel-ui/HotListDump.h
// The line dump of the hot-list window: its state, the folder tree, the bar and the entry list.
#pragma once

#include <string>

class HotListView;

// `widget hotlist "" docked= left= shown= top= geom= modified= readonly= active= current= file=`,
// then the tree with its rows, the bar with its buttons and the list with its headers and rows.
std::string DumpHotList(const HotListView* window);
