// ui/prefs/FolderIcons.h
// The pictures of the preference folders and of the address dialog, made from the program's XPM data.
#pragma once

#include <QPixmap>

class FolderIcons {
public:
    // The picture of folder 0 to 6 in the order of the folder list; a null pixmap otherwise.
    static QPixmap folderIcon(int folder);
    // The 31 by 31 picture of "Direct URL addressing".
    static QPixmap addressIcon();
};
