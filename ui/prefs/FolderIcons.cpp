// ui/prefs/FolderIcons.cpp
// The pictures of the preference folders and of the address dialog, made from the program's XPM data.
#include "ui/prefs/FolderIcons.h"

#include "ui/prefs/FolderIconData.h"

QPixmap FolderIcons::folderIcon(int folder)
{
    static const char* const* const data[] = {
        FolderIconData::tirel,        FolderIconData::document, FolderIconData::identity, FolderIconData::multimedia,
        FolderIconData::applications, FolderIconData::network,  FolderIconData::security};
    if (folder < 0 || folder >= static_cast<int>(std::size(data)))
        return QPixmap();
    return QPixmap(data[folder]);
}

QPixmap FolderIcons::addressIcon()
{
    return QPixmap(FolderIconData::address);
}
