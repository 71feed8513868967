// windows/documents/HtmlDocumentPaint.cpp
// Painting the HTML document inside a rectangle, and its plain text on a text device or in a file.
#include "windows/documents/HtmlDocument.h"

#include "core/dialogs/MessageBoxRequest.h"
#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryPool.h"
#include "core/messages/MessageHandler.h"
#include "doc/document/LogicalDocument.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/PaintArgs.h"
#include "core/prefs/Prefs.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"
#include "layout/style/OutputStyleDevice.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"
#include "windows/window/Window.h"
#include "layout/devices/TextGridDevice.h"
#include "windows/manager/DocumentManager.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/output/PlainTextWriter.h"
#include "layout/images/DocumentImageList.h"

#include <algorithm>
#include <climits>

namespace {

// Pages and their preview show backgrounds only with "Print Background".
bool PrintsBackgrounds()
{
    // Without a registry or preferences, backgrounds are left out.
    const Prefs* prefs = UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr;
    return prefs && prefs->GetPrintBackground() != 0;
}

}  // namespace

// Paints a rectangle given in view coordinates. Returns 2 when there is no device or no layout
// ready to show, and 0 after painting or for an empty rectangle.
int HtmlDocument::Display(int x0, int y0, int x1, int y1)
{
    OutputDevice* device = GetOutputDevice();
    if (!device)
        return 2;
    // Until the reading position is applied, the new layout would appear at the wrong scroll
    // place, so the area is cleared unless an old layout stands in.
    if (!m_positionApplied && !m_showingOldLayout) {
        device->ClearRect(x0, y0, x1, y1);
        return 2;
    }
    if (x1 - x0 <= 0 || y1 - y0 <= 0)
        return 0;
    LayoutBox* box = m_rootBox;
    MemoryPool* pool = m_pool.get();
    if (m_showingOldLayout && (m_secondOldRootBox || m_oldRootBox)) {
        // The second old layout is preferred over the first. Box and pool must be chosen as a
        // pair, since the pool is made current for the painting of that box.
        box = m_secondOldRootBox ? m_secondOldRootBox : m_oldRootBox;
        pool = m_secondOldRootBox ? m_secondOldPool.get() : m_oldPool.get();
    }
    if (!box) {
        device->ClearRect(x0, y0, x1, y1);
        return 2;
    }
    const CurrentPoolScope scope(pool);
    const int width = box->GetWidth();
    // The root is widened for this paint to reach the rectangle's right edge: scrolled by 200 with
    // x1 at 800, a width of 900 becomes 1000. The old size is put back at the end.
    if (width < m_scrollX + x1)
        box->SetWidth(m_scrollX + x1);
    // Painting an old layout leaves the flag set, so the full repaint is still due when the new
    // one shows.
    if (!m_showingOldLayout)
        m_fullRepaint = false;
    const int32_t height = box->GetHeight();
    if (height < y1)
        box->SetHeight(y1);
    // Placements outside the view stop being shown.
    m_images->SetDevice(device);
    m_images->HideOutside(m_scrollX, m_scrollY, device->GetWinWidth(), device->GetRenderingViewHeight());
    m_paintingLive = !m_showingOldLayout;
    PaintArgs args;
    args.device = device;
    args.images = m_images.get();
    args.restoreBackground = GetFrameId() != -1;
    args.printBackground = PrintsBackgrounds();
    // The preview paints the print copy's pages, laid out without widgets, on the screen.
    args.drawControls = m_printCopy;
    args.viewX = m_scrollX;
    args.viewY = m_scrollY;
    args.clipX = x0;
    args.clipY = y0;
    // Both edges belong to the clip: x0 10 and x1 19 give a width of 10.
    args.clipWidth = x1 - x0 + 1;
    args.clipHeight = y1 - y0 + 1;
    // The selection shows inverted; its ends give x offsets in their boxes.
    if (HasSelection()) {
        args.selectionStart = m_selectionStart.box;
        args.selectionStartOffset = m_selectionStart.offset;
        args.selectionEnd = m_selectionEnd.box;
        args.selectionEndOffset = m_selectionEnd.offset;
    }
    box->Paint(args);
    // The flag holds just for the Paint call, so the frame moves and focus outline below run
    // without it.
    m_paintingLive = false;
    // The frames follow their boxes as the page scrolls and its lines align.
    MoveInlineFrames(box);
    // Drawn after the page so that the content does not cover it.
    PaintFocusOutline();
    if (box->GetHeight() != height)
        box->SetHeight(height);
    if (box->GetWidth() != width)
        box->SetWidth(width);
    return 0;
}

void HtmlDocument::PaintFocusOutline()
{
    OutputDevice* device = GetOutputDevice();
    if (!m_hasFocusRect || !device)
        return;
    // The device's colour is saved here and put back at the end, because the outline is drawn in
    // black.
    const int32_t colour = device->GetColor();
    device->SetColor(0, 0, 0);
    // With both end leaves known, the outline follows the boxes; otherwise one rectangle is drawn
    // a unit outside the stored one. Edges 10 and 50, unscrolled, give x 9 and width 42.
    if (m_focusFirstLeaf && m_focusLastLeaf)
        PaintFocusHighlight(device);
    else
        device->DrawRect(m_focusRect[0] - m_scrollX - 1, m_focusRect[1] - m_scrollY - 1,
                         m_focusRect[2] - m_focusRect[0] + 2, m_focusRect[3] - m_focusRect[1] + 2);
    device->SetColorValue(colour);
}

void HtmlDocument::PaintFocusHighlight(OutputDevice* device)
{
    const Prefs* prefs = UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr;
    const bool invert = prefs && prefs->GetInvertActiveElement() != 0;
    // Walks the leaves from the first to the last, inclusive: the test at the bottom stops after
    // the last leaf has been drawn, and running out of leaves ends the walk as well.
    for (LayoutBox* box = m_focusFirstLeaf; box; box = static_cast<LayoutBox*>(box->NextLeaf())) {
        // A box inside a fixed ancestor stands where it is on the screen.
        const bool fixed = box->HasFlaggedAncestor();
        const long long x = box->GetAbsX() - (fixed ? 0 : m_scrollX);
        const long long y = box->GetAbsY() - (fixed ? 0 : m_scrollY);
        // Half the int range keeps vx - 1 below from overflowing for boxes far outside the view.
        const int vx = static_cast<int>(std::clamp<long long>(x, INT_MIN / 2, INT_MAX / 2));
        const int vy = static_cast<int>(std::clamp<long long>(y, INT_MIN / 2, INT_MAX / 2));
        const int width = box->GetWidth();
        const int height = static_cast<int>(std::min<int32_t>(box->GetHeight(), INT_MAX / 2));
        const bool end = box == m_focusFirstLeaf || box == m_focusLastLeaf;
        switch (box->GetType()) {
        case LayoutBox::KindText:
        case LayoutBox::KindAltText:
            // The invert runs once per paint of the region: the paint drew the text plainly.
            if (invert)
                device->InvertRect(vx, vy, width, height);
            else
                device->DrawRect(vx - 1, vy, width + 2, height + 1);
            break;
        case LayoutBox::KindImage:
            // Images at either end get a frame regardless; those in between need the image flag
            // and must be visible.
            if (end || (box->GetImageFlag() && box->IsVisible()))
                device->DrawRect(vx, vy, width, height);
            break;
        default:
            break;
        }
        if (box == m_focusLastLeaf)
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Print copies and other devices

int HtmlDocument::SetupPrintCopy(OutputDevice* device, Document* sourceDocument, int width, int height, bool paged)
{
    HtmlDocument* source = sourceDocument ? sourceDocument->GetHtmlDocument() : nullptr;
    LogicalDocument* tree = CurrentTree();
    // The source must be laid out and this document must not be, so a copy is set up once. Failing
    // here changes nothing.
    if (!device || !source || !source->m_rootBox || !tree || m_rootBox)
        return 0;
    const Prefs* prefs = UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr;
    const Window* window = GetWindow();
    m_documentMode = window ? window->GetDocumentMode() : m_documentMode;
    const CurrentPoolScope scope(m_pool.get());
    // The images are copied before layout, so the copy's own list holds them by the time elements
    // are laid out.
    source->m_images->CopyImagesTo(m_images.get());
    device->ResetFont();
    // The layout info points at this local object, so the info must not be used after the function
    // returns.
    OutputStyleDevice styleDevice(*device);
    HTMLayoutInfo info;
    FillLayoutInfo(info, *tree);
    info.device = &styleDevice;
    info.viewWidth = width;
    info.viewHeight = height;
    info.paged = paged ? 1 : 0;
    info.pageBackgroundPending = 1;
    info.pageHeader = prefs && prefs->GetShowPrinterHeader() ? 1 : 0;
    const char* name = GetURL().IsEmpty() ? nullptr : GetURL().GetNameWithAnchor(1);
    // pageUrl is a bare pointer into this string, which therefore has to outlive the
    // LayOutElements call.
    const std::string address = name ? name : "";
    info.pageTitle = tree->GetTitle();
    info.pageUrl = address.c_str();
    LinkedList stack;
    // Set for the duration of layout alone: while it is set, PlaceInlineFrame builds printed
    // frames from the source's frames instead of making live ones.
    m_printSource = source;
    LayOutElements(*tree, stack, info, nullptr, 0);
    m_printSource = nullptr;
    ::ReleaseLayoutStack(stack);
    // The generated text is an array that is freed here, after layout has finished with it.
    delete[] info.generatedText;
    m_rootBox = info.rootBox;
    m_pseudo = info.pseudo;
    m_fixedBackgrounds = info.fixedBackground;
    m_fixedBoxes = info.fixedBox;
    m_formatState = LAYOUT_COMPLETE;
    // From here on GetFormValues returns null, so the copy cannot write into the page's kept form
    // values.
    m_printCopy = true;
    m_fullRepaint = false;
    return m_rootBox ? 1 : 0;
}

// Returns 4 when the page was painted, 5 without a device, layout or tree, and 6 when there is no
// page of that number.
int HtmlDocument::PaintOnDevice(OutputDevice* device, int number)
{
    if (!device || !m_rootBox || !CurrentTree())
        return 5;
    LayoutBox* page = GetPage(number);
    if (!page)
        return 6;
    const CurrentPoolScope scope(m_pool.get());
    const bool paged = m_rootBox->GetType() == LayoutBox::KindPageSet;
    // On paper the page starts at the printable area's corner.
    const int pageX = page->GetX();
    const int32_t pageY = page->GetY();
    LayoutBox* content = page->GetFirstChildBox();
    const int contentX = content ? content->GetX() : 0;
    const int32_t contentY = content ? content->GetY() : 0;
    const auto* pageDevice = dynamic_cast<const PageDevice*>(device);
    if (paged && content) {
        page->SetX(0);
        page->SetY(0);
        // The content moves back by the unprintable margin: at x 720 with a page left of 240 it is
        // painted at 480. A device that is not a page device shifts nothing.
        content->SetX(contentX - (pageDevice ? pageDevice->GetPageLeft() : 0));
        content->SetY(contentY - (pageDevice ? pageDevice->GetPageTop() : 0));
    }
    PaintArgs args;
    args.device = device;
    args.images = m_images.get();
    args.printBackground = PrintsBackgrounds();
    args.drawControls = m_printCopy || paged;
    args.clipWidth = device->GetRenderingViewWidth();
    args.clipHeight = device->GetRenderingViewHeight();
    if (!paged) {
        args.viewX = m_scrollX;
        args.viewY = m_scrollY;
        args.clipX = -m_scrollX;
        args.clipY = -m_scrollY;
        args.clipWidth = m_width;
        args.clipHeight = m_height;
    }
    // The qualified name calls LayoutBox's own Paint, bypassing an override in the page's class.
    page->LayoutBox::Paint(args);
    if (paged && content) {
        // The places changed for paper are restored, so the same page can be painted again without
        // the shift adding up.
        page->SetX(pageX);
        page->SetY(pageY);
        content->SetX(contentX);
        content->SetY(contentY);
    }
    return 4;
}

// ---------------------------------------------------------------------------------------
// Plain text

int HtmlDocument::FormatAsText(TextGridDevice* device)
{
    LogicalDocument* tree = CurrentTree();
    // A finished layout is demanded although the text is made from the tree and the layout info,
    // not from the boxes.
    if (!device || !tree || !m_rootBox || m_formatState != LAYOUT_COMPLETE)
        return 5;
    HTMLayoutInfo info;
    FillLayoutInfo(info, *tree);
    ::FormatAsText(*tree, *device, info);
    return 4;
}

// Works from the tree alone, so unlike FormatAsText it does not wait for a layout. The error text
// is optional.
bool HtmlDocument::SaveText(const char* fileName, std::string* error)
{
    LogicalDocument* tree = CurrentTree();
    if (!fileName || !*fileName) {
        if (error)
            *error = "no file name";
        return false;
    }
    if (!tree) {
        if (error)
            *error = "the document has no text yet";
        return false;
    }
    HTMLayoutInfo info;
    FillLayoutInfo(info, *tree);
    return SaveDocumentAsText(*tree, info, fileName, GetDocManager(), error);
}

// Reports a failure of SaveText in a queued message box; with no message handler the failure
// passes silently. A null name is shown as empty, giving ": no file name".
void HtmlDocument::SaveAsText(const char* fileName)
{
    std::string error;
    if (SaveText(fileName, &error))
        return;
    const std::string detail = std::string(fileName ? fileName : "") + ": " + error;
    if (MessageHandler* handler = GetMessageHandler())
        handler->QueueMessageBox(MessageBoxRequest::InfoBox, "Cannot save as text", detail.c_str(), 0, 0);
}

// Returns the number of characters collected. With a usable buffer, an element that has no box
// gives an empty string and 0.
int HtmlDocument::GetElementText(const HtmlElement* element, char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    buffer[0] = '\0';
    LayoutBox* box = m_rootBox && element ? m_rootBox->FindElementBox(element) : nullptr;
    if (!box)
        return 0;
    int used = box->GetTextContent(buffer, size);
    // Climbs to the line holding the first box, because text broken over several lines continues
    // in the sibling lines after it.
    LayoutBox* line = box->GetParentBox();
    while (line && line->GetType() != LayoutBox::KindLine)
        line = line->GetParentBox();
    if (!line)
        return used;
    for (LayoutBox* next = line->GetNextBox(); next && next->GetType() == LayoutBox::KindLine;
         next = next->GetNextBox()) {
        LayoutBox* part = next->FindElementBox(element);
        // The first line without a box of the element ends its text, so later lines are not
        // searched.
        if (!part)
            break;
        // A line ends where the text was split at a blank, which neither line keeps: the words
        // on both sides stay apart.
        if (used > 0 && buffer[used - 1] != ' ' && used < size - 1) {
            // Needs room for the blank and the terminator: "red" and "car" in 20 bytes become "red
            // car", while a 4 byte buffer holding "red" gets no blank.
            buffer[used++] = ' ';
            buffer[used] = '\0';
        }
        used += part->GetTextContent(buffer + used, size - used);
    }
    return used;
}
