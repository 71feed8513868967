// tools/tirel-render/DecodeRun.h
// tirel-render --decode: an image file or address fed to a shared image in pieces, its frames and scaled copies printed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class Prefs;

struct DecodeRunOptions {
    std::string address;
    size_t chunk = 0;  // 0: one piece
    int seed = -1;     // random pieces of 1 to 64 bytes when 0 or more
    bool events = false;
    bool crc = true;
    std::vector<std::pair<int, int>> scales;
    int timeoutSeconds = 60;
};

// Appends the report to out; 0 when the image was read, 1 when not.
int DecodeRun(const DecodeRunOptions& options, Prefs& prefs, std::string& out);

// zlib crc32 of each pixel's red, green and blue bytes, top row first (8-bit pixels through
// the colour table; an index past it is black), as 8 lowercase hex digits.
std::string ImagePixelCrc(const class QImage& image);
