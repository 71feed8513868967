// layout/boxes/block/PageSetBox.cpp
// Making the page set, finding its pages and painting them as sheets of a print preview.
#include "layout/boxes/block/PageSetBox.h"

#include "layout/boxes/tree/PaintArgs.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"

namespace {

// Dark grey with the set bit: the desk the preview's sheets lie on.
constexpr int32_t kPreviewDesk = 0x2646464;

}  // namespace

// Stands at the root of a paged layout, finds its pages by walking the child chain, and paints
// them as preview sheets. Counting and lookup skip children of other kinds, while painting treats
// each child as a sheet. No count or index is stored, so each call walks the children anew.
PageSetBox::PageSetBox(const BoxGeometry* geometry) : PageBox(nullptr, geometry, false)
{
    PlaceAfterPrevious(false);
}

int PageSetBox::CountPages() const
{
    int count = 0;
    for (const LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (c->GetType() == KindPage)
            ++count;
    }
    return count;
}

PageBox* PageSetBox::GetPage(int number) const
{
    int n = 0;
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        // The number rises only on pages: with children page, other, page, number 2 gives the
        // third child. Zero, negative and too large numbers fall through to null.
        if (c->GetType() == KindPage && ++n == number)
            return static_cast<PageBox*>(c);
    }
    return nullptr;
}

bool PageSetBox::Paint(const PaintArgs& args)
{
    OutputDevice* device = args.device;
    if (!device)
        return args.selectionStart == nullptr;
    // The far corner is inclusive: clipX 10 with clipWidth 100 fills up to 109.
    device->FillRectWith(kPreviewDesk, args.clipX, args.clipY, args.clipX + args.clipWidth - 1,
                         args.clipY + args.clipHeight - 1);
    int sheetWidth = 0, sheetHeight = 0;
    const OutputDeviceOwner* owner = device->GetOwner();
    if (!owner || !owner->GetPreviewPageSize(&sheetWidth, &sheetHeight)) {
        sheetWidth = device->GetRenderingViewWidth();
        sheetHeight = device->GetRenderingViewHeight();
    }
    const bool landscape = sheetWidth > sheetHeight;
    bool result = true;
    for (LayoutBox* page = GetFirstChildBox(); page; page = page->GetNextBox()) {
        const int x = GetX() + page->GetX();
        const int32_t y = GetY() + page->GetY();
        const bool pageLandscape = page->GetWidth() > page->GetHeight();
        // Drawn before the clip test, so a page outside the clip still gets this call; the flag
        // tells that its orientation differs from the sheet's.
        device->FillFrameGap(x - args.viewX, y - args.viewY, pageLandscape != landscape);
        // 64-bit values keep the clip sums below from overflowing. A page that merely touches the
        // clip is skipped: top -500 with height 500 ends at 0, which is not past clipY 0.
        const int64_t left = int64_t {x} - args.viewX, top = int64_t {y} - args.viewY;
        if (left >= int64_t {args.clipX} + args.clipWidth || top >= int64_t {args.clipY} + args.clipHeight ||
            left + page->GetWidth() <= args.clipX || top + page->GetHeight() <= args.clipY)
            continue;
        PaintArgs pageArgs = args;
        pageArgs.offsetX = GetX();
        pageArgs.offsetY = GetY();
        // Painting comes before the && so that one page's false result can't stop later pages from
        // being painted.
        result = page->LayoutBox::Paint(pageArgs) && result;
    }
    return result;
}
