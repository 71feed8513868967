// ssl/crypto/SecurityPreferences.h
// The preferences the security code reads and commits, and the user directory its files live in.
#pragma once

#include <string>

class Prefs;

class SecurityPreferences {
public:
    // The preferences set here (tools and tests), else those of the program's address registry;
    // null when neither exists.
    static Prefs* Get();
    // Not owned; null returns to the registry's.
    static void Set(Prefs* prefs);
    // The user directory ("User Prefs" / "Tirel Directory"); empty without one, and then no
    // security file is read or written.
    static std::string Directory();
    // The directory joined with a file name; empty without a directory.
    static std::string PathOf(const char* name);
};
