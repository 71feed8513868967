// tools/tirel-render/PaintRun.h
// What tirel-render asks of a laid-out page: the box at document points, and the view's pixels as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class LayoutBox;
class OutputDevice;
struct PseudoElements;

// One line per point: "at X,Y KIND LABEL AX AY WIDTH HEIGHT" for the box found from the root
// at document point (X, Y), or "at X,Y none".
std::string DescribeBoxesAt(LayoutBox* root, const std::vector<std::pair<int, int>>& points,
                            const PseudoElements& pseudo);

struct PaintRunOptions {
    std::string file;
    // The page's background colour (packed 0x00BBGGRR), set on the view before it paints.
    int background = 0xFFFFFF;
    // The whole document: rendering width x content height (at most 32767 rows).
    bool full = false;
    int renderingWidth = 784;
};

// Writes what the view's paint event paints (the device's owner displays its document over
// the exposed rectangle) as 8-bit RGB PNG: the viewport as it is, or with full the view
// grown to the whole document first. False with the reason when the file cannot be written.
bool WriteViewPng(OutputDevice& device, int contentWidth, int64_t contentHeight, const PaintRunOptions& options,
                  std::string* error);
