// hotlist/file/HotListFileReader.h
// Reads hot-list text, from the hot-list file or from a drag or clipboard payload, into items.
#pragma once

#include "hotlist/file/HotListReader.h"

#include <QString>

class HotListFileReader : public HotListReader {
public:
    HotListFileReader() = default;
    ~HotListFileReader() override = default;

    // The whole device in the reader's codeset (or UTF-16 behind a mark), without repositioning.
    bool read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget) override;
    // A payload: ISO 8859-1, or UTF-16 behind a mark. With a reference id of 0 or more the items
    // made directly in the target end in front of that child of the target.
    bool readBuffer(const QByteArray& bytes, HotListWindowOperations* window, HotListItem* insertTarget,
                    int referenceId);
    // True when the header matched, whatever followed; false, and nothing made, otherwise.
    bool parse(const QString& text, HotListWindowOperations* window, HotListItem* insertTarget, int referenceId);
};
