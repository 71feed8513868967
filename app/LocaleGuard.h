// app/LocaleGuard.h
// Switches one C-library locale category for the guard's lifetime.
#pragma once

#include <string>

class LocaleGuard {
public:
    // For LC_ALL nothing happens. Otherwise the category's current locale is saved and the
    // given one set; when the current one cannot be asked, nothing is saved or changed.
    LocaleGuard(int category, const char* name);
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;
    // Puts the saved locale back.
    ~LocaleGuard();

private:
    int m_category;
    bool m_saved = false;
    std::string m_previous;
};
