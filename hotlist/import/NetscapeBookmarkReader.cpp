// hotlist/import/NetscapeBookmarkReader.cpp
// The line rules of the Netscape bookmark file: DT records that DL makes folders, DD descriptions, H1 headings.
#include "hotlist/import/NetscapeBookmarkReader.h"

#include "hotlist/file/HotListEncoding.h"
#include "hotlist/file/TextLines.h"
#include "hotlist/items/HotListItem.h"

#include <QIODevice>

namespace {

// The text after the marker up to the next double quote, or empty when the line lacks it.
QString QuotedAfter(QStringView line, QLatin1StringView marker)
{
    // The marker ends with the opening quote, so the value starts right behind it: ADD_DATE="12"
    // gives 12. When the closing quote is lacking, the rest of the line is taken.
    const qsizetype at = line.indexOf(marker);
    if (at < 0)
        return QString();
    const QStringView rest = line.mid(at + marker.size());
    const qsizetype quote = rest.indexOf(QLatin1Char('"'));
    return (quote < 0 ? rest : rest.left(quote)).toString();
}

// The text after the second ">" of the line up to the next "<" or the line's end.
QString NameOfEntry(QStringView line)
{
    // The first ">" ends the DT tag and the second the A or heading tag behind it, so the name
    // starts after the second. A line with fewer than two gives an empty name.
    const qsizetype first = line.indexOf(QLatin1Char('>'));
    const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char('>'), first + 1);
    if (second < 0)
        return QString();
    const QStringView rest = line.mid(second + 1);
    const qsizetype open = rest.indexOf(QLatin1Char('<'));
    return (open < 0 ? rest : rest.left(open)).toString();
}

}  // namespace

bool NetscapeBookmarkReader::read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget)
{
    if (!device)
        return false;
    return parse(HotListEncoding::decodeFile(device->readAll(), codeset()), window, insertTarget);
}

bool NetscapeBookmarkReader::parse(const QString& text, HotListWindowOperations* window, HotListItem* insertTarget)
{
    clearState();
    TextLines lines(text);
    auto nextLine = [&](QStringView* line) { return lines.next(line); };

    QStringView line;
    if (!nextLine(&line) || line != QLatin1StringView("<!DOCTYPE NETSCAPE-Bookmark-file-1>"))
        return false;

    // True while a DT record waits for the line that shows its kind: a DL makes it a folder,
    // another DT or a closing DL a bookmark.
    bool pending = false;
    HotListItem* parent = insertTarget;
    QString name, url, created, visited, description, nickname;

    while (nextLine(&line)) {
        if (line.startsWith(QLatin1StringView("<DL>"))) {
            // After an H1 the folder already exists, so its DL finds nothing pending and pushes
            // nothing; the closing DL then pops the entry the heading pushed.
            if (pending) {
                if (!folderFits(parent)) {
                    m_stoppedAtLine = lines.lineNumber();
                    break;
                }
                // If the window refuses the folder, parent stays as it is and the folder's
                // contents land there.
                if (HotListItem* folder =
                        flushRecord(true, window, parent, name, url, created, visited, description, nickname))
                    parent = folder;
            }
            pending = false;
        } else if (line.startsWith(QLatin1StringView("<DT>"))) {
            // The earlier record has to be made before the lines below overwrite its name, address
            // and dates.
            if (pending)
                flushRecord(false, window, parent, name, url, created, visited, description, nickname);
            pending = true;
            name = NameOfEntry(line);
            // A folder's DT line has no A tag, so this comes out empty; flushRecord passes no
            // address on for a folder.
            url = QuotedAfter(line, QLatin1StringView("<A HREF=\""));
            created = QuotedAfter(line, QLatin1StringView("ADD_DATE=\""));
            visited = QuotedAfter(line, QLatin1StringView("LAST_VISIT=\""));
        } else if (line.startsWith(QLatin1StringView("<DD>"))) {
            description = line.mid(4).toString();
        } else if (line.startsWith(QLatin1StringView("</DL>"))) {
            // The last bookmark of a folder is made before the pop, while parent is still the
            // folder it belongs to.
            if (pending)
                flushRecord(false, window, parent, name, url, created, visited, description, nickname);
            parent = popFolder();
            pending = false;
        } else if (line.startsWith(QLatin1StringView("<H1>"))) {
            if (!folderFits(parent)) {
                m_stoppedAtLine = lines.lineNumber();
                break;
            }
            QStringView heading = line.mid(4);
            const qsizetype close = heading.indexOf(QLatin1StringView("</H1>"));
            // Without a closing tag on the same line the rest of the line is the heading.
            if (close >= 0)
                heading = heading.left(close);
            // The heading's folder is made at once, with whatever the other fields hold.
            name = heading.toString();
            if (HotListItem* folder =
                    flushRecord(true, window, parent, name, url, created, visited, description, nickname))
                parent = folder;
        }
    }
    return true;
}
