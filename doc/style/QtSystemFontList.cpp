// doc/style/QtSystemFontList.cpp
// Lists the toolkit's font families with their fixed-pitch answers.
#include "doc/style/QtSystemFontList.h"

#include <QFontDatabase>
#include <QGuiApplication>

std::vector<SystemFontFamily> QtSystemFontList::GetFamilies()
{
    std::vector<SystemFontFamily> families;
    // Without the application object the toolkit has no font database to ask.
    if (!QGuiApplication::instance())
        return families;
    for (const QString& name : QFontDatabase::families()) {
        SystemFontFamily family;
        family.name = name.toLatin1().toStdString();
        family.fixedPitch = QFontDatabase::isFixedPitch(name);
        families.push_back(family);
    }
    return families;
}
