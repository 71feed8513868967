// hotlist/import/HotListDirectoryReader.h
// The walk the directory importers share: sub-directories become folders, link files become bookmarks.
#pragma once

#include "hotlist/file/HotListReader.h"

#include <QPair>
#include <QSet>
#include <QString>

class QDir;

// Entries are listed with directories and files together, hidden ones left out, sorted by name
// without regard to case. Each directory is read once (by device and inode), so a symbolic link
// back to an enclosing directory ends the walk there; an entry that cannot be listed or opened
// is skipped. A link file's dates are its modification and access times, taken before it is read.
class HotListDirectoryReader : public HotListReader {
public:
    HotListDirectoryReader() = default;
    ~HotListDirectoryReader() override = default;

    // Lists the directory that holds the device's file (a QFile with an absolute name).
    bool read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget) override;
    // False when the directory cannot be listed.
    virtual bool readDirectory(const QDir& directory, HotListWindowOperations* window, HotListItem* parent);

protected:
    // The bookmark's name when the file name is one of this importer's link files.
    virtual bool bookmarkName(const QString& fileName, QString* name) const = 0;

private:
    bool readListing(const QString& path, HotListWindowOperations* window, HotListItem* parent);
    void readLinkFile(const QString& path, const QString& fileName, const QString& name,
                      HotListWindowOperations* window, HotListItem* parent);

    QSet<QPair<quint64, quint64>> m_seenDirectories;
};
