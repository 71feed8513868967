// layout/images/DocumentImageListRepaint.cpp
// The repaints an image asks for while it decodes or animates: rectangles handed to the device, painted in its paint event.
#include "layout/images/DocumentImageList.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/images/ImageRep.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <algorithm>

namespace {

// The record an address stands for once its redirects are followed, null for none.
UrlRecord* RecordOf(const Url* url)
{
    return url && !url->IsEmpty() ? url->GetRep()->GetRep(true) : nullptr;
}

bool IsLoading(const Url* url)
{
    return url && !url->IsEmpty() && url->GetRep()->GetLoadStatus(true) == URL_LOADING;
}

}  // namespace

void DocumentImageList::RepaintPlacement(const Placement& placement, int x, int32_t y, int w, int32_t h, bool force)
{
    LayoutBox* box = placement.box;
    if (!box || !m_device || !force)
        return;
    const Image image = ImageCopyAt(box->GetImage());
    if (image.IsEmpty() || !image.Rep()->IsDecoded())
        return;
    // From the box's position to the end of the rectangle; a background of BODY or of the
    // document element may reach past its box, others stop at their box's edges.
    const int64_t ax = box->GetAbsX();
    const int64_t ay = box->GetAbsY();
    const int64_t left = std::max<int64_t>(0, ax - x);
    const int64_t top = std::max<int64_t>(0, ay - y);
    int64_t right = w;
    int64_t bottom = h;
    const HtmlElement* element = box->GetHtmlElement();
    const bool page = element && (element->Type() == HE_BODY || element->Type() == HE_HTML);
    if (!page)
        right = std::min(right, ax + box->GetWidth() - x);
    if (box->GetParentBox())
        bottom = std::min(bottom, ay + box->GetHeight() - y);
    if (right <= left || bottom <= top)
        return;
    m_device->Update(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top));
}

void DocumentImageList::RepaintImage(const UrlRecord* record, int index, int x, int32_t y, int w, int32_t h,
                                     int32_t limitY, bool repaintAll, int frame)
{
    if (!m_device)
        return;
    UrlRecord* named = record ? const_cast<UrlRecord*>(record)->GetRep(true) : nullptr;
    if (frame >= 0) {
        // An animation message: the image of the address shows the frame (once, however many
        // boxes show it) and asks for the next one; the boxes below repaint.
        for (int i = 1; i <= GetImageCount(); ++i) {
            const Image image = ImageCopyAt(i);
            if (image.IsEmpty() || !image.Rep()->GetUrl() || !named)
                continue;
            const Url* url = image.Rep()->GetUrl();
            if (RecordOf(url) == named) {
                image.Rep()->ShowFrame(nullptr, x, static_cast<int>(y), w, static_cast<int>(h), frame);
                break;
            }
        }
    }
    for (const auto& p : m_placements) {
        LayoutBox* box = p->box;
        if (!box)
            continue;
        if (box->GetType() != LayoutBox::KindImage) {
            // A background of the image's address that has arrived.
            if (named && RecordOf(p->url.get()) == named && !IsLoading(p->url.get()))
                RepaintPlacement(*p, x, y, w, h, true);
            continue;
        }
        const bool same = index < 0 ? named && RecordOf(GetImageUrl(box)) == named : box->GetImage() == index;
        if (!same || (!repaintAll && box->GetAbsY() >= limitY))
            continue;
        auto* imageBox = static_cast<ImageBox*>(box);
        if (frame < 0) {
            p->paintState =
                imageBox->PaintProgressive(m_device, this, x, y, w, h, repaintAll ? 0 : p->paintState, false);
            continue;
        }
        // An animation frame: the box's inside, where it meets the rectangle.
        const int border = box->GetImageFlag() & 0xFF;
        const int64_t x0 = std::max<int64_t>(int64_t {box->GetAbsX()} + border, x);
        const int64_t y0 = std::max<int64_t>(int64_t {box->GetAbsY()} + border, y);
        const int64_t x1 = std::min<int64_t>(int64_t {box->GetAbsX()} + box->GetWidth() - border, int64_t {x} + w);
        const int64_t y1 = std::min<int64_t>(int64_t {box->GetAbsY()} + box->GetHeight() - border, int64_t {y} + h);
        if (x1 > x0 && y1 > y0)
            m_device->Update(static_cast<int>(x0 - x), static_cast<int>(y0 - y), static_cast<int>(x1 - x0),
                             static_cast<int>(y1 - y0));
    }
}
