// app/InstanceLock.h
// The lock that lets one program at a time use a configuration folder.
#pragma once

#include <string>

// An exclusive flock on the lock file, held while the object lives. The system frees it
// when the process ends in any way, SIGKILL included, so a stale lock never blocks a start.
class InstanceLock {
public:
    enum Result {
        Locked,  // this run holds the lock
        Busy,    // another running program holds it
        Failed   // the file cannot be opened or locked; see Error()
    };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Opens (or makes, mode 0600) the file and takes the lock without waiting.
    Result Acquire(const std::string& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};
