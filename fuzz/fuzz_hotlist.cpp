// fuzz/fuzz_hotlist.cpp
// Feeds any bytes to the hot-list payload reader, the hot-list file reader and the Netscape importer, then writes the trees back.
#include "fuzz/FuzzInput.h"
#include "hotlist/file/HotListFileReader.h"
#include "hotlist/file/HotListWriter.h"
#include "hotlist/import/NetscapeBookmarkReader.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListRoots.h"

#include <QBuffer>
#include <QString>

#include <string>

namespace {

// The tree written as a file and as the first item's payload; read again, the file must parse.
void WriteBack(HotListRoots& roots, const QByteArray& codeset, bool toDisk)
{
    HotListWriter writer(&roots, codeset);
    const QByteArray file = writer.fileBytes(writer.hotListText(roots.mainRoot()));
    HotListRoots again;
    HotListFileReader reader;
    reader.setCodeset(codeset);
    if (!reader.readBuffer(file, &again, nullptr, -1))
        __builtin_trap();
    if (!roots.mainRoot()->childItems().isEmpty()) {
        QByteArray payload;
        writer.itemToByteArray(payload, roots.mainRoot()->childItems().first());
    }
    // Writing syncs the file to disk, which is slow: only some inputs do.
    if (toDisk) {
        QString error;
        writer.writeHotListFile(QString::fromStdString(fuzz::ScratchFolder() + "/tirel.adr"), roots.mainRoot(), &error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const char* const kCodesets[] = {"ISO-8859-1", "UTF-8", "ISO-8859-15"};
    const QByteArray codeset = kCodesets[size ? data[0] % 3 : 0];
    const bool toDisk = size % 16 == 0;

    {
        // A paste in front of the second child of a folder that holds two.
        HotListRoots roots;
        HotListItem* target = roots.newFolder(nullptr, "T", QDateTime(), QDateTime(), QString());
        roots.newBookmark(target, "a", "", QDateTime(), QDateTime(), QString());
        HotListItem* reference = roots.newBookmark(target, "b", "", QDateTime(), QDateTime(), QString());
        HotListFileReader reader;
        reader.readBuffer(bytes, &roots, target, reference->id());
        WriteBack(roots, "ISO-8859-1", false);
    }
    {
        HotListRoots roots;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        HotListFileReader reader;
        reader.setCodeset(codeset);
        reader.read(&buffer, &roots, nullptr);
        WriteBack(roots, codeset, toDisk);
    }
    {
        HotListRoots roots;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        NetscapeBookmarkReader reader;
        reader.setCodeset(codeset);
        reader.read(&buffer, &roots, roots.roots()[2]);
        WriteBack(roots, codeset, false);
    }
    return 0;
}
