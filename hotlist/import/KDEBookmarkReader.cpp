// hotlist/import/KDEBookmarkReader.cpp
// Which files of a KDE bookmark directory are bookmarks, and their names.
#include "hotlist/import/KDEBookmarkReader.h"

bool KDEBookmarkReader::bookmarkName(const QString& fileName, QString* name) const
{
    for (QLatin1StringView ending : {QLatin1StringView(".desktop"), QLatin1StringView(".kdelnk")}) {
        if (fileName.endsWith(ending, Qt::CaseSensitive)) {
            *name = fileName.left(fileName.size() - ending.size());
            return true;
        }
    }
    return false;
}
