// hotlist/import/KDEBookmarkReader.h
// Imports a KDE bookmark directory: ".desktop" and ".kdelnk" files as bookmarks, sub-directories as folders.
#pragma once

#include "hotlist/import/HotListDirectoryReader.h"

class KDEBookmarkReader : public HotListDirectoryReader {
public:
    KDEBookmarkReader() = default;
    ~KDEBookmarkReader() override = default;

protected:
    // Names ending in ".desktop" or ".kdelnk" (case-sensitive); the name without the ending.
    bool bookmarkName(const QString& fileName, QString* name) const override;
};
