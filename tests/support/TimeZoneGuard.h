// tests/support/TimeZoneGuard.h
// Runs a piece of a test under another TZ and restores the old one afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace tirel::test {

class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneGuard()
    {
        if (m_hadOld)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};

}  // namespace tirel::test
