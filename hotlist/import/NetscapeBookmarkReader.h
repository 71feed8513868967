// hotlist/import/NetscapeBookmarkReader.h
// Imports a Netscape bookmark file (an HTML file of DL lists) into hot-list items.
#pragma once

#include "hotlist/file/HotListReader.h"

class NetscapeBookmarkReader : public HotListReader {
public:
    NetscapeBookmarkReader() = default;
    ~NetscapeBookmarkReader() override = default;

    // False when the first line is not the file's doctype (nothing made).
    bool read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget) override;
    // The same over text already decoded.
    bool parse(const QString& text, HotListWindowOperations* window, HotListItem* insertTarget);
};
