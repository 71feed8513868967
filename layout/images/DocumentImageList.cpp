// layout/images/DocumentImageList.cpp
// Registering image placements, numbering images and counting the shown ones.
#include "layout/images/DocumentImageList.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/images/ImageRep.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

// Holds the images that boxes refer to by number, and the placements through which those boxes are
// followed onto and off the screen. AddImage hands out the numbers. SetBoxShown, called directly
// or from UpdateShown, adds one use to the image's ImageRep and notes the index it counted.
// HideOutside, HideAll and Clear give that use back through Hide, so every placement marked shown
// stands for one counted use of a listed image. The page background keeps its own flag and count,
// apart from the placements.
DocumentImageList::DocumentImageList(OutputDevice* device) : m_device(device)
{
}

DocumentImageList::~DocumentImageList()
{
    // Placements go first: Hide finds the counted ImageRep through m_images, so the uses can be
    // given back only while the entries still exist.
    Clear();
    ClearImages();
}

void DocumentImageList::AddPlacement(LayoutBox* box, const Url* url, bool flag)
{
    auto placement = std::make_unique<Placement>();
    placement->box = box;
    if (url)
        placement->url = std::make_unique<Url>(*url);
    placement->kind = flag ? 0 : 2;
    m_placements.push_back(std::move(placement));
}

int DocumentImageList::AddImage(const Image& image)
{
    // Each empty image gets an entry of its own, so filling one index later through ReplaceImage
    // leaves boxes with another index alone.
    if (!image.IsEmpty()) {
        for (size_t i = 0; i < m_images.size(); ++i) {
            if (m_images[i].image == image)
                return static_cast<int>(i) + 1;
        }
    }
    m_images.push_back(Entry {image, true});
    return static_cast<int>(m_images.size());
}

Image* DocumentImageList::ImageAt(int index)
{
    if (index < 1 || index > static_cast<int>(m_images.size()))
        return nullptr;
    // The pointer leads into the vector, so it ends with the next AddImage that makes the vector
    // grow, and with ClearImages.
    return &m_images[index - 1].image;
}

Image DocumentImageList::ImageCopyAt(int index) const
{
    if (index < 1 || index > static_cast<int>(m_images.size()))
        return Image();
    return m_images[index - 1].image;
}

void DocumentImageList::SetImageAt(int index, const Image& image)
{
    // Only the handle changes here. The ready flag and the shown uses stay as they are, unlike in
    // ReplaceImage.
    if (Image* entry = ImageAt(index))
        entry->Assign(image);
}

void DocumentImageList::ReplaceImage(int index, const Image& image, bool ready)
{
    if (index < 1 || index > static_cast<int>(m_images.size()))
        return;
    // The shown uses move from the old image to the new one.
    Entry& entry = m_images[index - 1];
    // Counted by shownImage, the index noted at showing time, as the box may carry another index
    // by now. Two shown placements of index 3 give two uses to move.
    int uses = 0;
    for (const auto& p : m_placements) {
        if (p->shown && p->shownImage == index)
            ++uses;
    }
    for (int i = 0; i < uses; ++i) {
        entry.image.Rep()->DecShown(m_listener);
        image.Rep()->IncShown(m_listener);
    }
    // Assigned only after the uses have moved, since this may drop the last handle to the old
    // ImageRep and delete it.
    entry.image.Assign(image);
    entry.ready = ready;
}

bool DocumentImageList::IsImageReady(int index) const
{
    if (index < 1 || index > static_cast<int>(m_images.size()))
        return false;
    const Entry& entry = m_images[index - 1];
    return entry.ready || entry.image.Rep()->IsDecoded();
}

DocumentImageList::Placement* DocumentImageList::Find(const LayoutBox* box) const
{
    // From the placement found last: painting asks in document order, so the next one is
    // usually the one.
    const size_t n = m_placements.size();
    for (size_t i = 0; i < n; ++i) {
        // With 5 placements and the cursor at 3 the order is 3, 4, 0, 1, 2. An empty list never
        // enters the loop, so there is no remainder by 0.
        const size_t at = (m_cursor + i) % n;
        if (m_placements[at]->box == box) {
            m_cursor = at;
            return m_placements[at].get();
        }
    }
    return nullptr;
}

const DocumentImageList::Placement* DocumentImageList::PlacementOf(const LayoutBox* box) const
{
    return Find(box);
}

ImageRep* DocumentImageList::RepOf(const Placement& placement) const
{
    // A shown placement answers with the index that was counted, a hidden one with its box's
    // present index. Without a box the index is 0, which gives null.
    const int index = placement.shown ? placement.shownImage : placement.box ? placement.box->GetImage() : 0;
    if (index < 1 || index > static_cast<int>(m_images.size()))
        return nullptr;
    return m_images[index - 1].image.Rep();
}

void DocumentImageList::SetBoxShown(LayoutBox* box, int x, int32_t y)
{
    Placement* placement = Find(box);
    // A box painted again while shown is not counted twice, and it keeps the position of its first
    // paint.
    if (!placement || placement->shown)
        return;
    placement->shown = true;
    placement->shownX = x;
    placement->shownY = y;
    // Must be set before RepOf is called: shown is already true, so RepOf reads this index.
    placement->shownImage = box->GetImage();
    if (ImageRep* rep = RepOf(*placement))
        rep->IncShown(m_listener);
}

void DocumentImageList::Hide(Placement& placement)
{
    // The use counted when it was shown, without asking the box (it may be gone).
    if (ImageRep* rep = RepOf(placement))
        rep->DecShown(m_listener);
    // Cleared last, because RepOf uses the counted index only while the placement is still marked
    // shown.
    placement.shown = false;
}

void DocumentImageList::HideOutside(int x, int32_t y, int w, int32_t h)
{
    for (const auto& p : m_placements) {
        if (!p->shown || !p->box)
            continue;
        const int64_t left = p->shownX;
        const int64_t top = p->shownY;
        const int64_t right = left + p->box->GetWidth();
        const int64_t bottom = top + p->box->GetHeight();
        // Edges that just meet count as touching: a box from 0 to 100 stays shown for x = 100.
        // UpdateShown tests strictly, so the same box would not become shown there. The 64-bit
        // sums keep large positions from overflowing.
        const bool touches = right >= x && left <= int64_t(x) + w && bottom >= y && top <= int64_t(y) + h;
        if (!touches)
            Hide(*p);
    }
}

void DocumentImageList::HideAll()
{
    for (const auto& p : m_placements) {
        if (p->shown)
            Hide(*p);
    }
    SetBackgroundShown(false);
}

void DocumentImageList::SetBackgroundShown(bool on)
{
    // The flag pairs the calls: switching on twice counts one use, and an empty background is
    // never counted.
    if (on && !m_backgroundShown && !m_background.IsEmpty()) {
        m_background.Rep()->IncShown(nullptr);
        m_backgroundShown = true;
    } else if (!on && m_backgroundShown) {
        m_background.Rep()->DecShown(nullptr);
        m_backgroundShown = false;
    }
}

void DocumentImageList::UpdateShown(int x, int32_t y, int w, int32_t h)
{
    for (const auto& p : m_placements) {
        // Placements whose index names no entry are passed over, as they have no image to count.
        if (p->shown || !p->box || !RepOf(*p))
            continue;
        const int ax = p->box->GetAbsX();
        const int32_t ay = p->box->GetAbsY();
        const bool inside = int64_t(ax) + p->box->GetWidth() > x && ax < int64_t(x) + w &&
            int64_t(ay) + p->box->GetHeight() > y && ay < int64_t(y) + h;
        if (inside)
            SetBoxShown(p->box, ax, ay);
    }
    // This second pass takes every placement with a box, shown or not; the rectangle is handed on
    // for the repaint calls to clip against.
    for (const auto& p : m_placements) {
        if (!p->box)
            continue;
        if (p->box->GetType() == LayoutBox::KindImage) {
            const Image* image = ImageAt(p->box->GetImage());
            if (image && image->IsEmpty())
                p->paintState =
                    static_cast<ImageBox*>(p->box)->PaintProgressive(m_device, this, x, y, w, h, p->paintState, true);
        } else if (p->url && !p->url->IsEmpty() && p->url->GetRep()->GetLoadStatus(true) != URL_LOADING) {
            // A load that failed gets here too, but RepaintPlacement returns early unless the
            // image is decoded.
            RepaintPlacement(*p, x, y, w, h, true);
        }
    }
}

LayoutBox* DocumentImageList::FindImageBox(const HtmlElement* element) const
{
    for (const auto& p : m_placements) {
        if (p->box && p->box->GetType() == LayoutBox::KindImage && p->box->GetHtmlElement() == element)
            return p->box;
    }
    return nullptr;
}

const Url* DocumentImageList::GetImageUrl(const LayoutBox* imageBox)
{
    const HtmlElement* element = imageBox ? imageBox->GetHtmlElement() : nullptr;
    if (!element)
        return nullptr;
    // Flag bit 3 of an image box: it shows the element's icon.
    if (imageBox->HasFlag(LayoutBox::FlagBit3))
        return element->GetUrlAttr(HE_IMG, ATTR_ICONSRC);
    return element->GetImageURL();
}

void DocumentImageList::CopyImagesTo(DocumentImageList* other) const
{
    if (!other)
        return;
    // Going through AddImage merges images the other list already holds, so an index there can
    // differ from the one here: the first new image after two existing ones becomes 3.
    for (const Entry& entry : m_images)
        other->AddImage(entry.image);
}

void DocumentImageList::RenewImages()
{
    for (Entry& entry : m_images)
        entry.ready = true;
}

void DocumentImageList::ClearImages()
{
    m_images.clear();
    // Hidden before the handle is emptied, so the use goes back to the ImageRep it was counted on.
    SetBackgroundShown(false);
    m_background.Assign(Image());
}

void DocumentImageList::Clear()
{
    // A shown placement dropped without its use given back would keep its image counted as
    // shown for ever.
    for (const auto& p : m_placements) {
        if (p->shown)
            Hide(*p);
    }
    // Pointers got from PlacementOf end here.
    m_placements.clear();
    m_cursor = 0;
    ++m_clears;
}
