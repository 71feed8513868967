// app/Translation.h
// Finds and installs the translation of the user interface that LANG names.
#pragma once

#include <string>

class QTranslator;

class Translation {
public:
    static constexpr const char* kSystemFolder = "/usr/share/tirel/locale/";

    // CONFIG/locale/LANG.qm when it exists, else SYSTEM LANG.qm when that exists, else
    // empty; empty too when LANG is unset or empty.
    static std::string Find(const std::string& configFolder, const char* lang,
                            const std::string& systemFolder = kSystemFolder);
    // Loads the file and installs it in the application; null, and "tirel: cannot load the
    // translation PATH" on standard error, when it does not load. The translator belongs to
    // the application object.
    static QTranslator* Install(const std::string& path);
};
