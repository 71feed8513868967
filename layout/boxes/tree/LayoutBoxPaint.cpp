// layout/boxes/tree/LayoutBoxPaint.cpp
// Painting a box subtree in two passes with an explicit stack: backgrounds and borders, text styles, content and decorations.
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/block/RuleBox.h"
#include "layout/boxes/inline/AltTextBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/ListMarkerBox.h"
#include "layout/boxes/inline/ListMarkerText.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/inline/TextTransform.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/replaced/FormControlDrawing.h"
#include "layout/boxes/replaced/FrameBox.h"
#include "layout/boxes/replaced/LayoutFrame.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/PaintArgs.h"
#include "layout/devices/OutputDevice.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/ImageRep.h"
#include "layout/images/UrlImageCache.h"
#include "layout/properties/LayoutProperties.h"
#include "url/registry/Url.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRepeat = 140;
constexpr int kRepeatX = 141;
constexpr int kRepeatY = 142;
constexpr int kSolid = 151;
constexpr int kBorderStyleBase = 144;
constexpr int kUnsetFont = 0xFFFF;
constexpr int kUnsetSpacing = 32767;
constexpr int32_t kColourFlagBit = 1 << 30;

// What entering a box changed on the device, to be put back when the box is left.
struct PaintItem {
    LayoutBox* box = nullptr;
    LayoutBox* next = nullptr;  // the next child to visit
    int x = 0;                  // the box's document position
    int32_t y = 0;
    bool visited = false;
    bool entered = false;
    bool inLink = false;
    int decoration = 0;
    bool fontNumberSet = false;
    int savedFontNumber = 0;
    bool sizeSet = false;
    int savedSize = 0;
    bool weightSet = false;
    int savedWeight = 0;
    bool italicSet = false;
    bool savedItalic = false;
    bool letterSet = false;
    int savedLetter = 0;
    bool wordSet = false;
    float savedWord = 0;
    bool colourSet = false;
    int32_t savedColour = 0;
    int32_t background = -1;
    int32_t savedBackground = -1;
};

// What the device's view tells about links: a visited link shows as visited on a screen
// outside print preview, and the element under the mouse shows its hover style.
LinkStateView GetLinkStateView(const OutputDevice* device)
{
    LinkStateView view;
    view.screen = !device->IsPageDevice() && !device->IsPrintPreview();
    view.hover = device->GetHoverElement();
    return view;
}

// The text style the box asks for itself, over what its ancestors left on the device; a
// reduced font without a size of its own takes 80 percent of the device's. A link is italic
// when the presentation style of links asks for it.
const HtmlElement* GetOwnTextStyle(const LayoutBox* box, OutputDevice* device, BoxTextStyle* style)
{
    const LinkStateView view = GetLinkStateView(device);
    const HtmlElement* link = box->GetTextStyle(box, style, &view);
    if (box->HasFlag(LayoutBox::FlagReducedFont) && style->pixelSize < 0)
        style->pixelSize = static_cast<int>(device->GetFontAttributes()->GetPixelSize() * 0.8);
    if (link) {
        const StyleManager* manager = StyleManager::Instance();
        const Style* linkStyle = manager ? manager->GetStyle(HE_A) : nullptr;
        if (linkStyle && linkStyle->GetItalic())
            style->italic = 1;
    }
    return link;
}

// Puts the box's text style on the device, remembering what it replaced.
void Enter(PaintItem& item, OutputDevice* device)
{
    BoxTextStyle style;
    item.inLink = GetOwnTextStyle(item.box, device, &style) != nullptr;
    item.entered = true;
    item.decoration = style.decoration;
    FontAttributes* font = device->GetFontAttributes();
    if (style.pixelSize >= 0 && style.pixelSize != font->GetPixelSize()) {
        item.sizeSet = true;
        item.savedSize = font->GetPixelSize();
        device->SetFontSize(style.pixelSize);
    }
    if (style.fontNumber != kUnsetFont && style.fontNumber != device->GetFontNumber()) {
        item.fontNumberSet = true;
        item.savedFontNumber = device->GetFontNumber();
        device->SetFontNumber(style.fontNumber);
    }
    if (style.weightClass != 0 && style.weightClass * 100 != font->GetWeight()) {
        item.weightSet = true;
        item.savedWeight = font->GetWeight() / 100;
        device->SetFontWeight(style.weightClass);
    }
    if ((style.italic == 1 && !device->IsItalic()) || (style.italic == 2 && device->IsItalic())) {
        item.italicSet = true;
        item.savedItalic = device->IsItalic();
        if (style.italic == 1)
            device->SetItalic();
        else
            device->SetNotItalic();
    }
    if (style.letterSpacing != kUnsetSpacing) {
        item.letterSet = true;
        item.savedLetter = device->GetLetterSpacing();
        device->SetLetterSpacing(style.letterSpacing);
    }
    if (style.wordSpacing != FLT_MAX) {
        item.wordSet = true;
        item.savedWord = device->GetWordSpacing();
        device->SetWordSpacing(style.wordSpacing);
    }
    if (style.colour != -1 && style.colour != device->GetColor()) {
        item.colourSet = true;
        item.savedColour = device->GetColor();
        device->SetColorValue(style.colour);
    }
}

void RestoreTextStyle(const PaintItem& item, OutputDevice* device)
{
    if (item.fontNumberSet)
        device->SetFontNumber(item.savedFontNumber);
    if (item.sizeSet)
        device->SetFontSize(item.savedSize);
    if (item.weightSet)
        device->SetFontWeight(item.savedWeight);
    if (item.italicSet) {
        if (item.savedItalic)
            device->SetItalic();
        else
            device->SetNotItalic();
    }
    if (item.colourSet)
        device->SetColorValue(item.savedColour);
    if (item.letterSet)
        device->SetLetterSpacing(item.savedLetter);
    if (item.wordSet)
        device->SetWordSpacing(item.savedWord);
}

void RestoreBackground(const PaintItem& item, const PaintArgs& args)
{
    if (item.background == -1)
        return;
    if (item.background != item.savedBackground || args.restoreBackground)
        args.device->SetBgColor(item.savedBackground);
}

// The colour of a line's decoration: from the nearest ancestor with a colour, starting at the
// line's block or, when that block carries the decoration flag, above the run of flagged blocks.
int32_t LineDecorationColour(const LayoutBox* line)
{
    const LayoutBox* b = line->GetParentBox();
    if (b && b->GetDecorationFlag()) {
        while (b && b->GetDecorationFlag())
            b = b->GetParentBox();
    }
    for (; b; b = b->GetParentBox()) {
        const BoxStyle* style = b->GetStyle();
        if (style && style->colour != -1)
            return style->colour & ~kColourFlagBit;
    }
    return -1;
}

void DrawRule(LayoutBox* box, OutputDevice* device, int x, int y)
{
    // Every text box of the subtree draws a line as wide as itself, without recursion.
    LayoutBox* end = static_cast<LayoutBox*>(box->LastLeaf());
    for (LayoutBox* b = box; b; b = static_cast<LayoutBox*>(b->Next())) {
        if (b->GetType() == LayoutBox::KindText) {
            int bx = x;
            for (const LayoutBox* a = b; a && a != box; a = a->GetParentBox())
                bx += a->GetX();
            device->DrawBorderLine(bx, y, b->GetWidth(), 1, kSolid, -1, true, true);
        }
        if (b == end)
            break;
    }
}

// A wrapper's baseline: its ascent while it is laid out; once finished (the ascent went with
// its full property record) the baseline of its first text box.
int WrapperBaseline(const LayoutBox* box, OutputDevice* device)
{
    if (box->GetLayoutProperties())
        return box->GetAscent();
    const LayoutBox* end = static_cast<const LayoutBox*>(box->LastLeaf());
    for (const LayoutBox* b = box; b; b = static_cast<const LayoutBox*>(b->Next())) {
        if (b->GetType() == LayoutBox::KindText) {
            int32_t y = 0;
            for (const LayoutBox* a = b; a && a != box; a = a->GetParentBox())
                y += a->GetY();
            return static_cast<int>(y + b->GetHeight() - device->GetFontDescent());
        }
        if (b == end)
            break;
    }
    return box->GetAscent();
}

void PaintDecoration(const PaintItem& item, const PaintArgs& args)
{
    LayoutBox* box = item.box;
    const int type = box->GetType();
    if (type != LayoutBox::KindLine && type != LayoutBox::KindText && type != LayoutBox::KindWrapper)
        return;
    // The box's own decoration, with that of its link's state.
    const int bits = (box->GetTextDecoration() | item.decoration) & 7;
    if (!bits)
        return;
    OutputDevice* device = args.device;
    int baseline = 0;
    if (type == LayoutBox::KindText)
        baseline = box->GetHeight() - device->GetFontDescent();
    else if (type == LayoutBox::KindLine)
        baseline = static_cast<LineBox*>(box)->GetBaseline();
    else
        baseline = WrapperBaseline(box, device);
    const int32_t previous = device->GetColor();
    if (type == LayoutBox::KindLine) {
        const int32_t colour = LineDecorationColour(box);
        if (colour != -1 && colour != previous)
            device->SetColorValue(colour);
    }
    const int y0 = static_cast<int>(item.y - args.viewY) + baseline;
    const int x = item.x - args.viewX;
    const int ascent = device->GetFontAscent();
    if (bits & LayoutBox::DecorationOverline)
        DrawRule(box, device, x, y0 - ascent);
    if (bits & LayoutBox::DecorationLineThrough)
        DrawRule(box, device, x, y0 - (ascent - device->GetFontExtraSpace()) / 3);
    if (bits & LayoutBox::DecorationUnderline)
        DrawRule(box, device, x, y0 + std::abs(device->GetFontAttributes()->GetPixelSize()) / 10);
    if (device->GetColor() != previous)
        device->SetColorValue(previous);
}

void PaintBorders(OutputDevice* device, int x, int y, int w, int h, const BoxBorder& border)
{
    auto side = [&](BoxBorder::Side s) { return border.sides[s]; };
    const auto top = side(BoxBorder::Top), left = side(BoxBorder::Left), right = side(BoxBorder::Right),
               bottom = side(BoxBorder::Bottom);
    const int32_t colour = device->GetColor();
    if (top.Width())
        device->DrawBorderLine(x, y, w, top.Width(), top.Style() + kBorderStyleBase, top.colour, true, true);
    if (left.Width())
        device->DrawBorderLine(x, y, h, left.Width(), left.Style() + kBorderStyleBase, left.colour, false, true);
    if (right.Width() && w >= 2)
        device->DrawBorderLine(x + w - 1, y, h, right.Width(), right.Style() + kBorderStyleBase, right.colour, false,
                               false);
    if (bottom.Width() && h >= 2)
        device->DrawBorderLine(x, y + h - 1, w, bottom.Width(), bottom.Style() + kBorderStyleBase, bottom.colour, true,
                               false);
    // The border line leaves its colour on the painter's pen: text drawn later keeps the box's.
    device->SetColorValue(colour);
}

void FillClipped(OutputDevice* device, int left, int32_t top, int right, int32_t bottom, const PaintArgs& args)
{
    // Inclusive corners, clipped to the clip rectangle plus one pixel.
    const int l = std::max<int>(left, args.clipX);
    const int64_t t = std::max<int64_t>(top, args.clipY);
    const int r = std::min<int64_t>(int64_t {right}, int64_t {args.clipX} + args.clipWidth);
    const int64_t b = std::min<int64_t>(int64_t {bottom}, int64_t {args.clipY} + args.clipHeight);
    if (l > r || t > b)
        return;
    device->ClearRect(l, static_cast<int>(t), r, static_cast<int>(b));
}

// Backgrounds show on the screen; on paper and in its preview only with "Print Background".
bool IsScreen(const OutputDevice* device)
{
    return !device->IsPageDevice() && !device->IsPrintPreview();
}

void PaintBackgroundAndBorders(PaintItem& item, const PaintArgs& args)
{
    LayoutBox* box = item.box;
    int stateDecoration = 0;
    const BoxStyle* style = box->GetLinkStateStyle(GetLinkStateView(args.device), &stateDecoration);
    if (!style || !style->main)
        return;
    OutputDevice* device = args.device;
    int x = item.x - args.viewX;
    int32_t y = item.y - args.viewY;
    int w = box->GetWidth();
    int32_t h = box->GetHeight();
    if (const LayoutProperties* p = box->GetLayoutProperties()) {
        // During layout the margins are still inside the box.
        x += p->marginLeft;
        y += p->marginTop;
        w -= p->marginLeft + p->marginRight;
        h -= p->marginTop + p->marginBottom;
    }
    const BoxBackground* background = style->Background();
    if (background && background->colour != -1) {
        item.background = background->colour;
        item.savedBackground = device->GetBgColor();
        device->SetBgColor(background->colour);
    }
    if (args.pass == 1 && background && (IsScreen(device) || args.printBackground)) {
        bool drawn = false;
        const int index = background->image;
        Image* image = index > 0 && args.images ? args.images->ImageAt(index) : nullptr;
        if (image && !image->IsEmpty() && !image->Rep()->IsDecoded())
            args.images->SetBoxShown(box, item.x, item.y);
        if (image && image->Rep()->IsDecoded() && image->Rep()->GetWidth() > 0 && image->Rep()->GetHeight() > 0) {
            const bool fixed = background->IsFixed();
            int tileX = 0, left = 0, right = 0;
            int32_t tileY = 0, top = 0, bottom = 0;
            if (LayoutBox::GetBackgroundTile(image->Rep()->GetWidth(), image->Rep()->GetHeight(), *background, box,
                                             args.viewX, args.viewY, fixed ? 0 : args.viewX, fixed ? 0 : args.viewY,
                                             args.clipX, args.clipY, args.clipWidth, args.clipHeight, &tileX, &tileY,
                                             &left, &top, &right, &bottom)) {
                // A colour fills the whole box, not only the part the tiles cover.
                if (background->colour != -1 && w > 0 && h > 0)
                    FillClipped(device, x, y, x + w - 1, y + h - 1, args);
                else if (background->Repeat() != kRepeat || !box->GetParentBox())
                    FillClipped(device, left, top, right - 1, bottom - 1, args);
                args.images->SetBoxShown(box, item.x, item.y);
                device->DrawImage(tileX, tileY, image->Rep()->GetWidth(), image->Rep()->GetHeight(), *image, true, left,
                                  top, right - left, bottom - top);
                drawn = true;
            }
        }
        if (!drawn && background->colour != -1 && w > 0 && h > 0)
            FillClipped(device, x, y, x + w - 1, y + h - 1, args);
    }
    const BoxBorder* border = style->Border();
    if (border && w > 0 && h > 0) {
        const bool outOfFlow = box->IsOutOfFlow();
        // Boxes in the flow get their borders with the backgrounds, out-of-flow boxes with
        // their content.
        if ((args.pass == 1 && !outOfFlow) || (args.pass == 0 && outOfFlow)) {
            // A text device shows a rule as a run of dashes across its width.
            const HtmlElement* element = box->GetHtmlElement();
            if (device->IsTextDevice() && element && element->Type() == HE_HR)
                device->DrawHorizontalRule(x, y, w, h, false);
            else
                PaintBorders(device, x, y, w, h, *border);
        }
    }
}

// Leaves the top item: its decoration, then the device state it changed.
void Leave(std::vector<PaintItem>& stack, const PaintArgs& args)
{
    PaintItem& item = stack.back();
    if (args.pass == 0 && item.entered) {
        if (item.visited)
            PaintDecoration(item, args);
        RestoreBackground(item, args);
        RestoreTextStyle(item, args.device);
    } else {
        RestoreBackground(item, args);
    }
    LayoutBox* box = item.box;
    stack.pop_back();
    if (!stack.empty())
        stack.back().next = box->GetNextBox();
}

bool MeetsClip(const LayoutBox* box, int parentX, int32_t parentY, const PaintArgs& args)
{
    // The clip rectangle in the parent's coordinates.
    const int64_t x0 = int64_t {args.clipX} + args.viewX - parentX;
    const int64_t y0 = int64_t {args.clipY} + args.viewY - parentY;
    const int64_t x1 = x0 + args.clipWidth;
    const int64_t y1 = y0 + args.clipHeight;
    return box->Intersects(static_cast<int>(std::clamp<int64_t>(x0, INT32_MIN, INT32_MAX)),
                           static_cast<int32_t>(std::clamp<int64_t>(y0, INT32_MIN, INT32_MAX)),
                           static_cast<int>(std::clamp<int64_t>(x1, INT32_MIN, INT32_MAX)),
                           static_cast<int32_t>(std::clamp<int64_t>(y1, INT32_MIN, INT32_MAX)));
}

// The entry of a stacked container in the resume record: a child found for it at a clip top
// no lower than this one becomes *child. Answers the entry to update (a new one when there
// was none).
PaintResume::Entry* StartFromResume(PaintResume& resume, const LayoutBox* box, int32_t boxY, int64_t clipTop,
                                    LayoutBox** child)
{
    for (PaintResume::Entry& e : resume.entries) {
        if (e.container != box)
            continue;
        if (e.containerY == boxY && e.child && e.clipTop <= clipTop && e.child->GetParentBox() == box)
            *child = e.child;
        else
            e.containerY = boxY, e.child = nullptr;
        return &e;
    }
    PaintResume::Entry& e = resume.entries[resume.nextEntry];
    resume.nextEntry = (resume.nextEntry + 1) % PaintResume::kEntries;
    e = PaintResume::Entry();
    e.container = box;
    e.containerY = boxY;
    return &e;
}

bool Walk(LayoutBox* start, const PaintArgs& args)
{
    bool result = args.selectionStart == nullptr;
    int parentX = args.offsetX;
    int32_t parentY = args.offsetY;
    if (start->IsFixed() && (args.viewX || args.viewY)) {
        parentX += args.viewX;
        parentY += args.viewY;
    }
    if (!MeetsClip(start, parentX, parentY, args))
        return result;

    std::vector<PaintItem> stack;
    stack.reserve(32);
    auto push = [&](LayoutBox* box, int x, int32_t y) {
        PaintItem item;
        item.box = box;
        item.next = box->GetFirstChildBox();
        item.x = x;
        item.y = y;
        stack.push_back(item);
        if (args.pass == 0)
            Enter(stack.back(), args.device);
        box->SetFlag(LayoutBox::FlagPainted, true);
    };
    push(start, parentX + start->GetX(), parentY + start->GetY());

    while (!stack.empty()) {
        if (result && args.selectionOnly) {
            while (!stack.empty())
                Leave(stack, args);
            return result;
        }
        PaintItem& top = stack.back();
        LayoutBox* box = top.box;
        if (!box->IsVisible()) {
            Leave(stack, args);
            continue;
        }
        if (!top.visited) {
            if (box != start && box->IsOutOfFlow()) {
                if (args.pass == 1) {
                    Leave(stack, args);
                    continue;
                }
                // Painted whole here: its own backgrounds first.
                PaintArgs background = args;
                background.pass = 1;
                background.offsetX = top.x - box->GetX();
                background.offsetY = top.y - box->GetY();
                if (box->IsFixed() && (args.viewX || args.viewY)) {
                    background.offsetX -= args.viewX;
                    background.offsetY -= args.viewY;
                }
                Walk(box, background);
            }
            top.visited = true;
            box->SetFlag(LayoutBox::FlagPainted, true);
            PaintBackgroundAndBorders(top, args);
        }
        if (!box->IsContainer()) {
            if (args.pass == 0 && box->IsInlineBox())
                result = box->PaintContent(args, top.x, top.y, top.inLink);
            Leave(stack, args);
            continue;
        }
        LayoutBox* child = top.next;
        const bool stacked = box->ChildrenStackDown();
        const int64_t clipTop = int64_t {args.clipY} + args.viewY;
        PaintResume::Entry* resumed = nullptr;
        if (stacked && args.resume && child == box->GetFirstChildBox())
            resumed = StartFromResume(*args.resume, box, top.y, clipTop, &child);
        // Children that stack downwards: none after one that starts below the clip meets it.
        const int64_t clipBottom = clipTop + args.clipHeight - top.y;
        while (child &&
               !MeetsClip(child, top.x + (child->IsFixed() ? args.viewX : 0),
                          top.y + (child->IsFixed() ? args.viewY : 0), args)) {
            if (stacked && child->GetY() > clipBottom) {
                child = nullptr;
                break;
            }
            child = child->GetNextBox();
        }
        if (resumed && child) {
            resumed->child = child;
            resumed->clipTop = clipTop;
        }
        top.next = child;
        if (!child) {
            Leave(stack, args);
            continue;
        }
        int cx = top.x + child->GetX();
        int32_t cy = top.y + child->GetY();
        if (child->IsFixed()) {
            cx += args.viewX;
            cy += args.viewY;
        }
        push(child, cx, cy);
    }
    return result;
}

bool NoSelectionStart(const PaintArgs& args)
{
    return args.selectionStart == nullptr;
}

bool PaintMarker(ListMarkerBox* box, const PaintArgs& args, int x, int32_t y)
{
    OutputDevice* device = args.device;
    const int vx = x - args.viewX;
    const int vy = static_cast<int>(y - args.viewY);
    const int style = box->GetListStyle();
    if (style == ListStyle::kDisc || style == ListStyle::kCircle || style == ListStyle::kSquare) {
        const int s = box->GetSize();
        const int w = box->GetMarkerWidth();
        const int sx = vx + (w - s) / 2;
        const int sy = vy + (box->GetHeight() - s) / 2;
        if (style == ListStyle::kDisc)
            device->FillEllipse(sx, sy, s, s);
        else if (style == ListStyle::kCircle)
            device->DrawEllipse(sx, sy, s, s);
        else
            device->DrawRectangle(sx, sy, s, s);
    } else {
        const std::string text = GetListMarkerText(box->GetNumber(), style, ". ");
        if (!text.empty()) {
            const int tw = device->GetTextWidthRaw(text.data(), static_cast<int>(text.size()));
            const int lh = device->GetLineHeight();
            int top = vy + (box->GetHeight() - lh) / 2;
            // On a screen, in a line, the number stands on the line's baseline as the item's
            // text does: centring the device's line height in the box put it a few pixels off
            // the text whenever the font is taller than 1.2 times its size. A text device puts
            // it into the row the box is centred on.
            const LayoutBox* line = box->GetParentBox();
            if (!device->IsTextDevice() && line && line->GetType() == LayoutBox::KindLine &&
                static_cast<const LineBox*>(line)->GetBaseline() > 0)
                top = vy - box->GetY() + static_cast<const LineBox*>(line)->GetBaseline() - device->GetFontAscent();
            int left = vx + box->GetMarkerWidth() - tw;
            int length = static_cast<int>(text.size());
            // A grid puts nothing left of its first column, so a number wider than the list's
            // indent vanished whole: it starts in the first column instead and is cut where the
            // marker area ends, before the item's text.
            if (device->IsTextDevice() && left < 0) {
                const int cell = std::max(1, device->GetTextWidthRaw(" ", 1));
                length = std::min(length, std::max(0, vx + box->GetMarkerWidth()) / cell);
                left = 0;
            }
            device->DrawString(left, top, text.data(), length);
        }
    }
    return NoSelectionStart(args);
}

// Where a box stands against the selection's ends.
enum class SelectionPlace {
    Outside,
    Inside,
    Start,
    End
};

// The box is the selection's start or end, or lies strictly between them (in either order).
SelectionPlace PlaceInSelection(const LayoutBox* box, const PaintArgs& args)
{
    const LayoutBox* start = args.selectionStart;
    const LayoutBox* end = args.selectionEnd;
    if (box == start)
        return SelectionPlace::Start;
    if (box == end)
        return SelectionPlace::End;
    if ((start->Precedes(box) && box->Precedes(end)) || (end->Precedes(box) && box->Precedes(start)))
        return SelectionPlace::Inside;
    return SelectionPlace::Outside;
}

// A paged device measures the text again: a text that came out wider or narrower moves the
// boxes of its line (unless the line's width is fixed, or a preformatted run ends at a tab).
// `shown` is the text with its white space as drawn.
void FitTextToPage(TextBox* box, OutputDevice* device, int length, const char* shown, int shownLength, int* x)
{
    const LayoutBox* line = box->GetParentBox();
    while (line && line->GetType() != LayoutBox::KindLine)
        line = line->GetParentBox();
    if (!line || line->HasFlag(LayoutBox::FlagFixedWidth) || !box->GetParentBox())
        return;
    const bool collapse = box->HasFlag(LayoutBox::FlagCollapse);
    if (!collapse) {
        // The character after the run, when the text goes on that far.
        const char* all = box->GetText();
        if (all && !std::memchr(all, 0, static_cast<size_t>(length)) && all[length] == '\t')
            return;
    }
    const int width = device->GetTextWidthRaw(shown, shownLength);
    if (width == box->GetWidth())
        return;
    const int before = box->GetX();
    box->GetParentBox()->ChildWidthChanged(box, width);
    *x += box->GetX() - before;
}

bool PaintTextContent(TextBox* box, const PaintArgs& args, int x, int32_t y)
{
    OutputDevice* device = args.device;
    bool result = NoSelectionStart(args);
    const char* text = box->GetText();
    const int length = box->GetTextLength();
    if (!text || length < 1)
        return result;
    const bool selection = args.selectionStart && args.selectionEnd;
    const SelectionPlace place = selection ? PlaceInSelection(box, args) : SelectionPlace::Outside;

    // Painting only the selection (onto another device): the offsets count characters.
    int from = 0;
    int to = length;
    if (args.selectionOnly && selection) {
        const int startOffset = std::clamp(args.selectionStartOffset, 0, length);
        const int endOffset = std::clamp(args.selectionEndOffset, 0, length);
        const bool startHere = args.selectionStart == box;
        const bool endHere = args.selectionEnd == box;
        if (startHere && endHere) {
            from = std::min(startOffset, endOffset);
            to = std::max(startOffset, endOffset);
            result = true;
        } else if (startHere) {
            if (box->Precedes(args.selectionEnd)) {
                from = startOffset;
            } else {
                to = startOffset;
                result = true;
            }
        } else if (endHere) {
            if (args.selectionStart->Precedes(box)) {
                to = endOffset;
                result = true;
            } else {
                from = endOffset;
            }
        } else if (place != SelectionPlace::Inside) {
            return result;
        }
    } else if (args.selectionOnly) {
        return result;
    }

    // The same Latin-1 case mapping the layout measured with.
    if (const int transform = box->GetTextTransform())
        text = TransformText(text, length, transform, box->StartsWord());
    const bool convert = box->HasWhiteSpaceFlag();
    const bool collapse = box->HasFlag(LayoutBox::FlagCollapse);
    // The white space of the whole text as it is drawn, converted once for the page's measure
    // and the drawing (the scratch buffer holds it until the next conversion).
    int shownLength = length;
    const char* shown = convert || collapse ? NormalizeWhitespace(text, &shownLength, collapse) : text;
    if (device->IsPageDevice() || device->IsPrintPreview())
        FitTextToPage(box, device, length, shown, shownLength, &x);

    const int vx = x - args.viewX;
    const int vy = static_cast<int>(y - args.viewY);
    if (from == 0 && to == length) {
        device->DrawString(vx, vy, shown, shownLength);
    } else if (to > from) {
        const int shift = from > 0 ? device->GetTextWidth(text, from, convert, collapse) : 0;
        device->DrawNormalizedString(vx + shift, vy, text + from, to - from, convert, collapse);
    }

    // The selected part of the box is inverted; here the offsets are x offsets in the box.
    if (args.selectionOnly || args.hideSelection || !selection || place == SelectionPlace::Outside)
        return result;
    const int width = box->GetWidth();
    const int startX = std::clamp(args.selectionStartOffset, 0, width);
    const int endX = std::clamp(args.selectionEndOffset, 0, width);
    int left = 0;
    int right = width;
    if (args.selectionStart == box && args.selectionEnd == box) {
        left = std::min(startX, endX);
        right = std::max(startX, endX);
    } else if (place == SelectionPlace::Start) {
        if (box->Precedes(args.selectionEnd)) {
            left = startX;
        } else {
            right = startX;
            result = true;
        }
    } else if (place == SelectionPlace::End) {
        if (args.selectionStart->Precedes(box)) {
            right = endX;
            result = true;
        } else {
            left = endX;
        }
    }
    if (right > left)
        device->InvertRect(vx + left, vy, right - left, box->GetHeight());
    return result;
}

bool PaintRule(RuleBox* box, const PaintArgs& args, int x, int32_t y)
{
    int top = 0, bottom = 0;
    if (const LayoutProperties* p = box->GetLayoutProperties()) {
        top = p->marginTop;
        bottom = p->marginBottom;
    }
    const int vx = x - args.viewX;
    const int vy = static_cast<int>(y - args.viewY) + top;
    if (box->IsThin())
        args.device->DrawHorizontalLine(vx, vy, box->GetWidth());
    else
        args.device->DrawHorizontalRule(vx, vy, box->GetWidth(), box->GetHeight() - top - bottom, box->IsShaded());
    return NoSelectionStart(args);
}

bool PaintAltText(AltTextBox* box, const PaintArgs& args, int x, int32_t y)
{
    const int vx = x - args.viewX;
    const int vy = static_cast<int>(y - args.viewY);
    if (box->GetImageFlag()) {
        args.device->DrawRectangle(vx, vy, box->GetWidth(), box->GetHeight());
        args.device->DrawTextInBox(vx + 1, vy + 1, box->GetWidth() - 2, box->GetHeight() - 2, box->GetAltText(),
                                   box->GetAltTextLength());
    } else {
        args.device->DrawTextInBox(vx, vy, box->GetWidth(), box->GetHeight(), box->GetAltText(),
                                   box->GetAltTextLength());
    }
    return NoSelectionStart(args);
}

bool PaintImage(LayoutBox* box, const PaintArgs& args, int x, int32_t y, bool inLink)
{
    OutputDevice* device = args.device;
    const int vx = x - args.viewX;
    const int vy = static_cast<int>(y - args.viewY);
    const int border = box->GetImageFlag() & 0xFF;
    const int w = box->GetWidth();
    const int h = box->GetHeight();
    Image* image = args.images ? args.images->ImageAt(box->GetImage()) : nullptr;
    // An image that had no data when the box was made is asked for again from the cache.
    if (image && image->IsEmpty() && box->GetHtmlElement()) {
        const Url* url = box->GetHtmlElement()->GetImageURL();
        UrlImageCache* cache = UrlImageCache::Current();
        if (url && !url->IsEmpty() && cache) {
            const Image found = cache->GetImage(*url);
            if (!found.IsEmpty())
                args.images->SetImageAt(box->GetImage(), found);
        }
    }
    const bool hasData = image && !image->IsEmpty() && image->Rep()->HasSize();
    if (border > 0) {
        device->Draw3DFrame(vx, vy, w, h, border, true);
        if (inLink)
            device->DrawRectangle(vx, vy, w, h);
    }
    if (hasData) {
        args.images->SetBoxShown(box, x + (border ? 1 : 0), y + (border ? 1 : 0));
        device->DrawImage(vx + border, vy + border, w - 2 * border, h - 2 * border, *image, false, args.clipX,
                          args.clipY, args.clipWidth, args.clipHeight);
    } else if (const HtmlElement* element = box->GetHtmlElement()) {
        if (const char* alt = element->GetAlt()) {
            const int length = static_cast<int>(std::char_traits<char>::length(alt));
            device->DrawTextInBox(vx + border + 1, vy + border + 1, w - 2 * border - 2, h - 2 * border - 2, alt,
                                  length);
        }
    }
    return NoSelectionStart(args);
}

}  // namespace

bool LayoutBox::Paint(const PaintArgs& args)
{
    if (!args.device)
        return args.selectionStart == nullptr;
    if (args.pass == 0) {
        PaintArgs background = args;
        background.pass = 1;
        Walk(this, background);
        args.device->ResetFont();
    }
    return Walk(this, args);
}

bool LayoutBox::PaintContent(const PaintArgs& args, int x, int32_t y, bool inLink)
{
    switch (GetType()) {
    case KindText:
        return PaintTextContent(static_cast<TextBox*>(this), args, x, y);
    case KindListMarker:
        return PaintMarker(static_cast<ListMarkerBox*>(this), args, x, y);
    case KindRule:
        return PaintRule(static_cast<RuleBox*>(this), args, x, y);
    case KindAltText:
        return PaintAltText(static_cast<AltTextBox*>(this), args, x, y);
    case KindImage:
        return PaintImage(this, args, x, y, inLink);
    case KindFormControl:
        // The widget paints itself: it only moves to where its box is. Paged layouts get no
        // widgets; their controls are drawn.
        if (FormObject* widget = static_cast<FormControlBox*>(this)->GetFormObjectPointer()) {
            const int lowered = HasFlag(FormControlBox::FlagLowered) ? 2 : 0;
            widget->SetPosition(x - args.viewX, static_cast<int>(y - args.viewY) + lowered);
        } else if (args.drawControls || args.device->IsPageDevice() || args.device->IsTextDevice()) {
            const int spacing = std::max(0, args.device->GetFormControlSpacing());
            FormControlDrawing::Draw(args.device, GetHtmlElement(), x - args.viewX, static_cast<int>(y - args.viewY),
                                     GetWidth() - spacing, GetHeight());
        }
        return NoSelectionStart(args);
    case KindFrame:
        // A frame with a view of its own paints itself; one printed with the page (print and
        // print preview) paints its page into the box here.
        if (LayoutFrame* frame = static_cast<FrameBox*>(this)->GetFrame())
            frame->PaintInBox(args.device, x - args.viewX, y - args.viewY, GetWidth(), GetHeight());
        return NoSelectionStart(args);
    default:
        // Form widgets paint themselves; embedded objects show nothing.
        return NoSelectionStart(args);
    }
}

bool LayoutBox::GetBackgroundTile(int imageWidth, int imageHeight, const BoxBackground& background,
                                  const LayoutBox* box, int viewX, int32_t viewY, int tilingViewX, int32_t tilingViewY,
                                  int clipX, int32_t clipY, int clipWidth, int32_t clipHeight, int* tileX,
                                  int32_t* tileY, int* left, int32_t* top, int* right, int32_t* bottom)
{
    if (imageWidth <= 0 || imageHeight <= 0 || !box)
        return false;
    // The padding box in document coordinates.
    const BoxStyle* style = box->GetStyle();
    const BoxBorder* border = style ? style->Border() : nullptr;
    const int bl = border ? border->Width(BoxBorder::Left) : 0;
    const int br = border ? border->Width(BoxBorder::Right) : 0;
    const int bt = border ? border->Width(BoxBorder::Top) : 0;
    const int bb = border ? border->Width(BoxBorder::Bottom) : 0;
    int64_t areaLeft = int64_t {box->GetAbsX()} + bl;
    int64_t areaTop = int64_t {box->GetAbsYInPage()} + bt;
    int64_t areaWidth = int64_t {box->GetWidth()} - bl - br;
    int64_t areaHeight = int64_t {box->GetHeight()} - bt - bb;
    int64_t px = (background.word & BoxBackground::kXPercent) ? (areaWidth - imageWidth) * background.x / 100
                                                              : int64_t {background.x};
    int64_t py = (background.word & BoxBackground::kYPercent) ? (areaHeight - imageHeight) * background.y / 100
                                                              : int64_t {background.y};
    const int repeat = background.Repeat();
    const int64_t originX = areaLeft + px - tilingViewX;
    const int64_t originY = areaTop + py - tilingViewY;
    // The area in view coordinates; a direction that does not repeat holds the image once.
    int64_t l = areaLeft - viewX, t = areaTop - viewY, r = l + areaWidth, b = t + areaHeight;
    if (repeat != kRepeat && repeat != kRepeatX) {
        l = std::max(l, originX);
        r = std::min(r, originX + imageWidth);
    }
    if (repeat != kRepeat && repeat != kRepeatY) {
        t = std::max(t, originY);
        b = std::min(b, originY + imageHeight);
    }
    l = std::max<int64_t>(l, clipX);
    t = std::max<int64_t>(t, clipY);
    r = std::min<int64_t>(r, int64_t {clipX} + clipWidth);
    b = std::min<int64_t>(b, int64_t {clipY} + clipHeight);
    if (r - l < 1 || b - t < 1)
        return false;
    // Tiles start at the image origin; only the origin modulo the tile size matters.
    auto wrap = [](int64_t origin, int64_t from, int64_t size) {
        int64_t start = from - ((from - origin) % size + size) % size;
        return start;
    };
    *tileX = static_cast<int>(wrap(originX, l, imageWidth));
    *tileY = static_cast<int32_t>(wrap(originY, t, imageHeight));
    *left = static_cast<int>(l);
    *top = static_cast<int32_t>(t);
    *right = static_cast<int>(r);
    *bottom = static_cast<int32_t>(b);
    return true;
}
