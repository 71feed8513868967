// layout/images/ImageRep.h
// One shared decoded image: its frames, the decode driver, its shown uses, its animation and its drawing.
#pragma once

#include "layout/images/decoders/ImageConsumer.h"

#include <QPixmap>

#include <cstddef>
#include <memory>
#include <vector>

class ImageDecoder;
class ImageFrame;
class MessageHandler;
class OutputDevice;
class QPainter;
class Url;

// Reference counted by the Image handles that hold it. Encoded data is fed through Decode
// while it arrives; the decoder reports back through the consumer calls, which grow the
// frames. A multi-frame image shown in windows animates by posting MSG_IMAGE_ANIMATION to
// each window's handler (its listener), counting loops per window. Tests derive images of
// their own.
class ImageRep : public ImageConsumer {
public:
    ImageRep();
    ~ImageRep() override;
    ImageRep(const ImageRep&) = delete;
    ImageRep& operator=(const ImageRep&) = delete;

    // -1 until the size is known.
    virtual int GetWidth() const { return m_width; }
    virtual int GetHeight() const { return m_height; }
    bool HasSize() const { return GetWidth() >= 0; }
    // The decoder reached the end of the data, or failed.
    virtual bool IsDecoded() const { return m_decoded; }
    // The address the image was made for (Image::CreateForUrl), null for other images.
    const Url* GetUrl() const { return m_url.get(); }
    void SetUrl(const Url& url);

    // Feeds encoded data to the image's decoder; answers the bytes it did not consume, to be
    // offered again with the next block. With more unset the data is complete: decoding
    // ends, keeping what decoded.
    virtual size_t Decode(const char* data, size_t length, bool more);
    // The format the data was recognised as ("JPG", "PNG", "GIF", ...), "none" otherwise.
    const char* GetFormatName() const { return m_format; }

    // Frames completed by the decoder; frames held (a partly decoded one too), from 0.
    int GetFrameCount() const { return m_frameCount; }
    int GetHeldFrameCount() const { return static_cast<int>(m_frames.size()); }
    ImageFrame* GetFrame(int n) const;
    // The loop count (0: for ever), -1 while the decoder gave none.
    int GetLoopCount() const { return m_loopCount; }
    int GetCurrentFrame() const { return m_currentFrame; }
    // The frame the next animation message asks for, -1 when none is due.
    int GetNextFrame() const { return m_nextFrame; }

    // Shown uses of the image (placements on the screen); for a GIF the listener receives
    // its animation while it shows it.
    virtual void IncShown(MessageHandler* listener);
    virtual void DecShown(MessageHandler* listener);
    int GetShownCount() const { return m_shownCount; }
    void AddListener(MessageHandler* handler, int loops);
    void RemoveListener(MessageHandler* handler);
    // The loops left for the handler's window (0: for ever), -1 when it is no listener.
    int GetListenerLoops(const MessageHandler* handler) const;
    int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }

    // An animation message asks for frame n: it becomes the current frame and the next
    // message is posted to every listener after its delay. With a device the rectangle
    // (view coordinates) is repainted.
    void ShowFrame(OutputDevice* device, int x, int y, int width, int height, int frame);

    // Paints the current frame: scaled into (x, y, width, height), or tiled from (x, y) with
    // tiles of width x height over the area. Coordinates are view pixels.
    virtual void Draw(QPainter* painter, int x, int y, int width, int height, bool tiled, int areaX, int areaY,
                      int areaWidth, int areaHeight);
    // The current frame at its own size (null without frames).
    QPixmap GetPixmap();
    // The memory manager may ask an unused image to let go of memory; decoded frames stay.
    void ReleaseData() {}

    void AddRef() { ++m_references; }
    // Drops a reference; true when it was the last one.
    bool Release() { return --m_references < 1; }
    int GetReferences() const { return m_references; }

    // The decoder's reports.
    void End() override;
    void Changed(int x1, int y1, int x2, int y2) override;
    void FrameDone() override;
    void SetLooping(int loops) override;
    void SetFramePeriod(int milliseconds) override;
    void SetSize(int width, int height) override;

    // Rows reported changed since the image was made (every report counts).
    long long GetChangedRows() const { return m_changedRows; }

protected:
    int m_shownCount = 0;

private:
    struct Listener {
        MessageHandler* handler = nullptr;
        int loops = 0;
        int uses = 0;
    };

    ImageFrame* StartFrame();
    void EndDecoding();
    void Resume(int frame);
    bool IsGif() const;
    quintptr AnimationRecord() const;
    std::vector<Listener>::iterator FindListener(const MessageHandler* handler);
    void PostToListeners(int delay);

    int m_references = 0;
    int m_frameCount = 0;
    int m_loopCount = -1;
    int m_nextFrame = 1;
    int m_currentFrame = 0;
    int m_width = -1;
    int m_height = -1;
    std::vector<std::unique_ptr<ImageFrame>> m_frames;
    ImageFrame* m_decoding = nullptr;
    bool m_inProgress = false;
    bool m_decoded = false;
    bool m_started = false;
    const char* m_format = "none";
    long long m_changedRows = 0;
    std::unique_ptr<Url> m_url;
    std::unique_ptr<ImageDecoder> m_decoder;
    std::vector<Listener> m_listeners;
};
