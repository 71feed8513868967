// tools/tirel-render/PaintRun.h
// What tirel-render asks of a laid-out box tree: the box at document points, and its pixels painted through an output device.
#pragma once

#include <string>
#include <utility>
#include <vector>

class LayoutBox;
struct PseudoElements;

// One line per point: "at X,Y KIND LABEL AX AY WIDTH HEIGHT" for the box found from the root
// at document point (X, Y), or "at X,Y none".
std::string DescribeBoxesAt(LayoutBox* root, const std::vector<std::pair<int, int>>& points,
                            const PseudoElements& pseudo);

struct PaintRunOptions {
    std::string file;
    // The view (the window), its zoom, and the page's background colour (packed 0x00BBGGRR).
    int width = 800;
    int height = 600;
    int zoom = 100;
    int background = 0xFFFFFF;
    // The whole document: rendering width x content height (at most 32767 rows).
    bool full = false;
    int renderingWidth = 784;
};

// Paints the tree as the view's paint event paints a document and writes 8-bit RGB PNG; false
// with the reason when the file cannot be written.
bool WritePaintedPng(LayoutBox* root, const PaintRunOptions& options, std::string* error);
