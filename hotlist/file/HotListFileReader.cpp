// hotlist/file/HotListFileReader.cpp
// The line parser of hot-list text: record heads, keys, the "-" lines that close folders, and repositioning.
#include "hotlist/file/HotListFileReader.h"

#include "hotlist/file/HotListEncoding.h"
#include "hotlist/file/TextLines.h"
#include "hotlist/items/HotListItem.h"

#include <QIODevice>

namespace {

// Turns hot-list text into items one trimmed line at a time. A record's keys collect in local
// strings, and its item is made only when the next head line, a "-" line or the end of the text
// shows the record to be complete. read and readBuffer differ in how they decode the bytes and in
// the reference id they hand to parse, while the base class makes the items and keeps the stack of
// parents that "-" lines pop.
constexpr QLatin1StringView kHeader("Tirel Hotlist version 2.0");

// The rest of the line after the key, when the line starts with it.
bool TakeKey(QStringView line, QLatin1StringView key, QString* value)
{
    // The keys carry their "=", so "DESCRIPTION=" does not match a "DESCRIPTION+=" line. On a
    // mismatch the value keeps what it held, which lets the caller try one key after another.
    if (!line.startsWith(key))
        return false;
    *value = line.mid(key.size()).toString();
    return true;
}

}  // namespace

bool HotListFileReader::read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget)
{
    if (!device)
        return false;
    return parse(HotListEncoding::decodeFile(device->readAll(), codeset()), window, insertTarget, -1);
}

bool HotListFileReader::readBuffer(const QByteArray& bytes, HotListWindowOperations* window, HotListItem* insertTarget,
                                   int referenceId)
{
    return parse(HotListEncoding::decodePayload(bytes), window, insertTarget, referenceId);
}

bool HotListFileReader::parse(const QString& text, HotListWindowOperations* window, HotListItem* insertTarget,
                              int referenceId)
{
    clearState();
    m_repositionTarget = referenceId >= 0 ? insertTarget : nullptr;

    TextLines lines(text);
    auto nextLine = [&](QStringView* line) { return lines.next(line); };

    QStringView line;
    // The line is already trimmed, so a header ending in CR LF matches too; an empty text gives no
    // line and is refused.
    if (!nextLine(&line) || line != kHeader)
        return false;

    bool pending = false;
    bool pendingFolder = false;
    HotListItem* parent = insertTarget;
    QString name, url, created, visited, description, nickname, continuation;
    bool active = false, linkBar = false, expanded = false;

    // Makes the pending record's item; a folder from a head line becomes the current parent.
    auto finish = [&](bool fromHead) {
        HotListItem* item =
            flushRecord(pendingFolder, window, parent, name, url, created, visited, description, nickname);
        if (item && pendingFolder) {
            if (fromHead)
                parent = item;
            if (active)
                m_activeFolder = item;
            if (linkBar)
                m_linkBarFolder = item;
            item->setExpanded(expanded);
        }
        // Reset for bookmarks and refused folders as well, so that a mark read for one record
        // cannot pass to the next.
        active = linkBar = expanded = false;
        pending = false;
    };

    while (nextLine(&line)) {
        const bool folderHead = line.startsWith(QLatin1StringView("#FOLDER"));
        if (folderHead || line.startsWith(QLatin1StringView("#URL"))) {
            if (pending)
                finish(true);
            // Tested after the pending record is made, since that may have moved the parent one
            // level down. Pending is false at this break, so nothing is made for the head that
            // does not fit.
            if (folderHead && !folderFits(parent)) {
                m_stoppedAtLine = lines.lineNumber();
                break;
            }
            pending = true;
            pendingFolder = folderHead;
        } else if (TakeKey(line, QLatin1StringView("NAME="), &name) ||
                   TakeKey(line, QLatin1StringView("CREATED="), &created) ||
                   TakeKey(line, QLatin1StringView("VISITED="), &visited) ||
                   TakeKey(line, QLatin1StringView("URL="), &url) ||
                   TakeKey(line, QLatin1StringView("DESCRIPTION="), &description)) {
        } else if (TakeKey(line, QLatin1StringView("DESCRIPTION+="), &continuation)) {
            // A further line of a description that holds line breaks.
            description += QLatin1Char('\n');
            description += continuation;
        } else if (line.startsWith(QLatin1Char('-'))) {
            // The record before the "-" lies in the folder being closed or is that folder itself,
            // whose push the pop below takes back, so it must be made first.
            if (pending)
                finish(false);
            parent = popFolder();
        } else if (line.startsWith(QLatin1StringView("EXPANDED=YES"))) {
            expanded = true;
        } else if (line.startsWith(QLatin1StringView("ACTIVE FOLDER=YES"))) {
            active = true;
        } else if (line.startsWith(QLatin1StringView("LINKBAR FOLDER=YES"))) {
            linkBar = true;
        } else {
            // Lines that match no key, such as the writer's ORDER= lines and the blank ones, fall
            // through here and are ignored.
            TakeKey(line, QLatin1StringView("NICKNAME="), &nickname);
        }
    }
    if (pending)
        finish(true);

    repositionPlacedItems(window, parent, referenceId);
    return true;
}
