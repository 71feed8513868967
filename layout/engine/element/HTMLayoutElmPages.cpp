// layout/engine/element/HTMLayoutElmPages.cpp
// Paged layout: new pages from the @page rules, page breaks that continue, move or restart blocks, page lists, widows, headers.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/prefs/FontAttributesInterface.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssMatchList.h"
#include "doc/css/CssNames.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/style/BoxStyle.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/block/PageBox.h"
#include "layout/boxes/block/PageSetBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/engine/FloatEntry.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/PageListEntry.h"
#include "layout/engine/tables/TableRecord.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/style/CssLength.h"
#include "layout/style/StyleDevice.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The margins of a page that no @page rule gives any.
constexpr int kDefaultPageMargin = 20;
// Pages stand this far from the page set's edge and from each other.
constexpr int kPageGap = 10;
constexpr int kAvoid = 38;
constexpr int kDisplayTableRow = 59;
constexpr int kDisplayTableCell = 60;
// Page selectors of @page declarations.
constexpr uint32_t kFirstPage = 2049;
constexpr uint32_t kLeftPage = 2050;
constexpr uint32_t kRightPage = 2052;

PageListEntry* FirstEntry(const LinkedList* list)
{
    return list ? static_cast<PageListEntry*>(list->First()) : nullptr;
}

PageListEntry* NextEntry(const PageListEntry* entry)
{
    return static_cast<PageListEntry*>(entry->NextElement());
}

bool IsInFlow(const LayoutBox* box)
{
    return box && !box->IsOutOfFlow();
}

// Whether something in the flow precedes the box on its page: the box or one of its
// ancestors up to the page's content box has an earlier sibling in the flow.
bool HasContentBefore(const LayoutBox* box)
{
    for (const LayoutBox* b = box; b; b = b->GetParentBox()) {
        const LayoutBox* parent = b->GetParentBox();
        if (!parent || parent->GetType() == LayoutBox::KindPage || parent->GetType() == LayoutBox::KindPageSet)
            return false;
        for (const LayoutBox* p = b->GetPrevBox(); p; p = p->GetPrevBox()) {
            if (IsInFlow(p))
                return true;
        }
    }
    return false;
}

// The page a box stands on.
const LayoutBox* PageOf(const LayoutBox* box)
{
    for (const LayoutBox* b = box; b; b = b->GetParentBox()) {
        if (b->GetType() == LayoutBox::KindPage)
            return b;
    }
    return nullptr;
}

bool IsInside(const LayoutBox* box, const LayoutBox* ancestor)
{
    for (const LayoutBox* b = box; b; b = b->GetParentBox()) {
        if (b == ancestor)
            return true;
    }
    return false;
}

int CountLines(const LayoutBox* block)
{
    int n = 0;
    for (const LayoutBox* c = block ? block->GetFirstChildBox() : nullptr; c; c = c->GetNextBox()) {
        if (c->GetType() == LayoutBox::KindLine)
            ++n;
    }
    return n;
}

// The continued box ends on this page: no bottom margin, padding or border (a copy of its
// records; boxes sharing the old ones keep them).
void ClearBoxBottomEdge(LayoutBox* box)
{
    LayoutProperties* props = box ? box->GetLayoutProperties() : nullptr;
    if (!props)
        return;
    LayoutProperties* copy = props->Clone();
    copy->marginBottom = 0;
    copy->paddingBottom = 0;
    if (BoxBorder* border = copy->style ? copy->style->Border() : nullptr)
        border->sides[BoxBorder::Bottom].word &= 0xF000;
    box->SetLayoutProperties(copy);
    LayoutProperties::Release(copy);
}

// Whether a declaration of an @page rule counts for the page of that number.
bool CountsForPage(const CssDecl* decl, int number)
{
    const uint32_t mask = decl->GetPseudoMask();
    if (mask == 0)
        return true;
    if (mask == kFirstPage)
        return number == 1;
    if (mask == kLeftPage)
        return number % 2 == 0;
    if (mask == kRightPage)
        return number % 2 == 1;
    return false;
}

int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp(value, -32767, 32767));
}

// Removes the float entries of every level that name a box inside the subtree.
void ForgetFloatsInside(HTMLayoutElm* anyLevel, const LayoutBox* subtree)
{
    HTMLayoutElm* root = anyLevel;
    while (root->Parent())
        root = root->Parent();
    for (auto* r = root; r; r = static_cast<HTMLayoutElm*>(r->NextElement())) {
        if (!r->floatList)
            continue;
        for (auto* e = static_cast<FloatEntry*>(r->floatList->First()); e;) {
            auto* next = static_cast<FloatEntry*>(e->NextElement());
            if (IsInside(e->box, subtree))
                delete e;
            e = next;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Pages

LayoutBox* HTMLayoutElm::NewPageBox(HTMLayoutInfo& info, LayoutBox* container, LayoutBox* content, const char* pageName)
{
    // 1. The sheet is the view; the content is all of it without a page device.
    int width = info.viewWidth;
    int32_t height = info.viewHeight;
    int contentWidth = width;
    int32_t contentHeight = height;
    int offsetLeft = 0, offsetTop = 0;
    int margins[4] = {kDefaultPageMargin, kDefaultPageMargin, kDefaultPageMargin, kDefaultPageMargin};
    if (info.device) {
        int cw = 0, ch = 0;
        if (info.device->GetPageGeometry(&cw, &ch, &offsetLeft, &offsetTop) && cw > 0 && ch > 0) {
            contentWidth = std::min(cw, width);
            contentHeight = std::min<int32_t>(ch, height);
        }
    }
    // 2. The @page rules of the page name for the page being built.
    const int number = info.pageIndex + 1;
    if (info.documentData) {
        CssMatchList list;
        info.documentData->GetPageProperties(&list, pageName);
        for (int i = 0; i < list.Count(); ++i) {
            const CssDecl* d = list.DeclAt(i);
            if (!d || d->GetProperty() != CSS_PROPERTY_SIZE || !CountsForPage(d, number))
                continue;
            const bool landscape = width > height;
            if (d->GetDeclType() == CSS_DECL_TYPE) {
                const int keyword = d->GetTypeValue();
                if ((keyword == CSS_VALUE_LANDSCAPE && !landscape) || (keyword == CSS_VALUE_PORTRAIT && landscape)) {
                    std::swap(width, height);
                    std::swap(contentWidth, contentHeight);
                    std::swap(offsetLeft, offsetTop);
                }
            } else if (d->GetDeclType() == CSS_DECL_NUMBER2) {
                const auto* number2 = static_cast<const CssNumberDecl2*>(d);
                const int extra = number2->GetExtraValue();
                const int secondUnit = extra >= 256 ? extra - 256 : number2->GetUnit();
                const int dpiX = info.device ? info.device->GetResolutionScale(true) : 100;
                const int dpiY = info.device ? info.device->GetResolutionScale(false) : 100;
                const int32_t w = ConvertCssLengthAt(dpiX, d->GetNumberValue(), number2->GetUnit(), width, 0);
                const int32_t h = ConvertCssLengthAt(dpiY, d->GetSecondNumberValue(), secondUnit, height, 0);
                if (w > 0 && w <= 32767 && h > 0 && h <= 32767) {
                    // The printer's margins stay around the new sheet's content.
                    contentWidth = std::max(0, contentWidth - (width - w));
                    contentHeight = std::max<int32_t>(0, contentHeight - (height - h));
                    width = w;
                    height = h;
                }
            }
            break;
        }
        bool taken[4] = {};
        for (int i = 0; i < list.Count(); ++i) {
            const CssDecl* d = list.DeclAt(i);
            if (!d || !CountsForPage(d, number))
                continue;
            int side = -1;
            switch (d->GetProperty()) {
            case CSS_PROPERTY_MARGIN_TOP:
                side = HTMLayoutProps::kTop;
                break;
            case CSS_PROPERTY_MARGIN_LEFT:
                side = HTMLayoutProps::kLeft;
                break;
            case CSS_PROPERTY_MARGIN_RIGHT:
                side = HTMLayoutProps::kRight;
                break;
            case CSS_PROPERTY_MARGIN_BOTTOM:
                side = HTMLayoutProps::kBottom;
                break;
            default:
                break;
            }
            if (side < 0 || taken[side])
                continue;
            const bool horizontal = side == HTMLayoutProps::kLeft || side == HTMLayoutProps::kRight;
            const int32_t px = CssDeclToPixels(info, d, horizontal, horizontal ? width : height, 0);
            if (px == kCssLengthNotConverted)
                continue;
            margins[side] = Clamp16(px);
            taken[side] = true;
        }
    }
    // 3. The page set, the page and its content box.
    BoxGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    if (!container) {
        container = new PageSetBox(&geometry);
        info.rootBox = container;
    }
    auto* page = new PageBox(container, &geometry);
    page->SetWidth(width);
    page->SetFlag(LayoutBox::FlagFixedWidth, true);
    page->SetFlag(LayoutBox::FlagFixedHeight, true);
    page->SetContentHeight(contentHeight);
    page->SetX(page->GetX() + kPageGap);
    page->SetY(page->GetY() + kPageGap);
    if (content) {
        content->Unlink();
        content->Into(page);
        content->PlaceAfterPrevious(false);
        content->SetWidth(contentWidth);
        content->SetX(offsetLeft);
        content->SetY(offsetTop);
        if (LayoutProperties* p = content->GetLayoutProperties()) {
            p->paddingTop = Clamp16(std::max(0, margins[HTMLayoutProps::kTop]));
            p->paddingLeft = Clamp16(std::max(0, margins[HTMLayoutProps::kLeft]));
            p->paddingRight = Clamp16(std::max(0, margins[HTMLayoutProps::kRight]));
            p->paddingBottom = Clamp16(std::max(0, margins[HTMLayoutProps::kBottom]));
        }
    }
    return page;
}

bool HTMLayoutElm::PageHasContent(const HTMLayoutInfo& info)
{
    auto* page = static_cast<PageBox*>(info.pageBox);
    const LayoutBox* b = page ? page->GetContentBox() : nullptr;
    // A chain of boxes that only continue their blocks holds nothing yet.
    while (b) {
        const LayoutBox* first = b->GetFirstChildBox();
        if (!first)
            return false;
        if (first->GetNextBox() || first->GetType() != LayoutBox::KindBlock)
            return true;
        b = first;
    }
    return false;
}

LayoutBox* HTMLayoutElm::GetPageBox(int page) const
{
    for (PageListEntry* e = FirstEntry(pageList); e; e = NextEntry(e)) {
        if (e->page == page)
            return e->box;
    }
    return box;
}

void HTMLayoutElm::ClearPageList()
{
    if (!pageList)
        return;
    pageList->Clear();
    delete pageList;
    pageList = nullptr;
}

void HTMLayoutElm::BreakPage(HTMLayoutInfo& info, const char* pageName, bool first, bool always)
{
    enum class Move {
        kContinue,
        kWhole,
        kRelay
    };
    HTMLayoutElm* parent = Parent();
    LayoutBox* own = box && !hidden && (!parent || parent->box != box) ? box : nullptr;
    Move how = Move::kContinue;
    LayoutBox* carried = nullptr;
    // A level whose box stands on a later page already (the table row went back to an
    // earlier page for its next cell) keeps it, and the break goes on above it.
    if (own && info.pageBox && PageOf(own) && PageOf(own) != info.pageBox) {
        if (parent)
            parent->BreakPage(info, pageName, false, always);
        else
            info.SetPage(info.pageIndex + 1);
        return;
    }
    // A row that does not fit under what stands before it on the page moves to the next
    // page whole, with the cells laid out so far; its cell goes on in its own box there.
    // The levels inside the cell keep their boxes too.
    HTMLayoutElm* cell = this;
    while (cell && cell->style.display != kDisplayTableCell)
        cell = cell->Parent();
    HTMLayoutElm* row = cell ? cell->Parent() : nullptr;
    if (row && row->style.display == kDisplayTableRow && row->box && !row->pageList && !always &&
        HasContentBefore(row->box)) {
        if (cell == this)
            floatClearance = -1;
        parent->BreakPage(info, pageName, false, always);
        return;
    }
    const bool rowMovesWhole =
        style.display == kDisplayTableRow && !pageList && !always && own && HasContentBefore(own);
    // 1. What becomes of the level's box.
    if (own && rowMovesWhole) {
        how = Move::kWhole;
        own->Unlink();
    } else if (own) {
        if (own->IsOutOfFlow() || style.display == kDisplayTableCell)
            floatClearance = -1;
        if (own->GetType() == LayoutBox::KindBlock && !always) {
            LayoutBox* last = own->GetLastChildBox();
            // A cell counts what stands before its row, not the cells beside it.
            const bool before =
                HasContentBefore(style.display == kDisplayTableCell && parent && parent->box ? parent->box : own);
            if (style.pageBreakInside == kAvoid && before) {
                how = Move::kWhole;
            } else if (!own->GetFirstChildBox()) {
                how = Move::kWhole;
            } else if (last && last->GetType() == LayoutBox::KindLine) {
                // Fewer lines than orphans asks for stay together on the next page; a block
                // that already starts its page has nowhere better to go.
                if (first && CountLines(own) < style.orphans && before && !pageList) {
                    how = Move::kRelay;
                } else if (last->GetAbsY() + last->GetHeight() > info.pageBottom && (last->GetPrevBox() || before)) {
                    carried = last;
                    carried->Unlink();
                }
            }
        }
        if (how == Move::kContinue) {
            ClearBoxBottomEdge(own);
            own->FitToContent(false, true);
            // A table's box keeps its used width on the page it leaves.
            if (ownsTableState && !measuring && Table() && Table()->boxWidth > 0)
                own->SetWidth(Table()->boxWidth);
            style.styleFlags[1] |= HTMLayoutProps::kBrokenAcrossPages;
        } else {
            own->Unlink();
        }
    }
    // 2. The new page: made at the root level, entered by every ancestor first.
    if (!parent) {
        auto* current = static_cast<PageBox*>(info.pageBox);
        LayoutBox* next = current ? current->GetNextBox() : nullptr;
        if (current && !next) {
            LayoutBox* oldContent = current->GetContentBox();
            BoxGeometry geometry;
            geometry.width = oldContent ? oldContent->GetWidth() : info.viewWidth;
            const LayoutProperties* old = oldContent ? oldContent->GetLayoutProperties() : nullptr;
            LayoutProperties* p = old ? old->Clone() : LayoutProperties::New();
            if (!old && oldContent)
                p->style = oldContent->GetStyle();
            HtmlElement* rootElement = oldContent ? oldContent->GetHtmlElement() : nullptr;
            auto* content = new BlockBox(rootElement, nullptr, true, &geometry, p, false, false);
            LayoutProperties::Release(p);
            NewPageBox(info, info.rootBox, content, pageName);
            if (oldContent)
                oldContent->FitToContent(false, true);
            info.FitPage(current);
            LayOutPageHeader(info, oldContent);
        }
        info.SetPage(info.pageIndex + 1);
    } else {
        parent->BreakPage(info, pageName, false, always);
    }
    // 3. The level on the new page.
    if (stopped || !own)
        return;
    LayoutBox* container = GetContainingBox(info);
    switch (how) {
    case Move::kWhole:
        own->Into(container);
        own->PlaceAfterPrevious(false);
        // The cells of a row moved whole stand on the new page now.
        if (style.display == kDisplayTableRow && Table() && !measuring)
            Table()->MoveRowCells(Table()->row, info.pageIndex);
        break;
    case Move::kRelay: {
        // The element starts again on the new page: its boxes go, and its parent stays at it.
        ForgetFloatsInside(this, own);
        for (auto* r = this; r; r = static_cast<HTMLayoutElm*>(r->NextElement())) {
            if (r->markerBox && IsInside(r->markerBox, own))
                r->markerBox = nullptr;
            r->box = nullptr;
            r->lineBox = nullptr;
            r->trailingBlankBox = nullptr;
            r->pendingInlineBox = nullptr;
            r->textSourceBox = nullptr;
            r->stopped = 1;
            r->contentDone = 1;
        }
        if (parent) {
            parent->keepCursor = 1;
            parent->lineBox = nullptr;
        }
        LayoutBox::ReleaseSubtreeProperties(own);
        delete own;
        break;
    }
    case Move::kContinue: {
        style.marginTop = 0;
        style.paddingTop = 0;
        style.border[HTMLayoutProps::kTop].width = 0;
        if (style.display == kDisplayTableCell)
            style.marginLeft = 0;
        const bool tableRow = style.display == kDisplayTableRow;
        if (!pageList) {
            pageList = new LinkedList();
            auto* entry = new PageListEntry();
            entry->page = info.pageIndex - 1;
            entry->box = own;
            entry->AppendTo(pageList);
        } else if (tableRow) {
            // A row that went back for its next cell has its box on this page already.
            for (PageListEntry* e = FirstEntry(pageList); e; e = NextEntry(e)) {
                if (e->page == info.pageIndex) {
                    box = e->box;
                    return;
                }
            }
        }
        const int x = own->GetX();
        // The new box joins the page list (a row's cells go back to its first page and on).
        LayOutBlockBox(info);
        if (style.display == kDisplayTableCell && box)
            box->SetX(x);
        if (carried && box) {
            carried->Into(box);
            carried->PlaceAfterPrevious(false);
        }
        break;
    }
    }
}

void HTMLayoutElm::ClosePageList(HTMLayoutInfo& info)
{
    if (!pageList || !box)
        return;
    const int current = info.pageIndex;
    // Widows: the last page takes lines from the page before until it holds that many.
    PageListEntry* last = static_cast<PageListEntry*>(pageList->Last());
    PageListEntry* previous = last ? static_cast<PageListEntry*>(last->PrevElement()) : nullptr;
    if (last && previous && last->box == box && style.widows > 0) {
        int lines = CountLines(box);
        const bool onlyLines = !box->GetFirstChildBox() || box->GetFirstChildBox()->GetType() == LayoutBox::KindLine;
        std::vector<LayoutBox*> moved;
        LayoutBox* from = previous->box;
        while (onlyLines && lines > 0 && lines < style.widows) {
            LayoutBox* line = from->GetLastChildBox();
            if (!line || line->GetType() != LayoutBox::KindLine || !line->GetPrevBox())
                break;
            line->Unlink();
            moved.push_back(line);
            ++lines;
        }
        if (!moved.empty()) {
            LayoutBox* before = box->GetFirstChildBox();
            for (LayoutBox* line : moved) {
                if (before)
                    line->InsertBefore(before);
                else
                    line->Into(box);
                before = line;
            }
            // The lines stand one below the other again from the top of the content.
            int top = 0, left = 0, right = 0, bottom = 0;
            box->GetInsets(&top, &left, &right, &bottom);
            int32_t y = top;
            for (LayoutBox* c = box->GetFirstChildBox(); c; c = c->GetNextBox()) {
                if (!IsInFlow(c))
                    continue;
                c->SetY(y);
                y += c->GetHeight();
            }
            from->FitToContent(true, true);
        }
    }
    // Each earlier box closes on its own page.
    for (PageListEntry* e = FirstEntry(pageList); e; e = NextEntry(e)) {
        if (e->box == box)
            continue;
        info.SetPage(e->page);
        if (!e->box->IsClosed())
            e->box->Close();
        const int32_t room = info.pageBottom - e->box->GetAbsY();
        e->box->ClipToSize(std::max<int32_t>(room, 0), e->box->GetWidth());
    }
    info.SetPage(current);
    ClearPageList();
}

// ---------------------------------------------------------------------------------------
// Header and footer

void HTMLayoutElm::LayOutPageHeader(HTMLayoutInfo& info, LayoutBox* content)
{
    if (!info.pageHeader || !content || !info.device)
        return;
    const FontAttributesInterface* font = info.device->GetFontAttributes();
    const int s = std::abs(font ? font->GetPixelSize() : info.device->GetFontMetrics().height());
    const int lineHeight = static_cast<int>(1.2 * s);
    const auto* page = static_cast<const PageBox*>(content->GetParentBox());
    const int32_t contentHeight =
        page && page->GetType() == LayoutBox::KindPage ? page->GetContentHeight() : content->GetHeight();
    BoxGeometry geometry;
    geometry.width = content->GetWidth();
    geometry.height = lineHeight;
    auto* header = new LineBox(nullptr, &geometry);
    if (LayoutBox* firstBox = content->GetFirstChildBox())
        header->InsertBefore(firstBox);
    else
        header->Into(content);
    header->SetX(0);
    header->SetY(0);
    auto* footer = new LineBox(nullptr, &geometry);
    footer->Into(content);
    footer->SetX(0);
    footer->SetY(contentHeight - lineHeight);

    AddHeaderText(info, header, info.pageTitle ? info.pageTitle : "", false);
    char pageText[64];
    const QByteArray word = QCoreApplication::translate("doc", "Page").toLatin1();
    std::snprintf(pageText, sizeof pageText, "%s%d", word.constData(), info.pageIndex);
    AddHeaderText(info, header, pageText, true);
    AddHeaderText(info, footer, info.pageUrl ? info.pageUrl : "", false);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    int year = local.tm_year;
    if (year > 99)
        year -= 100;
    char date[64];
    std::snprintf(date, sizeof date, "%02d:%02d:%02d %02d/%02d/%02d", local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_mday, local.tm_mon + 1, year % 100);
    AddHeaderText(info, footer, date, true);
}

void HTMLayoutElm::AddHeaderText(HTMLayoutInfo& info, LayoutBox* line, const char* text, bool right)
{
    if (!line || !text || !info.device)
        return;
    const int length = static_cast<int>(std::strlen(text));
    MemoryManager* manager = MemoryManager::Instance();
    const char* copy = manager ? manager->StrNDup(text, static_cast<size_t>(length)) : nullptr;
    if (!copy || length == 0)
        return;
    const FontAttributesInterface* font = info.device->GetFontAttributes();
    const int s = std::abs(font ? font->GetPixelSize() : info.device->GetFontMetrics().height());
    BoxGeometry geometry;
    geometry.width = info.device->GetTextWidth(copy, length);
    geometry.height = s;
    auto* made = new OwnTextBox(line, copy, 0, length, false, &geometry, nullptr);
    const int32_t gap = line->GetHeight() - s;
    made->SetY(gap / 2 + (gap % 2 != 0 ? 1 : 0));
    if (right)
        made->SetX(std::max(0, line->GetWidth() - made->GetWidth()));
    line->SetFlag(LayoutBox::FlagClosed, true);
}
