// hotlist/window/HotListDrag.h
// The drag payload of hot-list items: its formats, how drops are decoded, and how drags start.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QMimeData;
class QObject;
class QWidget;

// A drag carries "text/uri-list", one kind format ("application/tirel-folder",
// "application/tirel-node" or "application/tirel-richurl") and the data formats
// "application/tirel-hotlist" (hot-list text) and "application/tirel-path" (the id path of
// the first item). Tools and tests may take the drags instead of the platform (setStarter).
class HotListDrag {
public:
    enum Kind : int {
        FolderKind = 1,
        NodeKind = 2,
        RichUrlKind = 3
    };

    static const char* const kUriList;
    static const char* const kFolder;
    static const char* const kNode;
    static const char* const kRichUrl;
    static const char* const kHotList;
    static const char* const kPath;

    // The payload in the order its formats are offered.
    static QMimeData* makeData(Kind kind, const QByteArray& hotList, const QString& path, const QStringList& urls);
    // The URI list's bytes: each address encoded, each line ended by CR LF.
    static QByteArray uriListBytes(const QStringList& urls);

    static bool canDecode(const QMimeData* data);
    static bool isFolder(const QMimeData* data);
    static bool isNode(const QMimeData* data);
    static bool isRichUrl(const QMimeData* data);
    // The hot-list text when offered and not empty.
    static bool decodeHotList(const QMimeData* data, QByteArray& bytes);
    static QString decodePath(const QMimeData* data);
    // The addresses of the URI list, each taken whole; comment lines, empty lines and
    // entries that are no address (no scheme, control characters, longer than 32 KB) are
    // left out. False without a URI list.
    static bool decodeUriList(const QMimeData* data, QStringList& urls);

    // A folder drag (kind 1) and a bookmark drag (kind 2) from the widget; nothing happens
    // without a widget or with empty bytes or path. Whether the drop copied is not reported.
    static void startUrlDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls);
    static void startNodeDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls);

    // Takes every drag started from now on (the data is the taker's); none: the platform's.
    using Starter = std::function<void(QWidget* source, QMimeData* data, int kind)>;
    static void setStarter(Starter starter);
    // Drops made up by a tool or a test carry no source; this one stands in for theirs.
    static void setSimulatedSource(QObject* source);
    static QObject* sourceOf(QObject* eventSource);

private:
    static void start(QWidget* source, Kind kind, const QByteArray& hotList, const QString& path,
                      const QStringList& urls);
};
