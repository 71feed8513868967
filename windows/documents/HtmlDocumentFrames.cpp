// windows/documents/HtmlDocumentFrames.cpp
// The HTML document's inline frames: made and moved for the layout's frame boxes, told of load messages, dropped with the page.
#include "windows/documents/HtmlDocument.h"

#include "layout/boxes/replaced/FrameBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "windows/documents/FramesDocument.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Where a view of this document's frames goes: frame views are children of the window's view,
// so a document shown in a frame adds that frame's place.
void AddOwnFramePosition(const Document& document, int* x, int* y)
{
    DocumentManager* manager = document.GetDocManager();
    if (FrameElement* frame = manager ? manager->GetFrameElement() : nullptr) {
        *x += frame->GetAbsX();
        *y += frame->GetAbsY();
    }
}

}  // namespace

LayoutFrame* HtmlDocument::PlaceInlineFrame(const HtmlElement* element, const Url* url, int x, int y, int width,
                                            int height)
{
    Window* window = GetWindow();
    if (window)
        window->MarkInlineFrames();
    if (m_printSource)
        return PlacePrintedFrame(element, x, y, width, height);
    // A document without window shows no views.
    if (!element || !window || !m_frames || m_printCopy)
        return nullptr;
    if (!m_inlineFrames)
        m_inlineFrames =
            std::make_unique<FrameElement>(m_frames->TakeFrameNumber(), 0, 0, m_width, m_height, m_frames, nullptr,
                                           nullptr, FrameElement::kRelativeSize, 1, true, nullptr);
    // The frame's place in the window's view: the layout's place less the scroll position.
    int viewX = x - m_scrollX;
    int viewY = y - m_scrollY;
    AddOwnFramePosition(*this, &viewX, &viewY);

    for (FrameElement* frame = m_inlineFrames->FirstChildFrame(); frame; frame = frame->NextFrame()) {
        if (frame->GetElement() != element)
            continue;
        // A later layout moves the frame; a page it shows that is not formatted formats now.
        frame->SetGeometry(viewX, viewY, width, height);
        const auto hidden = std::find(m_hiddenFrames.begin(), m_hiddenFrames.end(), frame);
        const bool wasHidden = hidden != m_hiddenFrames.end();
        if (wasHidden)
            m_hiddenFrames.erase(hidden);
        if (m_inUse)
            frame->SetInUse(true);
        // A frame hidden by an earlier layout gets its view back.
        if (wasHidden)
            frame->ShowViews(m_inUse, false);
        if (Document* shown = frame->GetCurrentDocument(); shown && !shown->IsFormatted()) {
            shown->StartReading();
            frame->FormatFrames(0, 0);
        }
        return frame;
    }

    auto* frame = new FrameElement(m_frames->TakeFrameNumber(), viewX, viewY, width, height, m_frames,
                                   const_cast<HtmlElement*>(element), window->GetOutputDevice(),
                                   FrameElement::kPixelSize, width, true, m_inlineFrames.get());
    m_inlineFrames->AppendFrame(frame);
    if (url)
        frame->SetContentUrl(*url);
    frame->SetGeometry(viewX, viewY, width, height);
    // Borders on every side; the address loads unless a document above shows it.
    frame->DistributeFrameSizes(true, true, true, nullptr);
    frame->ShowViews(m_inUse, false);
    return frame;
}

LayoutFrame* HtmlDocument::PlacePrintedFrame(const HtmlElement* element, int x, int y, int width, int height)
{
    FrameElement* source = nullptr;
    if (FrameElement* shown = m_printSource->GetInlineFrames()) {
        for (FrameElement* frame = shown->FirstChildFrame(); frame && !source; frame = frame->NextFrame())
            source = frame->GetElement() == element ? frame : nullptr;
    }
    // A frame whose page is not there yet prints empty.
    if (!element || !source || !source->GetCurrentDocument() || !m_frames)
        return nullptr;
    if (!m_inlineFrames)
        m_inlineFrames =
            std::make_unique<FrameElement>(m_frames->TakeFrameNumber(), 0, 0, m_width, m_height, m_frames, nullptr,
                                           nullptr, FrameElement::kRelativeSize, 1, true, nullptr);
    // No view: the page's copy paints into the frame's box with the rest of the page.
    auto* frame =
        new FrameElement(source->GetNumber(), x, y, width, height, m_frames, const_cast<HtmlElement*>(element), nullptr,
                         FrameElement::kPixelSize, width, true, m_inlineFrames.get());
    m_inlineFrames->AppendFrame(frame);
    frame->SetGeometry(x, y, width, height);
    frame->DistributeFrameSizes(true, true, false, source);
    return frame;
}

void HtmlDocument::HandleFrameMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    if (m_inlineFrames)
        m_inlineFrames->HandleMessage(msg, par1, par2);
}

void HtmlDocument::MoveInlineFrames(LayoutBox* root)
{
    OutputDevice* device = GetOutputDevice();
    if (!m_inlineFrames || !root || !device)
        return;
    int ownX = 0, ownY = 0;
    AddOwnFramePosition(*this, &ownX, &ownY);
    // The boxes give document places; the frames keep places in the window's view.
    root->MoveFrames(device, false, m_scrollX - ownX, m_scrollY - ownY);
}

void HtmlDocument::HideUnplacedFrames()
{
    if (!m_inlineFrames || !m_inlineFrames->FirstChildFrame())
        return;
    // The frames the layout's boxes hold, placed by this layout or copied from an old one.
    std::unordered_set<const LayoutFrame*> placed;
    for (TreeNode* node = m_rootBox; node; node = node->Next()) {
        const auto* box = static_cast<const LayoutBox*>(node);
        if (box->GetType() == LayoutBox::KindFrame && static_cast<const FrameBox*>(box)->GetFrame())
            placed.insert(static_cast<const FrameBox*>(box)->GetFrame());
    }
    m_hiddenFrames.clear();
    for (FrameElement* frame = m_inlineFrames->FirstChildFrame(); frame; frame = frame->NextFrame()) {
        if (placed.count(frame))
            continue;
        m_hiddenFrames.push_back(frame);
        frame->SetInUse(false);
    }
}

void HtmlDocument::SetFramesInUse(bool inUse)
{
    if (!m_inlineFrames)
        return;
    for (FrameElement* frame = m_inlineFrames->FirstChildFrame(); frame; frame = frame->NextFrame()) {
        if (!inUse || std::find(m_hiddenFrames.begin(), m_hiddenFrames.end(), frame) == m_hiddenFrames.end())
            frame->SetInUse(inUse);
    }
}

void HtmlDocument::ShowInlineFrameViews(bool show)
{
    if (!m_inlineFrames)
        return;
    for (FrameElement* frame = m_inlineFrames->FirstChildFrame(); frame; frame = frame->NextFrame()) {
        if (!show || std::find(m_hiddenFrames.begin(), m_hiddenFrames.end(), frame) == m_hiddenFrames.end())
            frame->ShowViews(show, !show);
    }
}

void HtmlDocument::DropInlineFrames()
{
    m_hiddenFrames.clear();
    if (!m_inlineFrames)
        return;
    m_inlineFrames->HideFrames(true);
    m_inlineFrames.reset();
}
