// app/QtFontFamilySource.cpp
// The font families of the About page, from Qt's font database.
#include "app/QtFontFamilySource.h"

#include <QFontDatabase>
#include <QGuiApplication>

std::vector<std::string> QtFontFamilySource::Families() const
{
    std::vector<std::string> families;
    // The database needs the GUI application; without one there is nothing to list.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(family.toLatin1().toStdString());
    return families;
}

bool QtFontFamilySource::IsSmoothlyScalable(const std::string& family) const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::isSmoothlyScalable(QString::fromLatin1(family.c_str()));
}
