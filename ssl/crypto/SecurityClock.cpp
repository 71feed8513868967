// ssl/crypto/SecurityClock.cpp
// The settable clock of the security code.
#include "ssl/crypto/SecurityClock.h"

namespace {
time_t g_fixed = 0;
}

time_t SecurityClock::Now()
{
    return g_fixed != 0 ? g_fixed : std::time(nullptr);
}

void SecurityClock::Set(time_t now)
{
    g_fixed = now;
}
