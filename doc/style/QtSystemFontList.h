// doc/style/QtSystemFontList.h
// The window system's font families as the toolkit's font database lists them.
#pragma once

#include "doc/style/SystemFontList.h"

// Needs the application object (a QGuiApplication) while the families are asked for.
class QtSystemFontList : public SystemFontList {
public:
    std::vector<SystemFontFamily> GetFamilies() override;
};
