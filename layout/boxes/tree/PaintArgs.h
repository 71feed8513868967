// layout/boxes/tree/PaintArgs.h
// What a paint of a box subtree is given: the device, the image list, the offsets, the view and clip, the selection and the pass.
#pragma once

#include <cstdint>

class DocumentImageList;
class LayoutBox;
class OutputDevice;

// Where the walk of a box whose children stack downwards (a table's rows) found its first
// child inside the clip, kept between paints of one unchanged tree with clips that only move
// down (the pages of a text dump): the next paint starts there instead of at the first child.
struct PaintResume {
    struct Entry {
        const LayoutBox* container = nullptr;
        LayoutBox* child = nullptr;
        int64_t clipTop = 0;
        int32_t containerY = 0;
    };
    static constexpr int kEntries = 16;
    Entry entries[kEntries];
    int nextEntry = 0;
};

// The same values go unchanged to every nested paint, except the offset (the document position
// of the start box's parent) and the pass.
struct PaintArgs {
    OutputDevice* device = nullptr;
    DocumentImageList* images = nullptr;
    // The document's form values; form-control boxes make their widgets only while it allows.
    void* formValues = nullptr;
    bool widgetsAllowed = false;
    // Form controls without widget are drawn (a print copy shown in preview; paged and text
    // devices draw them always).
    bool drawControls = false;
    // Leaving a box with a background colour always restores the device's background.
    bool restoreBackground = false;
    int offsetX = 0;
    int32_t offsetY = 0;
    // The document position of the visible area's top-left corner (the scroll position).
    int viewX = 0;
    int32_t viewY = 0;
    // The rectangle to paint, relative to the view.
    int clipX = 0;
    int32_t clipY = 0;
    int clipWidth = 0;
    int32_t clipHeight = 0;
    LayoutBox* focusedBox = nullptr;
    LayoutBox* selectionStart = nullptr;
    int selectionStartOffset = 0;
    LayoutBox* selectionEnd = nullptr;
    int selectionEndOffset = 0;
    bool hideSelection = false;
    // Stop once the end of the selection has been painted.
    bool selectionOnly = false;
    // 0 a full paint (the background pass first), 1 the background pass only.
    int pass = 0;
    // The print-background preference: paged devices paint backgrounds only with it.
    bool printBackground = false;
    // Set by a caller that paints the same tree again and again further down.
    PaintResume* resume = nullptr;
};
