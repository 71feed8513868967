// url/registry/CacheTrimTimer.h
// The clock and the delayed trim message of the disk cache's trimming passes.
#pragma once

#include <ctime>

// The registry's passes read the time and post MSG_TRIM_CACHE through this object. The
// default reads the system clock and posts to the global message handler; tests give the
// registry one of their own (UrlRegistry::SetTrimTimer).
class CacheTrimTimer {
public:
    virtual ~CacheTrimTimer();
    virtual time_t Now();
    // Whether a delayed trim message can be posted (a global message handler exists).
    virtual bool CanPost();
    // Posts MSG_TRIM_CACHE (par1 0, par2 0) to the global handler after the delay.
    virtual void PostTrim(int delayMs);
};
