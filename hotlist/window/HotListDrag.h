// hotlist/window/HotListDrag.h
// The drag of hot-list items: the shared drag payload made from the items, and the hot list's reading of drops.
#pragma once

#include "ui/dnd/TirelDrag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;
class QObject;
class QWidget;

// A TirelDrag of kind FolderKind or NodeKind holding the items' hot-list text, the id path of
// the first item and their addresses; drags start through TirelDrag::start, so a tool or a
// test takes them with TirelDrag::setStarter.
class HotListDrag : public TirelDrag {
    Q_OBJECT
public:
    HotListDrag(QWidget* source, Kind kind, const QByteArray& hotList, const QString& path, const QStringList& urls);
    ~HotListDrag() override;

    // The payload without a source (tests and tools make up drops with it); the caller owns it.
    static QMimeData* makeData(Kind kind, const QByteArray& hotList, const QString& path, const QStringList& urls);
    // The URI list's bytes: each address encoded, each line ended by CR LF.
    static QByteArray uriListBytes(const QStringList& urls);

    // The addresses of the URI list, each taken whole; comment lines, empty lines and
    // entries that are no address (no scheme, control characters, longer than 32 KB) are
    // left out: the hot list stores what it is given. False without a URI list.
    static bool decodeUriList(const QMimeData* data, QStringList& urls);

    // A folder drag (kind 1) and a bookmark drag (kind 2) from the widget; nothing happens
    // without a widget or with empty bytes or path. Whether the drop copied is not reported.
    static void startUrlDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls);
    static void startNodeDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls);

    // Drops made up by a tool or a test carry no source; this one stands in for theirs.
    static void setSimulatedSource(QObject* source);
    static QObject* sourceOf(QObject* eventSource);

private:
    static void startDrag(QWidget* source, Kind kind, const QByteArray& hotList, const QString& path,
                          const QStringList& urls);
};
