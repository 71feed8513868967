// hotlist/import/IEFavoritesReader.cpp
// Which files of a favourites directory are bookmarks, and their names.
#include "hotlist/import/IEFavoritesReader.h"

bool IEFavoritesReader::bookmarkName(const QString& fileName, QString* name) const
{
    if (!fileName.endsWith(QLatin1StringView(".url"), Qt::CaseInsensitive))
        return false;
    *name = fileName.left(fileName.size() - 4);
    return true;
}
