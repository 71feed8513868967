// layout/boxes/replaced/ImageBox.h
// The box of IMG and INPUT TYPE=IMAGE: the image's index in the document's image list.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class ImageBox : public InlineBox {
public:
    // `image` is the 1-based index the document's image list gave the image; flag bit 3 from
    // `whiteSpace` is kept with the box; placed.
    ImageBox(HtmlElement* element, LayoutBox* parent, int image, int imageFlag, bool whiteSpace,
             const BoxGeometry* geometry, const LayoutProperties* properties);
    // Copies the index and the flag; the caller registers the copy with the image list.
    explicit ImageBox(const ImageBox& source);

    int GetType() const override { return KindImage; }
    int GetImage() const override { return m_image; }
    int GetImageFlag() const override { return m_imageFlag; }

private:
    int32_t m_image;
    uint8_t m_imageFlag;
};
