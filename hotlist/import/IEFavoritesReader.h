// hotlist/import/IEFavoritesReader.h
// Imports an Internet Explorer favourites directory: ".url" files as bookmarks, sub-directories as folders.
#pragma once

#include "hotlist/import/HotListDirectoryReader.h"

class IEFavoritesReader : public HotListDirectoryReader {
public:
    IEFavoritesReader() = default;
    ~IEFavoritesReader() override = default;

protected:
    // Names ending in ".url" in any case; the name without those four characters.
    bool bookmarkName(const QString& fileName, QString* name) const override;
};
