// doc/style/FontAttributesFactory.h
// Makes the font descriptions that presentation styles own.
#pragma once

#include <memory>

class FontAttributesInterface;
class FontDescription;

// The layout code installs its own font attributes; until it does, a description over a
// Qt font serves (never null).
class FontAttributesFactory {
public:
    virtual ~FontAttributesFactory();
    // A fresh font description (its changed flag set).
    virtual std::unique_ptr<FontDescription> Create() = 0;

    // Installed by the program at start-up; null uninstalls.
    static void Install(FontAttributesFactory* factory);
    // The installed factory, or the built-in one over Qt fonts; never null.
    static FontAttributesFactory* Installed();
};
