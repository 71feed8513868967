// hotlist/window/HotListDrag.cpp
// The drag of hot-list items: the shared drag payload made from the items, and the hot list's reading of drops.
#include "hotlist/window/HotListDrag.h"

#include "hotlist/window/HotListView.h"

#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

// Counted in QChar units; a text of exactly 32768 still passes.
constexpr qsizetype kLongestAddress = 32 * 1024;

QPointer<QObject>& SimulatedSource()
{
    static QPointer<QObject> source;
    return source;
}

bool IsAddress(const QString& text)
{
    if (text.size() > kLongestAddress)
        return false;
    // Control characters, line breaks and tabs among them, are refused before the text is parsed.
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    // A relative name such as index.html is a valid QUrl too, so the scheme is asked for as well.
    return url.isValid() && !url.scheme().isEmpty();
}

}  // namespace

HotListDrag::HotListDrag(QWidget* source, Kind kind, const QByteArray& hotList, const QString& path,
                         const QStringList& urls)
    : TirelDrag(source, kind, "hotlistdrag")
{
    setUrls(urls);
    setHotListData(hotList);
    setPath(path);
}

HotListDrag::~HotListDrag() = default;

QByteArray HotListDrag::uriListBytes(const QStringList& urls)
{
    QByteArray bytes;
    // The last line also ends with CR LF, and an empty list gives empty bytes.
    for (const QString& url : urls)
        bytes += encodeUri(url) + "\r\n";
    return bytes;
}

QMimeData* HotListDrag::makeData(Kind kind, const QByteArray& hotList, const QString& path, const QStringList& urls)
{
    return new HotListDrag(nullptr, kind, hotList, path, urls);
}

bool HotListDrag::decodeUriList(const QMimeData* data, QStringList& urls)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kUriList)))
        return false;
    // Decoding goes into a list of its own, so addresses already in urls stay and the accepted
    // ones are added behind them. The result is true even if none was accepted.
    QStringList decoded;
    TirelDrag::decodeUriList(data, decoded);
    for (const QString& url : decoded) {
        if (IsAddress(url))
            urls.append(url);
    }
    return true;
}

void HotListDrag::startUrlDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls)
{
    startDrag(source, FolderKind, hotList, path, urls);
}

void HotListDrag::startNodeDrag(QWidget* source, const QByteArray& hotList, const QString& path,
                                const QStringList& urls)
{
    startDrag(source, NodeKind, hotList, path, urls);
}

void HotListDrag::startDrag(QWidget* source, Kind kind, const QByteArray& hotList, const QString& path,
                            const QStringList& urls)
{
    if (!source || hotList.isEmpty() || path.isEmpty())
        return;
    auto* drag = new HotListDrag(source, kind, hotList, path, urls);
    // A folder drag shows the folder picture however many addresses it holds; a bookmark drag
    // shows the plural picture from two addresses on.
    drag->setPixmap(kind == FolderKind
                        ? HotListView::folderPixmap()
                        : (urls.size() > 1 ? HotListView::bookmarksPixmap() : HotListView::bookmarkPixmap()));
    drag->start();
}

void HotListDrag::setSimulatedSource(QObject* source)
{
    SimulatedSource() = source;
}

QObject* HotListDrag::sourceOf(QObject* eventSource)
{
    return eventSource ? eventSource : SimulatedSource().data();
}
