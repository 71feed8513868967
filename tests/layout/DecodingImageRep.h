// tests/layout/DecodingImageRep.h
// An image that decodes a tiny text format ("IMG WxH"), so that the image cache's tests see sizes, ends and failures.
#pragma once

#include "layout/images/Image.h"
#include "layout/images/ImageRep.h"

#include <cstdio>
#include <string>

namespace tirel::test {

// Takes its bytes a few at a time (so a chunk may be left over), counts the calls and the
// bytes it saw, and at the end of the data reads "IMG WxH": a size and decoded; anything
// else is decoded without a size (garbage). Data that is cut keeps what it had.
class DecodingImageRep : public ImageRep {
public:
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    bool IsDecoded() const override { return m_decoded; }

    size_t Decode(const char* data, size_t length, bool more) override
    {
        ++calls;
        ++s_calls;
        m_text.append(data, length);
        bytes += length;
        int w = 0, h = 0;
        if (m_width < 0 && std::sscanf(m_text.c_str(), "IMG %dx%d", &w, &h) == 2 &&
            m_text.find(' ', 4) != std::string::npos) {
            m_width = w;
            m_height = h;
        }
        if (!more)
            m_decoded = true;
        return 0;
    }

    static ImageRep* Make(const Url&) { return new DecodingImageRep(); }
    // Decode calls of every such image since the last reset.
    static inline int s_calls = 0;

    int calls = 0;
    size_t bytes = 0;

private:
    std::string m_text;
    int m_width = -1;
    int m_height = -1;
    bool m_decoded = false;
};

// Makes the image cache's images decode for the scope.
class DecodingImages {
public:
    DecodingImages()
    {
        DecodingImageRep::s_calls = 0;
        Image::SetUrlImageMaker(&DecodingImageRep::Make);
    }
    ~DecodingImages() { Image::SetUrlImageMaker(nullptr); }
};

}  // namespace tirel::test
