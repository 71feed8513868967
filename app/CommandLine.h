// app/CommandLine.h
// The start options and the command-line switches that change them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the program starts with: the main window's place and size, the bare flag and the
// address opened first.
struct StartOptions {
    int x = -1;
    int y = -1;
    int width = 800;
    int height = 600;
    bool bare = false;
    std::string startPage;
};

class CommandLine {
public:
    // Looks at every argument in order: "-geom=X,Y,W,H" (fields split at commas, taken as
    // x, y, width, height; a field that is not a decimal integer gives 0, fields beyond the
    // fourth are ignored, fields not given keep their values, and a width or height below 1
    // keeps the one it had), "-bare", "-page=ADDRESS" and "-sdi" (accepted, no effect).
    // Every other argument, Qt's own among them, is ignored.
    static void Apply(int argc, const char* const* argv, StartOptions& options);
    static void ApplyGeometry(std::string_view fields, StartOptions& options);
    // A decimal integer with an optional sign and nothing else, within the int range.
    static std::optional<int> ParseInteger(std::string_view text);
};
