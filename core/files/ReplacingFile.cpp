// core/files/ReplacingFile.cpp
// A file written beside its target and renamed over it only once every byte is on disk.
#include "core/files/ReplacingFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_failures = 0;

// The permission bits that apply to this process, read as the file's owner would set them;
// a file marked read-only is left alone even by a user whom the system would let write it.
bool PermissionBitsAllowWriting(const struct stat& info)
{
    if (info.st_uid == ::geteuid())
        return info.st_mode & S_IWUSR;
    if (info.st_gid == ::getegid())
        return info.st_mode & S_IWGRP;
    return info.st_mode & S_IWOTH;
}

// Whether the file at the path holds exactly the bytes written to the descriptor, with the same
// owner and permission bits: replacing it would change nothing but cost a wait for the disk.
bool HoldsTheSameFile(int descriptor, const std::string& path)
{
    struct stat written;
    struct stat existing;
    if (::fstat(descriptor, &written) != 0 || ::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode) ||
        written.st_size != existing.st_size || (written.st_mode & 07777) != (existing.st_mode & 07777) ||
        written.st_uid != existing.st_uid || written.st_gid != existing.st_gid)
        return false;
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (other < 0)
        return false;
    char mine[8192];
    char theirs[sizeof mine];
    bool same = true;
    for (off_t at = 0; same && at < written.st_size;) {
        const ssize_t n = ::pread(descriptor, mine, sizeof mine, at);
        same = n > 0 && ::pread(other, theirs, static_cast<size_t>(n), at) == n &&
            std::memcmp(mine, theirs, static_cast<size_t>(n)) == 0;
        at += n;
    }
    ::close(other);
    return same;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : m_target(std::move(target))
{
}

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

int ReplacingFile::FailureCount()
{
    return g_failures;
}

void ReplacingFile::Fail(int error)
{
    ++g_failures;
    m_error = error ? error : EIO;
    if (m_reportErrors)
        std::fprintf(stderr, "tirel: cannot write %s: %s\n", m_target.c_str(),
                     error ? std::strerror(error) : "write error");
}

std::string ReplacingFile::ResolveTarget(const std::string& target)
{
    // Follows the links one by one, so that a link to a file not made yet still leads to
    // where the file goes; a loop stops after the system's own limit.
    std::string path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char buffer[PATH_MAX];
        ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (length <= 0)
            return path;
        std::string link(buffer, static_cast<size_t>(length));
        if (link.front() != '/') {
            size_t slash = path.rfind('/');
            link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
        path = std::move(link);
    }
    return path;
}

bool ReplacingFile::IsTemporaryOf(const std::string& fileName, const std::string& targetName)
{
    if (fileName.size() != targetName.size() + 7 || fileName.compare(0, targetName.size(), targetName) != 0 ||
        fileName[targetName.size()] != '.')
        return false;
    for (size_t i = targetName.size() + 1; i < fileName.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(fileName[i]);
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

bool ReplacingFile::Open(const char* mode, bool keepPermissions)
{
    Abandon();
    m_error = 0;
    if (m_target.empty() || !mode)
        return false;
    const std::string file = ResolveTarget(m_target);
    struct stat old;
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && !PermissionBitsAllowWriting(old)) {
        Fail(EACCES);
        return false;
    }
    std::string temporary = file + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return false;
    }
    if (keepPermissions && exists) {
        ::fchmod(fd, old.st_mode & 07777);
    } else if (m_shared) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    m_stream = ::fdopen(fd, mode);
    if (!m_stream) {
        Fail(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    m_temporary = std::move(temporary);
    return true;
}

bool ReplacingFile::Commit()
{
    if (!m_stream)
        return false;
    // The temporary file lies beside the file the target's links lead to.
    const std::string file = m_temporary.substr(0, m_temporary.size() - 7);
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    if (ok && HoldsTheSameFile(::fileno(m_stream), file)) {
        Abandon();
        return true;
    }
    ok = ok && ::fsync(::fileno(m_stream)) == 0;
    int savedErrno = ok ? 0 : errno;
    if (std::fclose(m_stream) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    m_stream = nullptr;
    if (ok && ::rename(m_temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(m_temporary.c_str());
        Fail(savedErrno);
    }
    m_temporary.clear();
    return ok;
}

void ReplacingFile::Abandon()
{
    if (!m_stream)
        return;
    std::fclose(m_stream);
    m_stream = nullptr;
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
}
