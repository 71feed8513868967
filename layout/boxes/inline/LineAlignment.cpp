// layout/boxes/inline/LineAlignment.cpp
// Vertical alignment of the boxes of a line: baselines, vertical-align keywords, the line's height and its top and bottom boxes.
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>

namespace {

constexpr int kNone = 0;
constexpr int kBaseline = 80;
constexpr int kSub = 81;
constexpr int kSuper = 82;
constexpr int kTextTop = 83;
constexpr int kMiddle = 84;
constexpr int kTextBottom = 85;
constexpr int kTop = 68;
constexpr int kBottom = 69;
constexpr int kPositionAbsolute = 10;
constexpr int kPositionFixed = 3;

// The font metrics of a box's full record (0 without one).
struct Metrics {
    int descentPlusOne = 0;
    int third = 0;
    int lineHeight = 0;
    int halfLeading = 0;
    int fontAscent = 0;
};

Metrics MetricsOf(const LayoutBox* box)
{
    Metrics m;
    if (const LayoutProperties* p = box ? box->GetLayoutProperties() : nullptr) {
        m.descentPlusOne = p->fontDescentPlusOne;
        m.third = p->fontThirdMetric;
        m.lineHeight = p->lineHeight;
        m.halfLeading = p->halfLeading;
        m.fontAscent = p->fontAscent;
    }
    return m;
}

bool IsTopOrBottom(int keyword)
{
    return keyword == kTop || keyword == kBottom;
}

// Boxes whose own height is their extent in the line.
bool IsAtomicKind(int type)
{
    switch (type) {
    case LayoutBox::KindImage:
    case LayoutBox::KindAltText:
    case LayoutBox::KindEmbed:
    case LayoutBox::KindBlock:
    case LayoutBox::KindFormControl:
    case LayoutBox::KindFrame:
    case LayoutBox::KindListMarker:
        return true;
    default:
        return false;
    }
}

// A box without text of its own (an image, a control) has its baseline at its bottom. An
// inline wrapper keeps the baseline of its font even while it holds no text yet: a line
// aligned during a stopped run must not move it for good.
void TakeHeightAsAscent(LayoutBox* c)
{
    const int type = c->GetType();
    if (type != LayoutBox::KindFormControl && type != LayoutBox::KindListMarker && type != LayoutBox::KindWrapper &&
        !c->GetFirstTextBox())
        c->SetDescentAscent(c->GetDescent(), c->GetHeight());
}

// The y of a child from the baseline (at 0) by its vertical-align keyword, with the metrics
// of the box it is aligned in (`parent`); all divisions truncate.
int32_t AlignedY(const LayoutBox* c, const Metrics& parent, int keyword, int offset)
{
    const Metrics own = MetricsOf(c);
    const int a = c->GetAscent();
    const int32_t h = c->GetHeight();
    const bool text = c->GetType() == LayoutBox::KindText;
    switch (keyword) {
    case kNone:
        return -offset - a + (text ? own.third : 0);
    case kBaseline:
        return -a + (text ? own.third : 0);
    case kSub:
        return -(h / 2);
    case kSuper:
        return parent.third - parent.fontAscent - own.halfLeading - h / 3;
    case kTextTop:
        return parent.third - parent.fontAscent - own.halfLeading;
    case kMiddle:
        return -(h / 2) - parent.fontAscent / 3;
    case kTextBottom:
        return parent.descentPlusOne - own.halfLeading - own.lineHeight;
    default:
        return 0;
    }
}

// The distance from the line's top to the box's parent's top.
int32_t OffsetInLine(const LayoutBox* box, const LayoutBox* line)
{
    int32_t y = 0;
    for (const LayoutBox* b = box->GetParentBox(); b && b != line; b = b->GetParentBox())
        y += b->GetY();
    return y;
}

bool IsPositioned(const LayoutBox* box)
{
    const int position = box->GetPositionKeyword();
    return position == kPositionAbsolute || position == kPositionFixed;
}

// A line that grew reaches floats placed below it while it was lower: the first float after
// it that now overlaps it (one beside the line starts at its top) and the floats after that
// one move down together until it stands at the line's bottom; the box that holds floats
// grows with them.
void PushFloatsBelowLine(const LayoutBox* line)
{
    const int32_t top = line->GetY();
    const int32_t bottom = top + line->GetHeight();
    const int left = line->GetX();
    const int right = left + line->GetWidth();
    LayoutBox* first = nullptr;
    for (LayoutBox* s = line->GetNextBox(); s && !first; s = s->GetNextBox()) {
        if (s->IsOutOfFlow() && !IsPositioned(s) && s->GetY() > top && s->GetY() < bottom && s->GetX() < right &&
            s->GetX() + s->GetWidth() > left)
            first = s;
    }
    if (!first)
        return;
    const int32_t from = first->GetY();
    const int32_t delta = bottom - from;
    int32_t lowest = 0;
    for (LayoutBox* s = first; s; s = s->GetNextBox()) {
        if (!s->IsOutOfFlow() || IsPositioned(s) || s->GetY() < from)
            continue;
        s->SetY(s->GetY() + delta);
        lowest = std::max(lowest, s->GetAbsY() + s->GetHeight());
    }
    LayoutBox* holder = line->GetParentBox();
    while (holder && !holder->IsOutOfFlow() && holder->GetParentBox())
        holder = holder->GetParentBox();
    if (!holder || holder->HasFlag(LayoutBox::FlagFixedHeight))
        return;
    int insetTop = 0, insetLeft = 0, insetRight = 0, insetBottom = 0;
    holder->GetInsets(&insetTop, &insetLeft, &insetRight, &insetBottom);
    const int32_t inner = holder->GetAbsY() + holder->GetHeight() - insetBottom;
    if (inner < lowest)
        holder->SetHeight(holder->GetHeight() + lowest - inner);
}

}  // namespace

int LineBox::AlignLine(bool final)
{
    const Metrics parent = MetricsOf(GetParentBox());
    int32_t top = 0, bottom = 0, tallest = 0;
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        // A float in the line waits for its own placement: nothing is aligned yet.
        if (c->IsOutOfFlow())
            return 0;
        TakeHeightAsAscent(c);
        int offset = 0;
        const int keyword = c->GetVerticalAlign(&offset);
        const int32_t y = AlignedY(c, parent, keyword, offset);
        c->SetY(y);
        const int type = c->GetType();
        if (type == KindText) {
            const Metrics own = MetricsOf(c);
            const int32_t t = y - own.halfLeading;
            top = std::min(top, t);
            bottom = std::max(bottom, t + own.lineHeight);
            c->SetY(y - own.third);
        } else if (type == KindWrapper) {
            tallest =
                std::max<int32_t>(tallest, static_cast<WrapperBox*>(c)->AlignInLine(final, this, &top, &bottom, false));
        } else if (IsAtomicKind(type)) {
            if (IsTopOrBottom(keyword)) {
                tallest = std::max(tallest, c->GetHeight());
            } else {
                top = std::min(top, y);
                bottom = std::max(bottom, y + c->GetHeight());
            }
        }
    }
    if (bottom - top < tallest)
        bottom = top + tallest;
    int32_t height = bottom - top;
    const int baseline = static_cast<int>(-top);
    // On a text device the line takes whole rows; the rows it gains lie below its text.
    if (const int row = GetLineRowHeight(); row > 0 && height > 0)
        height = static_cast<int32_t>((int64_t {height} + row - 1) / row * row);
    if (height > 0) {
        SetHeight(height);
        PushFloatsBelowLine(this);
    }
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (top < 0)
            c->SetY(c->GetY() - top);
        c->AlignTopBottom(final, this);
        if (final)
            c->Finish();
    }
    SetBaseline(baseline);
    return baseline;
}

int WrapperBox::AlignInLine(bool final, LayoutBox* line, int32_t* top, int32_t* bottom, bool topOrBottom)
{
    const Metrics own = MetricsOf(this);
    const int base = GetAscent();
    int offset = 0;
    topOrBottom = topOrBottom || IsTopOrBottom(GetVerticalAlign(&offset));
    int32_t result = topOrBottom ? own.lineHeight : 0;
    // The wrapper's top in the line's coordinates.
    const int32_t wy = OffsetInLine(this, line) + GetY();
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (c->IsOutOfFlow())
            return 0;
        TakeHeightAsAscent(c);
        const int keyword = c->GetVerticalAlign(&offset);
        int32_t y = base + AlignedY(c, own, keyword, offset);
        if (keyword == kNone || keyword == kBaseline) {
            if (const LayoutProperties* p = c->GetLayoutProperties())
                y -= p->marginTop;
        }
        c->SetY(y);
        const int type = c->GetType();
        const int32_t h = c->GetHeight();
        if (type == KindImage || type == KindEmbed || type == KindFormControl || type == KindFrame) {
            if (topOrBottom) {
                result = std::max(result, h);
            } else if (c->GetHtmlElement() && c->GetHtmlElement() == GetHtmlElement()) {
                // The wrapper's own replaced content spans the wrapper.
                *top = std::min(*top, wy);
                *bottom = std::max(*bottom, wy + GetHeight());
            } else {
                *top = std::min(*top, wy + y);
                *bottom = std::max(*bottom, wy + y + h);
            }
        } else if (type == KindWrapper) {
            result = std::max(result, static_cast<WrapperBox*>(c)->AlignInLine(final, line, top, bottom, topOrBottom));
        } else {
            const Metrics m = MetricsOf(c);
            if (topOrBottom) {
                result = std::max<int32_t>(result, m.lineHeight);
            } else {
                const int32_t t = wy + y - m.halfLeading;
                *top = std::min(*top, t);
                *bottom = std::max(*bottom, t + m.lineHeight);
            }
            c->SetY(y - m.third);
        }
    }
    return static_cast<int>(result);
}

void LayoutBox::AlignTopBottom(bool final, LayoutBox* line)
{
    int offset = 0;
    const int keyword = GetVerticalAlign(&offset);
    if (line && IsTopOrBottom(keyword)) {
        const Metrics own = MetricsOf(this);
        const bool text = GetType() == KindText;
        const int32_t lineTop = -OffsetInLine(this, line);
        const int32_t lineBottom = lineTop + line->GetHeight();
        // Text stands with its leading inside the line; other boxes with their own edges.
        if (keyword == kTop)
            SetY(lineTop + (text ? own.halfLeading : 0));
        else
            SetY(lineBottom - (text ? own.lineHeight - own.halfLeading : GetHeight()));
    }
    // Inline content goes on down; blocks in the line have aligned their own lines.
    const bool inlineContent = GetType() != KindBlock && GetType() != KindLine;
    for (LayoutBox* c = inlineContent ? GetFirstChildBox() : nullptr; c; c = c->GetNextBox()) {
        if (c->IsOutOfFlow())
            break;
        c->AlignTopBottom(final, line);
        if (final)
            c->Finish();
    }
    if (final)
        Finish();
}
