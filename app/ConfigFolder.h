// app/ConfigFolder.h
// The configuration folder: made at the first start, locked while in use, tidied by its holder.
#pragma once

#include "app/InstanceLock.h"

#include <string>
#include <vector>

// A run may save only while it holds the folder's lock. A run that cannot (another program
// uses the folder, the home folder is missing, the folder cannot be made or written) says
// why on standard error with a line that ends "nothing will be saved", and then reads what
// exists and writes nothing there.
class ConfigFolder {
public:
    static constexpr const char* kLockName = "tirel.lock";

    // The folder is HOME followed by "/.tirel". True when this run may save.
    bool Prepare(const std::string& home);
    const std::string& Path() const { return m_path; }
    bool SavingAllowed() const { return m_lock.IsHeld(); }

    // Removes the temporary files that a killed write left beside the named files
    // ("NAME.XXXXXX" in the same folder). Only the lock holder does it: another run's
    // writes may be under way otherwise.
    void RemoveStaleTemporaries(const std::vector<std::string>& files) const;

    // Whether the permission bits let this process write the folder (the rule the file
    // writer follows too, so that a folder marked read-only is respected by every user).
    static bool MayWriteIn(const std::string& path, int* error);

private:
    bool Refuse(const std::string& reason);

    std::string m_path;
    InstanceLock m_lock;
};
