// hotlist/window/HotListDrag.cpp
// The drag payload of hot-list items: its formats, how drops are decoded, and how drags start.
#include "hotlist/window/HotListDrag.h"

#include "hotlist/window/HotListView.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

constexpr qsizetype kLongestAddress = 32 * 1024;

HotListDrag::Starter& TheStarter()
{
    static HotListDrag::Starter starter;
    return starter;
}

QPointer<QObject>& SimulatedSource()
{
    static QPointer<QObject> source;
    return source;
}

const char* KindFormat(HotListDrag::Kind kind)
{
    switch (kind) {
    case HotListDrag::FolderKind:
        return HotListDrag::kFolder;
    case HotListDrag::NodeKind:
        return HotListDrag::kNode;
    case HotListDrag::RichUrlKind:
        break;
    }
    return HotListDrag::kRichUrl;
}

bool Offers(const QMimeData* data, const char* format)
{
    return data && data->hasFormat(QString::fromLatin1(format));
}

}  // namespace

const char* const HotListDrag::kUriList = "text/uri-list";
const char* const HotListDrag::kFolder = "application/tirel-folder";
const char* const HotListDrag::kNode = "application/tirel-node";
const char* const HotListDrag::kRichUrl = "application/tirel-richurl";
const char* const HotListDrag::kHotList = "application/tirel-hotlist";
const char* const HotListDrag::kPath = "application/tirel-path";

QByteArray HotListDrag::uriListBytes(const QStringList& urls)
{
    QByteArray bytes;
    for (const QString& url : urls)
        bytes += QUrl(url).toEncoded() + "\r\n";
    return bytes;
}

QMimeData* HotListDrag::makeData(Kind kind, const QByteArray& hotList, const QString& path, const QStringList& urls)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kUriList), uriListBytes(urls));
    data->setData(QString::fromLatin1(KindFormat(kind)), QByteArray::number(kind));
    data->setData(QString::fromLatin1(kHotList), hotList);
    data->setData(QString::fromLatin1(kPath), path.toLatin1());
    return data;
}

bool HotListDrag::canDecode(const QMimeData* data)
{
    return Offers(data, kUriList) || Offers(data, kFolder) || Offers(data, kNode) || Offers(data, kRichUrl) ||
        Offers(data, kHotList);
}

bool HotListDrag::isFolder(const QMimeData* data)
{
    return Offers(data, kFolder);
}

bool HotListDrag::isNode(const QMimeData* data)
{
    return Offers(data, kNode);
}

bool HotListDrag::isRichUrl(const QMimeData* data)
{
    return Offers(data, kRichUrl);
}

bool HotListDrag::decodeHotList(const QMimeData* data, QByteArray& bytes)
{
    if (!Offers(data, kHotList))
        return false;
    bytes = data->data(QString::fromLatin1(kHotList));
    return !bytes.isEmpty();
}

QString HotListDrag::decodePath(const QMimeData* data)
{
    if (!Offers(data, kPath))
        return QString();
    return QString::fromLatin1(data->data(QString::fromLatin1(kPath)));
}

bool HotListDrag::decodeUriList(const QMimeData* data, QStringList& urls)
{
    if (!Offers(data, kUriList))
        return false;
    const QByteArray bytes = data->data(QString::fromLatin1(kUriList));
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.size() > kLongestAddress)
            continue;
        bool control = false;
        for (char c : line)
            control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        if (control)
            continue;
        const QString text = QString::fromLatin1(line);
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        urls.append(text);
    }
    return true;
}

void HotListDrag::startUrlDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls)
{
    start(source, FolderKind, hotList, path, urls);
}

void HotListDrag::startNodeDrag(QWidget* source, const QByteArray& hotList, const QString& path,
                                const QStringList& urls)
{
    start(source, NodeKind, hotList, path, urls);
}

void HotListDrag::start(QWidget* source, Kind kind, const QByteArray& hotList, const QString& path,
                        const QStringList& urls)
{
    if (!source || hotList.isEmpty() || path.isEmpty())
        return;
    QMimeData* data = makeData(kind, hotList, path, urls);
    if (TheStarter()) {
        TheStarter()(source, data, kind);
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(kind == FolderKind
                        ? HotListView::folderPixmap()
                        : (urls.size() > 1 ? HotListView::bookmarksPixmap() : HotListView::bookmarkPixmap()));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void HotListDrag::setStarter(Starter starter)
{
    TheStarter() = std::move(starter);
}

void HotListDrag::setSimulatedSource(QObject* source)
{
    SimulatedSource() = source;
}

QObject* HotListDrag::sourceOf(QObject* eventSource)
{
    return eventSource ? eventSource : SimulatedSource().data();
}
