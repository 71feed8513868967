// tools/tirel-window/StyleCommand.h
// The tool's style command: reads (after setting) one style property of the first element with an id, as scripts' style objects will.
#pragma once

#include <string>

class Window;

namespace StyleCommand {

// A property the command knows: top, left, color, width, height, z-index, background, visibility.
bool IsProperty(const std::string& name);
// "style ID PROPERTY VALUE" (quoted text, null or a number) or "style ID none".
std::string Run(Window& window, int frame, const std::string& id, const std::string& property, const char* value);

}  // namespace StyleCommand
