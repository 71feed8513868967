// tools/tirel-render/LayoutRun.h
// The page tirel-render lays out in a window's document: its data arriving in pieces, formatted through the posted continuations.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class Prefs;

struct LayoutRunOptions {
    std::string file;
    // The MIME type the page arrives with (--type): an XML or WML page is parsed as such.
    std::string mimeType = "text/html";
    // Pieces of this many bytes (0: as the data comes), or of random sizes from the seed.
    size_t chunk = 0;
    long seed = -1;
    // Each call's work budget; 0 is none.
    int budget = 1000;
    bool steps = false;
    // With the steps, the count of table row boxes laid out so far (--step-rows).
    bool stepRows = false;
    bool boxes = false;
    // Document points whose boxes are printed (--at), and the PNG of the window's view as its
    // paint event paints it (--png; --full: the whole document); the view's size and zoom.
    std::vector<std::pair<int, int>> at;
    std::string png;
    bool full = false;
    int windowWidth = 800;
    int windowHeight = 600;
    int zoom = 100;
    // How long the run waits for data and style sheets.
    int timeoutSeconds = 60;
};

// One page from a file, shown in a window's frames document as a load would bring it: its
// bytes arrive in the record's store in pieces, each piece handed to the document (which
// parses it and takes a format step), and the HTML document's posted continuations run in the
// event loop until the layout is complete. LINKed style sheets load through a stand-in for
// the inline loader (file: addresses from disk, others through the registry; the document
// refuses local sheets to network pages), each arrival followed by a format step. The box
// dump, the boxes at points and the PNG come from that document and its view.
class LayoutRun {
public:
    LayoutRun(const LayoutRunOptions& options, Prefs& prefs) : m_options(options), m_prefs(prefs) {}

    // Appends "layout STATUS" per layout run (--steps) and the box dump (--boxes) to out. Returns the
    // exit status: 0, or 1 when the file cannot be read or the run timed out.
    int Run(std::string& out);

private:
    LayoutRunOptions m_options;
    Prefs& m_prefs;
};
