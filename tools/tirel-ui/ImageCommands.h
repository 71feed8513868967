// tools/tirel-ui/ImageCommands.h
// The commands of the bar images: `icon KIND INDEX` (the image a button gets) and `gray FILE [X,Y]...` (a grey copy and its cache).
#pragma once

#include <string>
#include <vector>

class Prefs;

class ImageCommands {
public:
    // Prints `icon KIND INDEX builtin WxH`, `... file "PATH" WxH`, `... null` or `... empty`.
    static int RunIcon(int kind, int index, Prefs* prefs);
    // Prints `gray WxH depth=D`, a `pixel X,Y R,G,B,A` line per point of the grey copy, then
    // `cache miss` and `cache hit` for two calls on one pixmap. Exits 1 when FILE is no image.
    static int RunGray(const std::string& file, const std::vector<std::string>& points);
};
