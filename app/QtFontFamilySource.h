// app/QtFontFamilySource.h
// The font families of the About page, from Qt's font database.
#pragma once

#include "url/pages/FontFamilySource.h"

class QtFontFamilySource : public FontFamilySource {
public:
    std::vector<std::string> Families() const override;
    bool IsSmoothlyScalable(const std::string& family) const override;
};
