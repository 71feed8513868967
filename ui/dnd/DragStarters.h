// ui/dnd/DragStarters.h
// The four ways a drag starts: an address list, a hot-list folder, a bookmark and one rich address.
#pragma once

#include "ui/dnd/RichUrl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

// Each does nothing without a source widget; the drag belongs to the drag machinery after.
// Address lists need an address; folders and bookmarks need their hot-list text and path.
void StartUrlListDrag(QWidget* source, const QStringList& urls);
void StartUrlDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls);
void StartNodeDrag(QWidget* source, const QByteArray& hotList, const QString& path, const QStringList& urls);
void StartRichUrlDrag(QWidget* source, const RichUrl& record);
