// layout/images/decoders/ImageConsumer.h
// The six calls through which an image decoder reports its progress to the image it decodes into.
#pragma once

// Decoders call these while they run: the size once the header is read, rows as they are
// written (corners, inclusive), a frame's delay and the loop count of an animation, a
// completed frame, and the end of the data (or of a failed decode).
class ImageConsumer {
public:
    virtual ~ImageConsumer() = default;
    virtual void End() = 0;
    virtual void Changed(int x1, int y1, int x2, int y2) = 0;
    virtual void FrameDone() = 0;
    // 0: for ever.
    virtual void SetLooping(int loops) = 0;
    virtual void SetFramePeriod(int milliseconds) = 0;
    virtual void SetSize(int width, int height) = 0;
};
