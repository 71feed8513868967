// layout/images/ImageRep.h
// What layout and painting ask of one shared image: its size, whether it is decoded, its shown count and drawing.
#pragma once

#include <cstddef>
#include <memory>

class MessageHandler;
class QPainter;
class Url;

// Decoders and the per-address image cache provide the real images; until they exist every
// handle refers to the shared empty image, and tests give images of their own. Reference
// counted by the Image handles that hold it.
class ImageRep {
public:
    ImageRep();
    virtual ~ImageRep();
    ImageRep(const ImageRep&) = delete;
    ImageRep& operator=(const ImageRep&) = delete;

    // -1 until the size is known.
    virtual int GetWidth() const { return -1; }
    virtual int GetHeight() const { return -1; }
    bool HasSize() const { return GetWidth() >= 0; }
    virtual bool IsDecoded() const { return false; }
    // The address the image was made for (Image::CreateForUrl), null for other images.
    const Url* GetUrl() const { return m_url.get(); }
    void SetUrl(const Url& url);

    // Feeds encoded data to the image's decoder; answers the bytes it did not consume, to be
    // offered again with the next block. With more unset the data is complete: decoding
    // ends. The plain image decodes nothing (it takes every byte and stays undecoded); the
    // decoders' images derive from it.
    virtual size_t Decode(const char* data, size_t length, bool more);

    // Shown uses of the image (placements on the screen); the listener receives its animation.
    virtual void IncShown(MessageHandler* listener);
    virtual void DecShown(MessageHandler* listener);
    int GetShownCount() const { return m_shownCount; }

    // Paints the current frame: scaled into (x, y, width, height), or tiled from (x, y) with
    // tiles of width x height over the area. Coordinates are view pixels.
    virtual void Draw(QPainter* /*painter*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/, bool /*tiled*/,
                      int /*areaX*/, int /*areaY*/, int /*areaWidth*/, int /*areaHeight*/)
    {
    }

    void AddRef() { ++m_references; }
    // Drops a reference; true when it was the last one.
    bool Release() { return --m_references < 1; }
    int GetReferences() const { return m_references; }

protected:
    int m_shownCount = 0;

private:
    int m_references = 0;
    std::unique_ptr<Url> m_url;
};
