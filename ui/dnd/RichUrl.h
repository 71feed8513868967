// ui/dnd/RichUrl.h
// One address to drag with its hot-list fields: id, address, name, description, nickname and dates.
#pragma once

#include <QDateTime>
#include <QString>

struct RichUrl {
    int id = 0;
    QString url;
    QString name;
    QString description;
    QString nickname;
    QDateTime created;
    QDateTime visited;
};
