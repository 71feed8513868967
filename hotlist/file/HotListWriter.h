// hotlist/file/HotListWriter.h
// Writes hot-list items as hot-list text: to the hot-list file, to a selection file, and to drag and clipboard payloads.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class HotListFolderRoles;
class HotListItem;

// The window's roles of each folder (active, link bar, open in the folder tree) come from the
// caller. Files are written in the codeset given (the locale's by default), payloads in
// ISO 8859-1; either falls back to UTF-16 for text the 8-bit set cannot hold
// (HotListEncoding).
class HotListWriter {
public:
    explicit HotListWriter(const HotListFolderRoles* roles);
    HotListWriter(const HotListFolderRoles* roles, const QByteArray& codeset);

    // The header line and the empty line after it.
    static const char* header();

    // The item's record and, for a folder, its children's records and the closing "-" line.
    void writeItem(QString& text, const HotListItem* item) const;
    // The header, then the records of the main root's children; the root's own fields and
    // the other roots are not written.
    QString hotListText(const HotListItem* mainRoot) const;
    // The header, then the records of the items in the order given.
    QString selectionText(const QList<const HotListItem*>& items) const;

    // Writes the hot-list file. On failure the old file is kept and error holds the reason;
    // on success bytes holds the file's size.
    bool writeHotListFile(const QString& fileName, const HotListItem* mainRoot, QString* error,
                          qint64* bytes = nullptr) const;
    // The same for a selection (the current folder or the selected entries).
    bool writeSelection(const QString& fileName, const QList<const HotListItem*>& items, QString* error,
                        qint64* bytes = nullptr) const;
    void selectionToByteArray(QByteArray& bytes, const QList<const HotListItem*>& items) const;
    // Nothing when no item is given.
    void itemToByteArray(QByteArray& bytes, const HotListItem* item) const;

    // The bytes of the text as a file in the writer's codeset.
    QByteArray fileBytes(const QString& text) const;
    // Writes the bytes beside the file and renames them over it.
    static bool writeFileBytes(const QString& fileName, const QByteArray& bytes, QString* error);

private:
    const HotListFolderRoles* m_roles;
    QByteArray m_codeset;
};
