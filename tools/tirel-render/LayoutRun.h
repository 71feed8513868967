// tools/tirel-render/LayoutRun.h
// The page tirel-render lays out as a window's document would: the parser fed in pieces, a layout call after each.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class Prefs;

struct LayoutRunOptions {
    std::string file;
    // The rendering view: the window less its scroll bar.
    int viewWidth = 784;
    int viewHeight = 600;
    // Pieces of this many bytes (0: as the data comes), or of random sizes from the seed.
    size_t chunk = 0;
    long seed = -1;
    // Each call's work budget; 0 is none.
    int budget = 1000;
    bool steps = false;
    bool boxes = false;
    // Document points whose boxes are printed (--at), and the PNG painted through the output
    // device (--png; --full: the whole document) with the window's size and zoom.
    std::vector<std::pair<int, int>> at;
    std::string png;
    bool full = false;
    int windowWidth = 800;
    int windowHeight = 600;
    int zoom = 100;
    // How long the run waits for data and style sheets.
    int timeoutSeconds = 60;
};

// One page from a file: its bytes go to the parser in pieces, each piece followed by one
// layout call over the visible part of the view, and after the last piece calls repeat while
// the budget is what stopped them. LINKed style sheets load through a stand-in for the
// inline loader (file: addresses from disk, others through the registry; the document
// refuses local sheets to network pages), each arrival followed by a call.
class LayoutRun {
public:
    LayoutRun(const LayoutRunOptions& options, Prefs& prefs) : m_options(options), m_prefs(prefs) {}

    // Appends "layout STATUS" per call (--steps) and the box dump (--boxes) to out. Returns the
    // exit status: 0, or 1 when the file cannot be read or the run timed out.
    int Run(std::string& out);

private:
    LayoutRunOptions m_options;
    Prefs& m_prefs;
};
