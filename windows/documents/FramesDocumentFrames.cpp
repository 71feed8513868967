// windows/documents/FramesDocumentFrames.cpp
// The frames document's frame tree: building and placing it, painting its gaps, and the calls passed on to the frames.
#include "windows/documents/FramesDocument.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"
#include "windows/documents/DocumentPositions.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// The grey between and around the frames.
constexpr int kGapRed = 0xC0;
constexpr int kGapGreen = 0xC0;
constexpr int kGapBlue = 0xC0;
constexpr int kSolidLine = 151;
constexpr int32_t kBorderLight = 0x2FFFFFF;
constexpr int32_t kBorderDark = 0x2808080;

// The frames that show a page, in the order of the tree, the framesets shown in frames
// included.
void CollectPageFrames(FrameElement* frame, std::vector<FrameElement*>* out)
{
    // A frame showing another frameset is replaced by the frames of that frameset. A frames
    // document without a tree is a plain page, so its frame is listed itself.
    if (Document* document = frame->GetCurrentDocument()) {
        FrameElement* nested =
            document->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(document)->GetFrameTree() : nullptr;
        if (nested)
            CollectPageFrames(nested, out);
        else
            out->push_back(frame);
        return;
    }
    // A frame that has no document yet is listed too, so callers must expect a null
    // GetCurrentDocument from an entry.
    if (!frame->IsFrameset())
        out->push_back(frame);
    for (FrameElement* child = frame->FirstChildFrame(); child; child = child->NextFrame())
        CollectPageFrames(child, out);
}

}  // namespace

// Gives the frameset to build frames from, or null as long as there is no tree, no root, no
// frameset, or the parser is still at work inside it.
HtmlElement* FramesDocument::CompleteFrameset() const
{
    if (m_tree.IsEmpty() || !m_tree->GetRoot())
        return nullptr;
    HtmlElement* frameset = m_tree->GetRoot()->FindFirstOfType(HE_FRAMESET);
    if (!frameset)
        return nullptr;
    // Complete once the parser left it: no open element lies inside it.
    const HtmlElement* open = m_tree->GetData()->current;
    // With no open element at all the frameset counts as complete.
    return open && frameset->IsAncestorOf(open) ? nullptr : frameset;
}

// Numbers come from the counter of the topmost frames document, so framesets nested in frames
// never repeat a number in use elsewhere in the window. The test against this document ends the
// recursion.
int FramesDocument::TakeFrameNumber()
{
    Document* top = GetTopDocument();
    if (top && top != this && top->GetKind() == kFramesDocument)
        return static_cast<FramesDocument*>(top)->TakeFrameNumber();
    return m_frameCounter++;
}

// Builds the tree at the size of the output device, or at the document's stored size without one,
// and then formats it as a first load.
int FramesDocument::CreateFrameTree(HtmlElement* frameset)
{
    m_hasContent = true;
    m_savedPosition = 0;
    DocumentManager* manager = GetDocManager();
    // Only a document that sits in no frame restarts the count. This has to come before the root
    // frame takes its number; a restart in a nested document would disturb numbering it does not
    // own.
    if (!manager || !manager->GetFrameElement())
        m_frameCounter = 1;
    Window* window = GetWindow();
    OutputDevice* device = GetOutputDevice();
    const int width = device ? device->GetWinWidth() : m_width;
    const int height = device ? device->GetWinHeight() : m_height;
    m_frames = std::make_unique<FrameElement>(TakeFrameNumber(), 0, 0, width, height, this, frameset,
                                              window ? window->GetOutputDevice() : nullptr, FrameElement::kRelativeSize,
                                              1, false, nullptr);
    m_frames->BuildFrameTree(this);
    return FormatFrameTree(true);
}

// A frameset shown in an ordinary frame takes that frame's absolute position and size. In all
// other cases, an inline frame included, it starts at 0,0 with the size of the window's device, or
// the stored size when there is no device.
void FramesDocument::PlaceFrameTree(bool load)
{
    DocumentManager* manager = GetDocManager();
    FrameElement* frame = manager ? manager->GetFrameElement() : nullptr;
    int x = 0, y = 0, width, height;
    if (frame && !frame->IsInline()) {
        x = frame->GetAbsX();
        y = frame->GetAbsY();
        width = frame->GetWidth();
        height = frame->GetHeight();
    } else {
        Window* window = GetWindow();
        OutputDevice* device = window ? window->GetOutputDevice() : GetOutputDevice();
        width = device ? device->GetWinWidth() : m_width;
        height = device ? device->GetWinHeight() : m_height;
    }
    // Compared before SetGeometry overwrites the old size. Going from 800x600 to 1000x600
    // redistributes the widths only, while a load redistributes both directions whatever the size
    // was.
    const bool widthChanged = load || width != m_frames->GetWidth();
    const bool heightChanged = load || height != m_frames->GetHeight();
    m_frames->SetGeometry(x, y, width, height);
    m_frames->DistributeFrameSizes(widthChanged, heightChanged, load, nullptr);
}

// Sizes must be settled before the frames are formatted, so placing comes first, then the views
// are shown and the pages formatted to fit them. Refreshing the view is left to a document that
// sits in no frame.
int FramesDocument::FormatFrameTree(bool load)
{
    DocumentManager* manager = GetDocManager();
    const bool topLevel = !manager || !manager->GetFrameElement();
    if (topLevel)
        if (OutputDevice* device = GetOutputDevice())
            device->RefreshView();
    UpdateScrollbars();
    PlaceFrameTree(load);
    if (!m_frames)
        return kFormatted;
    m_frames->ShowViews(true, false);
    if (manager)
        manager->SetLoadState(DocumentManager::kIdle);
    const int result = m_frames->FormatFrames(m_reloadFlag, 0);
    m_framesetFormatted = true;
    // Frames that show nothing yet leave the frameset formatted as far as it goes.
    return result == FrameElement::kNothingToFormat ? kFormatted : result;
}

// Fills the whole given rectangle with the gap colour and then draws the border lines of all
// bordered frames, not only those that touch the rectangle. Without a painter nothing is drawn.
void FramesDocument::PaintFrameGaps(int x0, int y0, int x1, int y1)
{
    OutputDevice* device = GetOutputDevice();
    QPainter* painter = device ? device->GetPainter() : nullptr;
    if (!painter)
        return;
    // Both corners belong to the rectangle, hence the added 1: 0 to 799 is 800 wide. Widening
    // before the subtraction keeps extreme coordinates from overflowing an int.
    const int64_t width = int64_t {x1} - x0 + 1, height = int64_t {y1} - y0 + 1;
    painter->fillRect(QRect(device->Scale(x0), device->Scale(y0), device->Scale(width), device->Scale(height)),
                      QColor(kGapRed, kGapGreen, kGapBlue));
    // A frame with borders gets a light line on its top and left sides and a dark one on its
    // bottom and right sides where it meets another frame, drawn in the gap.
    std::vector<FrameElement*> frames;
    CollectPageFrames(m_frames.get(), &frames);
    for (const FrameElement* frame : frames) {
        if (!frame->HasFrameBorder() || frame->GetBorderWidth() <= 0)
            continue;
        // Frame positions are absolute in the document; taking off the scroll position gives the
        // place on the view.
        const int x = frame->GetAbsX() - GetXScroll();
        const int y = frame->GetAbsY() - GetYScroll();
        const int w = frame->GetWidth();
        const int h = frame->GetHeight();
        // The lines lie just outside the frame and reach one unit past each end, so that they meet
        // at the corners. For x 100 and width 50, the top line starts at 99 with length 52 and the
        // right line stands at 150.
        if (frame->HasTopNeighbour())
            device->DrawBorderLine(x - 1, y - 1, w + 2, 1, kSolidLine, kBorderDark, true, true);
        if (frame->HasLeftNeighbour())
            device->DrawBorderLine(x - 1, y - 1, h + 2, 1, kSolidLine, kBorderDark, false, true);
        if (frame->HasBottomNeighbour())
            device->DrawBorderLine(x - 1, y + h, w + 2, 1, kSolidLine, kBorderLight, true, false);
        if (frame->HasRightNeighbour())
            device->DrawBorderLine(x + w, y - 1, h + 2, 1, kSolidLine, kBorderLight, false, false);
    }
}

// ---------------------------------------------------------------------------------------
// Frame access

int FramesDocument::GetFrameCount()
{
    // The list is gathered anew on each call, so an index for GetFrameDoc is good only until the
    // tree or the documents in it change.
    std::vector<FrameElement*> frames;
    if (m_frames)
        CollectPageFrames(m_frames.get(), &frames);
    return static_cast<int>(frames.size());
}

Document* FramesDocument::GetFrameDoc(int index)
{
    std::vector<FrameElement*> frames;
    if (m_frames)
        CollectPageFrames(m_frames.get(), &frames);
    // Null has two meanings: the index is out of range, or the frame at that index shows no
    // document yet.
    return index >= 0 && index < static_cast<int>(frames.size()) ? frames[index]->GetCurrentDocument() : nullptr;
}

Document* FramesDocument::GetFrameDocByName(const char* name)
{
    // A negative number means that no frame has the name, or that there is no tree.
    const int number = FindFrameByName(name);
    FrameElement* frame = number >= 0 ? GetFrameByNumber(number) : nullptr;
    return frame ? frame->GetCurrentDocument() : nullptr;
}

Document* FramesDocument::GetActiveFrameDoc()
{
    return m_activeFrame ? m_activeFrame->GetCurrentDocument() : nullptr;
}

FrameElement* FramesDocument::GetFrameByNumber(int number)
{
    return m_frames ? m_frames->FindFrameByNumber(number) : nullptr;
}

DocumentManager* FramesDocument::GetFrameDocManager(int frameId)
{
    // The document's own id is tested first, because it stands for the frame around the document,
    // not for one in the tree below. FindFrameDocument follows the same order.
    if (frameId == GetFrameId())
        return GetDocManager();
    FrameElement* frame = GetFrameByNumber(frameId);
    return frame ? frame->GetDocManager() : nullptr;
}

Document* FramesDocument::FindFrameDocument(int frameId)
{
    if (frameId == GetFrameId())
        return this;
    FrameElement* frame = GetFrameByNumber(frameId);
    return frame ? frame->GetCurrentDocument() : nullptr;
}

Url FramesDocument::GetFrameURL(int frameNumber)
{
    FrameElement* frame = GetFrameByNumber(frameNumber);
    return frame ? frame->GetDocManager()->GetCurrentURL() : Url();
}

int FramesDocument::FindFrameByName(const char* name)
{
    return m_frames ? m_frames->FindFrameByName(name) : -1;
}

DocumentManager* FramesDocument::GetActiveDocManager()
{
    if (!m_frames)
        return Document::GetActiveDocManager();
    // With a frame tree but no active frame the answer is null, not the base class's manager, so
    // callers have to test it.
    return m_activeFrame ? m_activeFrame->GetDocManager() : nullptr;
}

// The old frame is switched off before the new one is switched on, so two frames are not active at
// once. Null leaves no frame active, and setting the same frame again does nothing.
void FramesDocument::SetActiveFrame(FrameElement* frame)
{
    if (frame == m_activeFrame)
        return;
    if (m_activeFrame)
        m_activeFrame->SetActive(false);
    // Stored before SetActive(true), so code reached from that call already sees the new active
    // frame.
    m_activeFrame = frame;
    if (frame)
        frame->SetActive(true);
}

// Moves round the frames that show a document, wrapping at both ends. If the active frame is not
// among them, going forward starts at the first and going back at the last.
void FramesDocument::NextActiveFrame(bool forward)
{
    std::vector<FrameElement*> frames;
    if (m_frames)
        CollectPageFrames(m_frames.get(), &frames);
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [](const FrameElement* frame) { return !frame->GetCurrentDocument(); }),
                 frames.end());
    if (frames.empty())
        return;
    const auto at = std::find(frames.begin(), frames.end(), m_activeFrame);
    // Going back adds count - 1 instead of subtracting 1, as % would give a negative index in C++.
    // With three frames, back from 0 is (0 + 2) % 3 = 2, and forward from 2 is 3 % 3 = 0.
    const int count = static_cast<int>(frames.size());
    int index;
    if (at == frames.end())
        index = forward ? 0 : count - 1;
    else
        index = (static_cast<int>(at - frames.begin()) + (forward ? 1 : count - 1)) % count;
    SetActiveFrame(frames[index]);
}

// Clears the pointer without calling SetActive on the frame, unlike SetActiveFrame, so nothing is
// done to a frame that is going away.
void FramesDocument::ForgetFrame(FrameElement* frame)
{
    if (m_activeFrame == frame)
        m_activeFrame = nullptr;
}

// ---------------------------------------------------------------------------------------
// Calls passed on to the frames

bool FramesDocument::HasFinishedLoading(bool flag)
{
    // A frameset is finished only when both its own load and those of its frames are; without a
    // tree the first part decides.
    return Document::HasFinishedLoading(flag) && (!m_frames || m_frames->IsLoadFinished());
}

bool FramesDocument::UsesURL(quintptr urlId, bool includeOwn)
{
    return Document::UsesURL(urlId, includeOwn) || (m_frames && m_frames->UsesURL(urlId, includeOwn));
}

void FramesDocument::UpdateSecurityState()
{
    Document::UpdateSecurityState();
    if (m_frames)
        m_frames->UpdateSecurityState();
}

void FramesDocument::HideDocument()
{
    if (m_frames)
        m_frames->HideFrames(false);
}

// With a tree only the frames are asked. Otherwise 1 means that either this document or its page
// still waits for an inline.
int FramesDocument::IsLoadingInlines()
{
    if (m_frames)
        return m_frames->IsLoadingInlines() ? 1 : 0;
    return !AllInlinesDone() || (m_html && m_html->IsLoadingInlines()) ? 1 : 0;
}

void FramesDocument::CompactHistoryNumbers(int delta, int* lowest, int* highest)
{
    if (m_frames)
        m_frames->CompactHistoryNumbers(delta, lowest, highest);
}

void FramesDocument::RemoveHistoryFrom(int number)
{
    if (m_frames)
        m_frames->DropEntriesFrom(number);
}

void FramesDocument::ReloadFrames()
{
    if (m_frames)
        m_frames->ReloadFrames();
}

void FramesDocument::SetHistoryNumber(int number)
{
    // The number goes to whichever part keeps the history: the frames, else the page, else the
    // current stored position. That last one takes it only while its number is 0, so an earlier
    // number is not overwritten.
    if (m_frames)
        m_frames->GoToHistoryNumber(number);
    else if (m_html)
        m_html->SetHistoryNumber(number);
    else if (DocumentPositions::Position* current = m_positions->Current(); current && current->historyNumber == 0)
        current->historyNumber = number;
}

namespace {

// The desk grey of print preview around the sheets.
constexpr int kDeskGrey = 0x64;

// The print copies of the frames of a copied frameset, in the order of the tree, the copies of
// framesets shown in frames opened into their own frames.
void CollectPrintFrames(FrameElement* frame, std::vector<Document*>* out)
{
    // Looks at the managers' print documents, where CollectPageFrames looks at the current ones. A
    // frame without a print copy adds no entry of its own, but its children are still visited.
    DocumentManager* manager = frame->GetDocManager();
    if (Document* document = manager ? manager->GetPrintDocument() : nullptr) {
        FrameElement* nested =
            document->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(document)->GetFrameTree() : nullptr;
        if (nested)
            CollectPrintFrames(nested, out);
        else
            out->push_back(document);
        return;
    }
    for (FrameElement* child = frame->FirstChildFrame(); child; child = child->NextFrame())
        CollectPrintFrames(child, out);
}

}  // namespace

// The source must already have a frame tree, as its root is read without a test. The new root
// refers to the same frameset element as the source's, not to a copy of it.
void FramesDocument::CopyFrameTree(OutputDevice* device, FramesDocument* source, int width, int height,
                                   bool activeFrameOnly)
{
    // Unless the active frame alone is printed, the frameset keeps to the sheet's printable area.
    if (const auto* page = dynamic_cast<const PageDevice*>(device); page && !activeFrameOnly) {
        width = page->GetPageContentWidth();
        height = page->GetPageContentHeight();
    }
    // The copy's frames have no views of their own; they paint through this document.
    m_frames =
        std::make_unique<FrameElement>(TakeFrameNumber(), 0, 0, width, height, this, source->m_frames->GetElement(),
                                       nullptr, FrameElement::kRelativeSize, 1, false, nullptr);
    m_frames->BuildFrameTree(this);
    // Both directions are distributed afresh for the sheet, with the source tree handed over as
    // the last argument.
    m_frames->DistributeFrameSizes(true, true, false, source->m_frames.get());
}

// Counts pages or finds one, all frames' pages being numbered in one row. With a document pointer
// and a number in range it returns the page within that copy; otherwise it returns the total and
// leaves the pointer alone, so a caller can tell the cases apart by setting the pointer to null
// first.
int FramesDocument::PrintFramesPage(int number, Document** document)
{
    std::vector<Document*> copies;
    CollectPrintFrames(m_frames.get(), &copies);
    int total = 0;
    for (Document* copy : copies) {
        const int count = copy->GetPageCount();
        if (document && number >= 1 && number <= count) {
            *document = copy;
            return number;
        }
        // Turns the number into one relative to the next copy. For copies of 3 and 2 pages, page 4
        // becomes 1 and is page 1 of the second copy; page 6 matches neither and gives the total,
        // 5.
        number -= count;
        total += count;
    }
    return total;
}

// The copies are stacked from top to bottom, so the width is that of the widest and the height is
// the sum; with no copies it is 0.
int FramesDocument::PrintFramesExtent(bool width)
{
    std::vector<Document*> copies;
    CollectPrintFrames(m_frames.get(), &copies);
    int extent = 0;
    for (Document* copy : copies)
        extent = width ? std::max(extent, copy->GetContentWidth()) : extent + copy->GetContentHeight();
    return extent;
}

int FramesDocument::DisplayPrintFrames(int x0, int y0, int x1, int y1)
{
    OutputDevice* device = GetOutputDevice();
    QPainter* painter = device ? device->GetPainter() : nullptr;
    if (!painter)
        return 2;
    const int64_t width = int64_t {x1} - x0 + 1, height = int64_t {y1} - y0 + 1;
    painter->fillRect(QRect(device->Scale(x0), device->Scale(y0), device->Scale(width), device->Scale(height)),
                      QColor(kDeskGrey, kDeskGrey, kDeskGrey));
    // Each frame's pages lie below the pages of the frame before; each copy paints the band of
    // the rectangle its pages take, scrolled so that its own top lies at the band's top.
    std::vector<Document*> copies;
    CollectPrintFrames(m_frames.get(), &copies);
    int64_t top = 0;
    for (Document* copy : copies) {
        const int extent = copy->GetContentHeight();
        // For heights 1000 and 500 and a scroll position of 900, the bands are -900 to 99 and 100
        // to 599.
        const int64_t bandTop = top - GetYScroll(), bandBottom = bandTop + extent - 1;
        // Advanced before the test that may skip this copy, since a copy out of sight still pushes
        // the next ones down.
        top += extent;
        // Clips the band to the rectangle. With the bands above and a rectangle from 0 to 299, the
        // first copy paints 0 to 99 and the second 100 to 299.
        const int64_t from = std::max<int64_t>(y0, bandTop), to = std::min<int64_t>(y1, bandBottom);
        if (from > to)
            continue;
        // The copy's own scroll position is only borrowed for this painting, and is put back after
        // Display.
        const int x = copy->GetXScroll(), y = copy->GetYScroll();
        copy->SetXScroll(GetXScroll(), false, false);
        // The sign turns because scrolling moves content up: a band top of -900 needs scroll 900,
        // and one of 100 needs -100, which puts the copy's top at 100.
        copy->SetYScroll(static_cast<int>(-bandTop), false, false);
        copy->Display(x0, static_cast<int>(from), x1, static_cast<int>(to));
        copy->SetXScroll(x, false, false);
        copy->SetYScroll(y, false, false);
    }
    return 2;
}
