// ui/dnd/DragStarters.cpp
// The four ways a drag starts: an address list, a hot-list folder, a bookmark and one rich address.
#include "ui/dnd/DragStarters.h"

#include "ui/dnd/TirelDrag.h"
#include "ui/dnd/UrlDragLabel.h"

#include <QPixmap>
#include <QWidget>

namespace {

// Builds a TirelDrag for each kind of dragged item, gives it data and a picture, and starts it.
// The public functions check their input before creating the drag, because once it exists only its
// start leads to its disposal. Folders and bookmarks share StartHotListDrag, and all paths end in
// Start.
void Start(TirelDrag* drag, const QPixmap& pixmap)
{
    drag->setPixmap(pixmap);
    drag->start();
}

// The address list may be empty here, unlike in StartUrlListDrag; the hot-list text and the path
// may not. The picture for several items is chosen from two addresses up.
void StartHotListDrag(QWidget* source, int kind, const QByteArray& hotList, const QString& path,
                      const QStringList& urls)
{
    if (!source || hotList.isEmpty() || path.isEmpty())
        return;
    auto* drag = new TirelDrag(source, kind, kind == TirelDrag::FolderKind ? "folderdrag" : "nodedrag");
    drag->setHotListData(hotList);
    drag->setPath(path);
    drag->setUrls(urls);
    Start(drag,
          kind == TirelDrag::FolderKind ? UrlDragLabel::folderPixmap() : UrlDragLabel::dragPixmap(urls.size() > 1));
}

}  // namespace

void StartUrlListDrag(QWidget* source, const QStringList& urls)
{
    if (!source || urls.isEmpty())
        return;
    auto* drag = new TirelDrag(source, TirelDrag::UrlListKind, "urldrag");
    drag->setUrls(urls);
    Start(drag, UrlDragLabel::dragPixmap(urls.size() > 1));
}

// Starts a folder drag despite its name; plain addresses go through StartUrlListDrag.
void StartUrlDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls)
{
    StartHotListDrag(source, TirelDrag::FolderKind, hotList, path, urls);
}

void StartNodeDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls)
{
    StartHotListDrag(source, TirelDrag::NodeKind, hotList, path, urls);
}

void StartRichUrlDrag(QWidget* source, const RichUrl& record)
{
    if (!source)
        return;
    // The record travels twice: as hot-list text with its fields, and as a one-entry address list
    // for targets that read only addresses.
    QByteArray text;
    UrlDragLabel::writeRichUrl(record, text);
    auto* drag = new TirelDrag(source, TirelDrag::RichUrlKind, "richurldrag");
    drag->setHotListData(text);
    drag->setUrls({record.url});
    Start(drag, UrlDragLabel::dragPixmap(false));
}
