// url/pages/BuiltinImages.h
// The program's own images: the two listing-page icons and the logo, served as internal pages.
#pragma once

#include <cstddef>

struct BuiltinImage {
    const unsigned char* bytes;
    size_t count;
    const char* mimeType;
};

// 16 by 16 GIF images: a folder (165 bytes) and a page (128 bytes).
BuiltinImage BuiltinDirIcon();
BuiltinImage BuiltinFileIcon();
// A 40 by 24 PNG image of 312 bytes.
BuiltinImage BuiltinLogo();
