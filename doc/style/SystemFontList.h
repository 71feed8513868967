// doc/style/SystemFontList.h
// The window system's font families, as the style manager asks for them at its start.
#pragma once

#include <string>
#include <vector>

// One family: its name (Latin-1), a flag the window system always sets, and fixed pitch.
struct SystemFontFamily {
    std::string name;
    bool first = true;
    bool fixedPitch = false;
};

// Implemented by the user interface over the toolkit's font database (tools list the
// toolkit's families, tests a fixture list). With none installed the window system offers
// no families: the font list then holds the generic families and the faces documents name.
class SystemFontList {
public:
    virtual ~SystemFontList();
    // The families in the font database's order.
    virtual std::vector<SystemFontFamily> GetFamilies() = 0;

    // Installed by the program at start-up (tests and tools install their own); null uninstalls.
    static void Install(SystemFontList* list);
    // The installed list, or null.
    static SystemFontList* Installed();
};
