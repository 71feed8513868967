// layout/boxes/replaced/ImageBox.h
// The box of IMG and INPUT TYPE=IMAGE: the image's index in the document's image list.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class DocumentImageList;
class OutputDevice;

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
    // A state record keyed by the element's number, holding the box's flag bit 3.
    void SaveOwnState(DocumentFormValues& list, bool clearChanged) override;

    // More of the box's image was decoded: asks the device to repaint the part of the image
    // area from row `state` down that lies in the visible rectangle (x, y, w, h) (document
    // coordinates; the device's coordinates are relative to its top left), marking the box
    // shown. Painting itself happens in the paint event. Answers the rows covered for good: the
    // image's height once it is decoded, else `state`. A box outside the rectangle answers 0,
    // with `force` after its image was looked at.
    int32_t PaintProgressive(OutputDevice* device, DocumentImageList* images, int x, int32_t y, int w, int32_t h,
                             int32_t state, bool force);

private:
    int32_t m_image;
    uint8_t m_imageFlag;
};
