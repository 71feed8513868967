// hotlist/file/HotListReader.h
// The base of the hot-list file reader and the bookmark importers: the folder stack, records, and placed items.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class HotListItem;
class HotListWindowOperations;
class QIODevice;

// A reader lives on its caller's stack for one read. Items are made through the window's
// operations, so every reader's items are ordinary hot-list items. No folder is made more than
// kMaxFolderDepth levels below its root: a reader stops at the line that would make one and
// keeps what it read (stoppedAtLine), and a directory import goes no deeper.
class HotListReader {
public:
    static constexpr int kMaxFolderDepth = 256;

    HotListReader();
    virtual ~HotListReader();
    HotListReader(const HotListReader&) = delete;
    HotListReader& operator=(const HotListReader&) = delete;

    // False when the input is refused (nothing made).
    virtual bool read(QIODevice* device, HotListWindowOperations* window, HotListItem* insertTarget) = 0;

    HotListItem* activeFolder() const { return m_activeFolder; }
    HotListItem* linkBarFolder() const { return m_linkBarFolder; }
    // The line (from 1, the header being line 1) at which a read stopped early, or 0.
    int stoppedAtLine() const { return m_stoppedAtLine; }

    // The character set files are read in; the locale's unless a caller sets another.
    void setCodeset(const QByteArray& codeset) { m_codeset = codeset; }
    const QByteArray& codeset() const { return m_codeset; }

protected:
    // Makes the record's item under the parent through the window (a folder pushes the parent
    // onto the folder stack first), notes it when it lands directly in the reposition target,
    // and clears the record's texts. The new item, or none when the window refused it.
    HotListItem* flushRecord(bool isFolder, HotListWindowOperations* window, HotListItem* parent, QString& name,
                             QString& url, QString& created, QString& visited, QString& description, QString& nickname);
    // The parent in force before the innermost open folder; none when no folder is open.
    HotListItem* popFolder();
    // Whether a folder made under the parent (none: the main root) stays within the depth limit.
    static bool folderFits(const HotListItem* parent);
    // The items placed in the reposition target move, in the order made, in front of the
    // reference item of the folder.
    void repositionPlacedItems(HotListWindowOperations* window, const HotListItem* folder, int referenceId);
    void clearState();

    QList<HotListItem*> m_folderStack;
    QList<HotListItem*> m_placedItems;
    HotListItem* m_repositionTarget = nullptr;
    HotListItem* m_activeFolder = nullptr;
    HotListItem* m_linkBarFolder = nullptr;
    int m_stoppedAtLine = 0;
    QByteArray m_codeset;
};
