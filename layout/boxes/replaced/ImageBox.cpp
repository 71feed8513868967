// layout/boxes/replaced/ImageBox.cpp
// Making and copying image boxes.
#include "layout/boxes/replaced/ImageBox.h"

ImageBox::ImageBox(HtmlElement* element, LayoutBox* parent, int image, int imageFlag, bool whiteSpace,
                   const BoxGeometry* geometry, const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties),
      m_image(image),
      m_imageFlag(static_cast<uint8_t>(imageFlag))
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    PlaceAfterPrevious(false);
}

ImageBox::ImageBox(const ImageBox& source) : InlineBox(source), m_image(source.m_image), m_imageFlag(source.m_imageFlag)
{
}
