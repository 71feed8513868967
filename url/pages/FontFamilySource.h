// url/pages/FontFamilySource.h
// The seam through which the About page lists the font families the window system offers.
#pragma once

#include <string>
#include <vector>

// Installed by the program over the window system's font database; with none installed the
// About page lists no families.
class FontFamilySource {
public:
    virtual ~FontFamilySource();
    // The families usable for the current locale, in the database's order.
    virtual std::vector<std::string> Families() const = 0;
    virtual bool IsSmoothlyScalable(const std::string& family) const = 0;

    // Installed by the program (tests install fakes); null uninstalls.
    static void Install(FontFamilySource* source);
    static FontFamilySource* Installed();
};
