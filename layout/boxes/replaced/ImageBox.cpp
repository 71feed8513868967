// layout/boxes/replaced/ImageBox.cpp
// Making and copying image boxes, and the repaints their images ask for while they decode.
#include "layout/boxes/replaced/ImageBox.h"

#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/devices/OutputDevice.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/ImageRep.h"

#include <algorithm>

// Holds an image by its index and, while the image decodes, turns newly decoded rows into repaint
// requests. The caller passes PaintProgressive the row it has reached and gets back the row to
// start from next time. Nothing is drawn here: the device is only told which rectangle is out of
// date.
ImageBox::ImageBox(HtmlElement* element, LayoutBox* parent, int image, int imageFlag, bool whiteSpace,
                   const BoxGeometry* geometry, const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties),
      m_image(image),
      m_imageFlag(static_cast<uint8_t>(imageFlag))
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    // Runs last, once the members and flags of the box are set.
    PlaceAfterPrevious(false);
}

// Does no placing of its own, unlike the other constructor.
ImageBox::ImageBox(const ImageBox& source) : InlineBox(source), m_image(source.m_image), m_imageFlag(source.m_imageFlag)
{
}

int32_t ImageBox::PaintProgressive(OutputDevice* device, DocumentImageList* images, int x, int32_t y, int w, int32_t h,
                                   int32_t state, bool force)
{
    if (!device || !images)
        return 0;
    // Sums are taken in 64 bits so that positions near the 32-bit limits do not overflow.
    const int ax = GetAbsX();
    const int64_t ay = GetAbsY();
    const int width = GetWidth();
    const int32_t height = GetHeight();
    // Touching edges count as visible.
    const bool visible = int64_t {ax} <= int64_t {x} + w && int64_t {x} <= int64_t {ax} + width &&
        ay <= int64_t {y} + h && int64_t {y} <= ay + height;
    if (!visible && !force)
        return 0;
    // With `force` a box outside the rectangle still gets this far, so its image is fetched before
    // the answer 0.
    const Image image = images->ImageCopyAt(m_image);
    if (!visible || image.IsEmpty())
        return 0;
    const int border = m_imageFlag;
    const int64_t left = int64_t {ax} + border;
    const int64_t top = ay + border;
    // A border wider than half the box leaves an area of 0 rather than a negative one, and the
    // empty check below then returns `state`.
    const int64_t areaWidth = std::max(0, width - 2 * border);
    const int64_t areaHeight = std::max<int64_t>(0, int64_t {height} - 2 * border);
    // The rows from `state` down, cut to the visible rectangle.
    const int64_t x0 = std::max<int64_t>(left, x);
    const int64_t x1 = std::min<int64_t>(left + areaWidth, int64_t {x} + w);
    // With ay 100, height 50, border 2 and state 10, the image rows run from 112 to 148; a view
    // with y 120 and h 100 cuts them to 120..148, an update at 0, 28 high.
    const int64_t y0 = std::max<int64_t>(top + std::max(0, state), y);
    const int64_t y1 = std::min<int64_t>(top + areaHeight, int64_t {y} + h);
    // A box that only touches the rectangle ends here and keeps its `state`, without being marked
    // shown.
    if (x1 <= x0 || y1 <= y0)
        return state;
    images->SetBoxShown(this, border ? ax + 1 : ax, border ? static_cast<int32_t>(ay + 1) : static_cast<int32_t>(ay));
    device->Update(static_cast<int>(x0 - x), static_cast<int>(y0 - y), static_cast<int>(x1 - x0),
                   static_cast<int>(y1 - y0));
    // Until decoding is done the start row stays put, so the next call asks for the same rows
    // again.
    return image.Rep()->IsDecoded() ? static_cast<int32_t>(areaHeight) : state;
}

void ImageBox::SaveOwnState(DocumentFormValues& list, bool /*clearChanged*/)
{
    // The element's index is the key, so a box without an element records nothing.
    if (m_element)
        list.AddState(m_element->GetElementIndex(), HasFlag(FlagBit3) ? 1 : 0);
}
