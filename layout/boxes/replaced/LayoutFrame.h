// layout/boxes/replaced/LayoutFrame.h
// What the box tree asks of the inline frame shown in a frame box: its parent frame's position and where its view goes.
#pragma once

#include <cstdint>

class OutputDevice;

// Implemented by the windows library's frames (FrameElement); the layout only places them.
class LayoutFrame {
public:
    virtual ~LayoutFrame();

    // When the frame's parent document is itself shown in a frame, that frame's document
    // position (true); false otherwise.
    virtual bool GetParentFramePosition(int* x, int32_t* y) const = 0;
    // Moves the frame's view to (x, y), in view pixels, with the document's scroll position.
    virtual void SetPosition(int x, int32_t y, int scrollX, int32_t scrollY) = 0;
    // Paints the frame's page into its box at (x, y), view units of the device, when the frame
    // has no view of its own (a frame printed with its page); a frame with a view does nothing.
    virtual void PaintInBox(OutputDevice* /*device*/, int /*x*/, int32_t /*y*/, int /*width*/, int32_t /*height*/) {}
};
