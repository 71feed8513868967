// hotlist/import/HotListDirectoryReader.cpp
// Walks a bookmark directory once per directory, making folders and reading each link file's "URL=" line.
#include "hotlist/import/HotListDirectoryReader.h"

#include "hotlist/file/HotListEncoding.h"
#include "hotlist/items/HotListItem.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Imports a directory tree by recursion: readListing goes through one directory's entries, makes
// folders for sub-directories not yet seen and within the depth limit, descends into them, and
// hands files whose names bookmarkName accepts to readLinkFile. m_seenDirectories serves the whole
// walk and is emptied by readDirectory, so a walk has to start there. Entries are told apart by
// stat, which follows symbolic links: a linked directory is walked like a real one, and a broken
// link is skipped.
bool StatPath(const QString& path, struct stat* info)
{
    return ::stat(QFile::encodeName(path).constData(), info) == 0;
}

QString SecondsText(time_t seconds)
{
    return QString::number(static_cast<qint64>(seconds));
}

// QDir returns an empty list for a directory it cannot read, so a trial opendir is what tells that
// case from an empty directory.
bool CanList(const QString& path)
{
    DIR* handle = ::opendir(QFile::encodeName(path).constData());
    if (!handle)
        return false;
    ::closedir(handle);
    return true;
}

}  // namespace

bool HotListDirectoryReader::read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget)
{
    // Only the device's file name is used, not its content; a null device or one that is no file
    // fails the cast and is refused.
    const auto* file = qobject_cast<QFileDevice*>(device);
    if (!file)
        return false;
    return readDirectory(QFileInfo(file->fileName()).absoluteDir(), window, insertTarget);
}

bool HotListDirectoryReader::readDirectory(const QDir& directory, HotListWindowOperations* window, HotListItem* parent)
{
    clearState();
    m_seenDirectories.clear();
    return readListing(directory.absolutePath(), window, parent);
}

bool HotListDirectoryReader::readListing(const QString& path, HotListWindowOperations* window, HotListItem* parent)
{
    if (!CanList(path))
        return false;
    struct stat own;
    // This notes the top directory, which the loop below never does; without it a link back to the
    // top would be imported again as a folder.
    if (StatPath(path, &own))
        m_seenDirectories.insert({static_cast<quint64>(own.st_dev), static_cast<quint64>(own.st_ino)});

    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        struct stat info;
        if (!StatPath(entryPath, &info))
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Inode numbers repeat across file systems, so the device is part of the key.
            const QPair<quint64, quint64> key {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
            if (m_seenDirectories.contains(key) || !folderFits(parent))
                continue;
            m_seenDirectories.insert(key);
            QString name = entry.fileName();
            QString url, description, nickname;
            QString created = SecondsText(info.st_mtime);
            QString visited = SecondsText(info.st_atime);
            HotListItem* folder = flushRecord(true, window, parent, name, url, created, visited, description, nickname);
            // A sub-directory that cannot be listed leaves its folder empty.
            if (folder)
                readListing(entryPath, window, folder);
            // Takes back the push flushRecord made, whether or not the window gave a folder. The
            // result is not needed, as parent does not change during the loop.
            popFolder();
        } else if (S_ISREG(info.st_mode)) {
            QString name;
            if (bookmarkName(entry.fileName(), &name))
                readLinkFile(entryPath, entry.fileName(), name, window, parent);
        }
    }
    return true;
}

void HotListDirectoryReader::readLinkFile(const QString& path, const QString& fileName, const QString& name,
                                          HotListWindowOperations* window, HotListItem* parent)
{
    // The dates first: reading the file changes its access time.
    struct stat info;
    if (!StatPath(path, &info))
        return;
    QString created = SecondsText(info.st_mtime);
    QString visited = SecondsText(info.st_atime);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = HotListEncoding::decodeFile(file.readAll(), codeset());
    file.close();
    // The file name serves as the address when no "URL=" line is found.
    QString url = fileName;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        // Trimming drops the CR of a CR LF line, which would otherwise end up in the address.
        const QStringView line = QStringView(text).mid(start, end - start).trimmed();
        if (line.startsWith(QLatin1StringView("URL="))) {
            url = line.mid(4).toString();
            break;
        }
        start = end + 1;
    }
    // flushRecord clears the texts it is given, so it gets a copy of the const name.
    QString bookmark = name;
    QString description, nickname;
    flushRecord(false, window, parent, bookmark, url, created, visited, description, nickname);
}
