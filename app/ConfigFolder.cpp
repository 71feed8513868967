// app/ConfigFolder.cpp
// The configuration folder: made at the first start, locked while in use, tidied by its holder.
#include "app/ConfigFolder.h"

#include "core/files/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows symbolic links, so a link to a folder counts as one; an empty path or a failed stat
// gives false.
bool IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// Writes the error only when it returns false, so the caller's value is left alone on success.
bool ConfigFolder::MayWriteIn(const std::string& path, int* error)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        *error = errno;
        return false;
    }
    // Just one class of bits is tested, the owner's first: a folder of this user with mode 0577 is
    // refused, although group and others could write there.
    const mode_t bits = info.st_uid == ::geteuid() ? S_IWUSR | S_IXUSR
        : info.st_gid == ::getegid()               ? S_IWGRP | S_IXGRP
                                                   : S_IWOTH | S_IXOTH;
    // For root, access() ignores the permission bits, so the mask test is what refuses a read-only
    // folder; access() adds what the bits can't show, such as a read-only file system.
    if ((info.st_mode & bits) != bits || ::access(path.c_str(), W_OK | X_OK) != 0) {
        *error = EACCES;
        return false;
    }
    return true;
}

bool ConfigFolder::Refuse(const std::string& reason)
{
    std::fprintf(stderr, "tirel: %s; nothing will be saved\n", reason.c_str());
    return false;
}

bool ConfigFolder::Prepare(const std::string& home)
{
    // Dropping an earlier lock first means that each refusal below leaves SavingAllowed() false.
    // The path is set before the checks, so Path() is usable for reading even then.
    m_lock.Release();
    m_path = home + "/.tirel";
    // A home folder that does not exist is never made: the user's account is set up wrong.
    if (!IsDirectory(home))
        return Refuse("the home folder " + (home.empty() ? std::string("(none)") : home) + " does not exist");
    if (!IsDirectory(m_path) && ::mkdir(m_path.c_str(), 0700) != 0)
        return Refuse("cannot make " + m_path + ": " + std::strerror(errno));
    int error = 0;
    if (!MayWriteIn(m_path, &error))
        return Refuse("cannot write in " + m_path + ": " + std::strerror(error));
    switch (m_lock.Acquire(m_path + "/" + kLockName)) {
    case InstanceLock::Locked:
        return true;
    case InstanceLock::Busy:
        // Two programs would overwrite each other's files, and one's cache tidying would
        // delete the other's live cache files.
        return Refuse("another tirel is using " + m_path);
    case InstanceLock::Failed:
        break;
    }
    return Refuse("cannot write " + m_path + "/" + kLockName + ": " + std::strerror(m_lock.Error()));
}

void ConfigFolder::RemoveStaleTemporaries(const std::vector<std::string>& files) const
{
    if (!m_lock.IsHeld())
        return;
    for (const std::string& file : files) {
        // "/home/u/.tirel/prefs" splits into "/home/u/.tirel" and "prefs"; a name without a slash
        // is skipped.
        const size_t slash = file.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string folder = file.substr(0, slash);
        const std::string name = file.substr(slash + 1);
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (dirent* entry = ::readdir(dir)) {
            // A failed unlink is ignored, and the file stays for a later run.
            if (ReplacingFile::IsTemporaryOf(entry->d_name, name))
                ::unlink((folder + "/" + entry->d_name).c_str());
        }
        ::closedir(dir);
    }
}
