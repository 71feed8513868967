// app/LocaleGuard.cpp
// Switches one C-library locale category for the guard's lifetime.
#include "app/LocaleGuard.h"

#include <clocale>

LocaleGuard::LocaleGuard(int category, const char* name) : m_category(category)
{
    if (category == LC_ALL)
        return;
    const char* current = std::setlocale(category, nullptr);
    if (!current)
        return;
    // The text setlocale returns is overwritten by its next call: keep a copy.
    m_previous = current;
    m_saved = true;
    std::setlocale(category, name);
}

LocaleGuard::~LocaleGuard()
{
    if (m_saved)
        std::setlocale(m_category, m_previous.c_str());
}
