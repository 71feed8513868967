// core/files/ReplacingFile.cpp
// A file written beside its target and renamed over it only once every byte is on disk.
#include "core/files/ReplacingFile.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(std::string target) : m_target(std::move(target))
{
}

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

bool ReplacingFile::Open(const char* mode, bool keepPermissions)
{
    Abandon();
    if (m_target.empty() || !mode)
        return false;
    std::string temporary = m_target + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        qWarning("Cannot write %s: %s", m_target.c_str(), std::strerror(errno));
        return false;
    }
    struct stat old;
    if (keepPermissions && ::stat(m_target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    m_stream = ::fdopen(fd, mode);
    if (!m_stream) {
        qWarning("Cannot write %s: %s", m_target.c_str(), std::strerror(errno));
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
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && ::fsync(::fileno(m_stream)) == 0;
    int savedErrno = ok ? 0 : errno;
    if (std::fclose(m_stream) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    m_stream = nullptr;
    if (ok && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(m_temporary.c_str());
        qWarning("Cannot write %s: %s", m_target.c_str(), savedErrno ? std::strerror(savedErrno) : "write error");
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
