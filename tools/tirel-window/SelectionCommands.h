// tools/tirel-window/SelectionCommands.h
// The tool's selection, clipboard and find commands: each acts on a window as its view and front ends would, and answers the line to print.
#pragma once

#include <string>

class Window;

namespace SelectionCommands {

// A left press at view point (x0, y0), a move and the release at (x1, y1), through the device.
void SelectText(Window& window, int x0, int y0, int x1, int y1);
void SelectAll(Window& window);
// "selection \"TEXT\"" or "selection none".
std::string Selection(Window& window);
// "clipboard \"TEXT\"".
std::string Clipboard();
// Finds on from the last match as the find dialog and toolbar do: "found X0 Y0 X1 Y1" or "not-found".
std::string Find(Window& window, const std::string& text, bool forward, bool matchCase, bool wholeWords);

}  // namespace SelectionCommands
