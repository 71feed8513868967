// ui/toolbars/BuiltinButtonImages.h
// The images compiled into the program for the bar buttons that a button set does not name.
#pragma once

#include <QImage>

// Index 0 to 13 are the button bar's 32 x 32 images, 16 to 27 the address bar's 20 x 16
// images; 14, 15 and every other index have none (a null image).
QImage builtinButtonImage(int index);

// The button bar's own 32 x 32 images of its Fullscreen and Bookmarks buttons, which no
// button set replaces.
QImage builtinFullScreenImage();
QImage builtinBookmarkImage();
