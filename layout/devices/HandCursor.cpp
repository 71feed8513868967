// layout/devices/HandCursor.cpp
// The hand picture and its mask, and the cursor made from them.
#include "layout/devices/HandCursor.h"

#include <QBitmap>
#include <QImage>

namespace {

// The hand: '#' black, '.' white, ' ' transparent; the finger tip is the hot spot.
constexpr const char* kHand[16] = {
    "  ##            ", " #..#           ", " #..#           ", " #..#           ",
    " #..###         ", " #..#..###      ", " #..#..#..##    ", " #..#..#..#.#   ",
    "##..#..#..#..#  ", "#.#.........#.  ", "#..#........#.  ", " #..........#.  ",
    "  #.........#   ", "   #.......#    ", "    #......#    ", "    ########    ",
};

int g_builds = 0;

QBitmap MakeBitmap(bool mask)
{
    QImage image(16, 16, QImage::Format_MonoLSB);
    image.setColor(0, 0xFFFFFFFF);
    image.setColor(1, 0xFF000000);
    image.fill(0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = kHand[y][x];
            const bool on = mask ? c != ' ' : c == '#';
            image.setPixel(x, y, on ? 1 : 0);
        }
    }
    return QBitmap::fromImage(image);
}

QCursor BuildHand()
{
    ++g_builds;
    return QCursor(MakeBitmap(false), MakeBitmap(true), 2, 0);
}

}  // namespace

QCursor HandCursor()
{
    static const QCursor hand = BuildHand();
    return hand;
}

int HandCursorBuildCount()
{
    return g_builds;
}
