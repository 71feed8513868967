// ssl/crypto/SecurityClock.h
// The current time as the security code sees it, which tests can set.
#pragma once

#include <ctime>

class SecurityClock {
public:
    // Seconds since the epoch: the set time, else the system's.
    static time_t Now();
    // A fixed time for tests; 0 returns to the system clock.
    static void Set(time_t now);
};
