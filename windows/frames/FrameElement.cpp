// windows/frames/FrameElement.cpp
// A frame tree node: construction, geometry, views, lookups and the calls forwarded over the tree.
#include "windows/frames/FrameElement.h"

#include "core/prefs/Prefs.h"
#include "core/messages/MessageNumbers.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstring>

namespace {

// A FRAME, and every inline frame (an IFRAME, an OBJECT, an element its `replace` value
// replaces by a page).
bool MakesView(const HtmlElement* element, bool inlineFrame)
{
    if (!element)
        return false;
    const int type = element->Type();
    // A FRAMESET element gives false here, so inner nodes, including the row nodes that share
    // their FRAMESET's element, get no device unless they are made as inline frames.
    return inlineFrame || type == HE_FRAME || type == HE_IFRAME || type == HE_OBJECT;
}

// Visits the frames that show a document (those without one are descended into).
template <typename Visit>
void ForEachShown(FrameElement* frame, Visit visit)
{
    if (Document* document = frame->GetCurrentDocument()) {
        visit(frame, document);
        return;
    }
    // The next sibling is read after the visit returns, so a visitor must not remove or delete the
    // child it is called for.
    for (FrameElement* child = frame->FirstChildFrame(); child; child = child->NextFrame())
        ForEachShown(child, visit);
}

// Visits every node of the tree.
template <typename Visit>
void ForEachFrame(FrameElement* frame, Visit visit)
{
    // The node comes before its children. Inner nodes are visited too, so a visitor has to test
    // for a device or a document before using one; the manager is made for every node.
    visit(frame);
    for (FrameElement* child = frame->FirstChildFrame(); child; child = child->NextFrame())
        ForEachFrame(child, visit);
}

}  // namespace

// The parent frame serves only to hand down border settings: the new node is not linked into the
// tree until AppendFrame. The parent's own border values must be final by then, as they are copied
// once and not looked up later.
FrameElement::FrameElement(int number, int x, int y, int width, int height, Document* parentDocument,
                           HtmlElement* element, OutputDevice* windowDevice, int sizeKind, int sizeValue,
                           bool inlineFrame, FrameElement* parentFrame)
    : m_parentDocument(parentDocument),
      m_inline(inlineFrame),
      m_x(x),
      m_y(y),
      m_width(width),
      m_height(height),
      m_number(number),
      m_sizeKind(sizeKind),
      m_sizeValue(sizeValue),
      m_element(element)
{
    if (!element) {
        m_frameset = true;
        m_noResize = true;
        m_scrolling = 2;
        m_marginWidth = m_marginHeight = 0;
    } else {
        m_frameset = element->Type() == HE_FRAMESET;
        m_noResize = m_frameset || element->GetFlagAttr(ATTR_NORESIZE);
        m_scrolling = static_cast<uint8_t>(element->GetNumberAttr(ATTR_SCROLLING, 2));
        m_marginWidth = element->GetNumberAttr(ATTR_MARGINWIDTH, kDefaultMargin);
        m_marginHeight = element->GetNumberAttr(ATTR_MARGINHEIGHT, kDefaultMargin);
    }
    // BORDER=0 switches the borders off for this node and everything below that does not ask
    // for them again; without BORDER the width and the flag come from the parent.
    bool borderOff = false;
    // With BORDER=0 and no FRAMEBORDER the width is 0 and the flag false, and children without
    // either attribute copy both. A child with BORDER=3 gets width 3, but still takes its flag
    // from the parent.
    if (element && element->HasAttr(ATTR_BORDER)) {
        m_borderWidth = element->GetNumberAttr(ATTR_BORDER, kDefaultBorder);
        borderOff = m_borderWidth == 0;
        if (borderOff)
            m_frameBorder = false;
    } else {
        m_borderWidth = parentFrame ? parentFrame->m_borderWidth : kDefaultBorder;
    }
    // FRAMEBORDER has the last word on the flag, even beside BORDER=0; the width stays as set
    // above.
    if (element && element->HasAttr(ATTR_FRAMEBORDER))
        m_frameBorder = element->GetFlagAttr(ATTR_FRAMEBORDER);
    else if (!borderOff)
        m_frameBorder = parentFrame ? parentFrame->m_frameBorder : true;
    if (element)
        SetName(element->GetName());

    Window* window = parentDocument ? parentDocument->GetWindow() : nullptr;
    // Framesets get a manager as well, though they load nothing themselves. The calls forwarded
    // over the tree rely on this and use the manager without a null test.
    m_manager = std::make_unique<DocumentManager>(window, this, parentDocument);
    // The window's device is only tested here, as the sign that views are wanted. A print copy
    // passes null, so its frames stay without a device and PaintInBox can paint them.
    if (windowDevice && MakesView(element, inlineFrame)) {
        m_device.reset(OutputDevice::Create(m_manager.get(), m_scrolling));
        m_manager->SetOutputDevice(m_device.get());
        if (window)
            m_device->SetZoom(window->GetScale());
    }
}

FrameElement::~FrameElement()
{
    // The walk goes through all the documents above, not just the nearest, since an outer frameset
    // may also remember this frame. It needs the parent documents to be alive still, so a frame
    // must go before the document it belongs to.
    for (Document* document = m_parentDocument; document; document = document->GetParentDocument())
        if (document->GetKind() == kFramesDocument)
            static_cast<FramesDocument*>(document)->ForgetFrame(this);
    // The manager's documents may still paint or scroll through the device as they go.
    m_manager.reset();
    m_device.reset();
    m_name.reset();
    Children().Clear();
}

FrameElement* FrameElement::ParentFrame() const
{
    return static_cast<FrameElement*>(Parent());
}

void FrameElement::AppendFrame(FrameElement* child)
{
    child->AppendTo(&Children());
}

void FrameElement::SetName(const char* name)
{
    // Null removes the name, and GetName then gives null again. An empty string is kept as a name,
    // which is not the same as having none.
    if (name)
        m_name = std::make_unique<std::string>(name);
    else
        m_name.reset();
}

Document* FrameElement::GetCurrentDocument() const
{
    // While the destructor resets the manager, the pointer is already null, so a call that comes
    // back from a closing document finds no document instead of a half-destroyed manager.
    return m_manager ? m_manager->GetCurrentDoc() : nullptr;
}

Url FrameElement::GetElementUrl() const
{
    if (!m_contentUrl.IsEmpty())
        return m_contentUrl;
    // PurgeContent clears the element, so after it a frame without a content address yields an
    // empty one here; LoadFrame then falls back on the address of the current document.
    if (!m_element)
        return Url();
    const Url* url =
        m_element->Type() == HE_OBJECT ? m_element->GetUrlAttr(ATTR_DATA) : m_element->GetUrlAttr(ATTR_SRC);
    return url ? *url : Url();
}

// ---------------------------------------------------------------------------------------
// Geometry

int FrameElement::GetAbsX() const
{
    int x = 0;
    // The sum includes the node's own offset and the root's: a frame at 10 in a row at 200 under a
    // root at 0 gives 210. Ancestors must therefore be placed before their descendants' views are.
    for (const FrameElement* frame = this; frame; frame = frame->ParentFrame())
        x += frame->m_x;
    return x;
}

int FrameElement::GetAbsY() const
{
    int y = 0;
    for (const FrameElement* frame = this; frame; frame = frame->ParentFrame())
        y += frame->m_y;
    return y;
}

// Moves the node without asking for a new format, as its size stays the same. Only its own view is
// moved; views of frames below keep their place until they are placed themselves.
void FrameElement::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    if (m_device)
        m_device->SetGeometry(GetAbsX(), GetAbsY(), m_width, m_height);
}

void FrameElement::SetGeometry(int x, int y, int width, int height)
{
    // The comparison has to come before the new size is stored. The flag stays set until
    // FormatFrames clears it, so several size changes lead to one pending format.
    if (width != m_width || height != m_height)
        m_needsFormat = true;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_device)
        m_device->SetGeometry(GetAbsX(), GetAbsY(), width, height);
}

// Gives the place of the frame that shows the parent document, which is not the parent node in
// this tree. When that document is not shown in a frame, the result is false and the outputs are
// left untouched.
bool FrameElement::GetParentFramePosition(int* x, int32_t* y) const
{
    DocumentManager* manager = m_parentDocument ? m_parentDocument->GetDocManager() : nullptr;
    FrameElement* frame = manager ? manager->GetFrameElement() : nullptr;
    if (!frame)
        return false;
    *x = frame->GetAbsX();
    *y = frame->GetAbsY();
    return true;
}

void FrameElement::SetPosition(int x, int32_t y, int scrollX, int32_t scrollY)
{
    // The layout gives view pixels of the document with its scroll position; the frame keeps
    // its place in document units.
    const int zoom = m_device ? std::max(1, m_device->GetZoom()) : 100;
    // At zoom 150, x = 300 and scrollX = 20 give 300 * 100 / 150 - 20 = 180. The product is taken
    // in 64 bits so that a position far down a long page does not overflow.
    m_x = static_cast<int>(static_cast<int64_t>(x) * 100 / zoom) - scrollX;
    m_y = static_cast<int>(static_cast<int64_t>(y) * 100 / zoom) - scrollY;
    if (m_device)
        m_device->SetGeometry(m_x, m_y, m_width, m_height);
}

// ---------------------------------------------------------------------------------------
// Views and use

void FrameElement::ShowViews(bool show, bool drop)
{
    ForEachFrame(this, [&](FrameElement* frame) {
        if (!frame->m_device)
            return;
        frame->m_device->ShowView(show, drop);
        // Placing a node moves only its own view, so the absolute position is worked out afresh on
        // show, in case a node above has moved meanwhile.
        if (show)
            frame->m_device->SetGeometry(frame->GetAbsX(), frame->GetAbsY(), frame->m_width, frame->m_height);
    });
}

void FrameElement::HideFrames(bool drop)
{
    ForEachFrame(this, [&](FrameElement* frame) {
        if (!frame->m_device)
            return;
        // The document is hidden and taken out of use while its view still exists; the view goes
        // after it. SetInUse keeps the same order.
        if (Document* document = frame->GetCurrentDocument()) {
            document->HideDocument();
            document->SetInUse(false);
        }
        frame->m_device->ShowView(false, drop);
    });
}

void FrameElement::SetInUse(bool inUse)
{
    Document* document = GetCurrentDocument();
    if (!document) {
        // A frame with nothing to show drops its view. The exception is an inline frame coming
        // into use, whose view is left as it is.
        if (m_device && (!m_inline || !inUse))
            m_device->ShowView(false, true);
        for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame())
            child->SetInUse(inUse);
        return;
    }
    if (!inUse) {
        document->HideDocument();
        document->SetInUse(false);
    }
    if (m_device) {
        // A frame whose document is itself a frameset shows no view of its own, even in use: its
        // view is hidden and dropped like that of a frame going out of use.
        const bool show = inUse && !document->IsFrameset();
        // The window may have zoomed while the frameset was not shown.
        if (Window* window = show ? m_manager->GetWindow() : nullptr;
            window && window->GetScale() != m_device->GetZoom())
            m_device->SetZoom(window->GetScale());
        m_device->ShowView(show, !show);
        if (show)
            m_device->SetGeometry(GetAbsX(), GetAbsY(), m_width, m_height);
    }
    // Comes last, so that the view is shown, zoomed and placed by the time the document is told it
    // is in use.
    if (inUse)
        document->SetInUse(true);
}

void FrameElement::SetActive(bool active)
{
    // The preferences are reached through the current URL registry. Without a registry or
    // preferences the call does nothing, and the active state is not stored in the frame either.
    const Prefs* prefs = UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr;
    if (prefs && prefs->GetFramesShowActive() && m_device)
        m_device->FinishPaint(active);
}

// ---------------------------------------------------------------------------------------
// Lookups

int FrameElement::FindFrameByName(const char* name)
{
    if (!name)
        return -1;
    if (m_name && *m_name == name)
        return m_number;
    Document* document = GetCurrentDocument();
    // The answer of a nested frameset is final, even -1: the children of this node are then not
    // searched. FindFrameByNumber differs, going on to the children when the nested document finds
    // nothing.
    if (document && document->GetKind() == kFramesDocument && document->IsFrameset())
        return static_cast<FramesDocument*>(document)->FindFrameByName(name);
    for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame()) {
        const int found = child->FindFrameByName(name);
        // Since -1 means not found, a frame with a negative number could never be found by name
        // from its parent.
        if (found >= 0)
            return found;
    }
    return -1;
}

FrameElement* FrameElement::FindFrameByNumber(int number)
{
    if (m_number == number)
        return this;
    Document* document = GetCurrentDocument();
    if (document && document->GetKind() == kFramesDocument)
        if (FrameElement* found = document->GetFrameByNumber(number))
            return found;
    for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame())
        if (FrameElement* found = child->FindFrameByNumber(number))
            return found;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Forwarding over the tree

void FrameElement::CompactHistoryNumbers(int delta, int* lowest, int* highest)
{
    // The same two pointers go to each manager in turn, so a manager sees what the ones before it
    // left there.
    ForEachFrame(this, [&](FrameElement* frame) { frame->m_manager->CompactHistoryNumbers(delta, lowest, highest); });
}

void FrameElement::DropEntriesFrom(int number)
{
    ForEachFrame(this, [&](FrameElement* frame) { frame->m_manager->DropEntriesFrom(number); });
}

void FrameElement::GoToHistoryNumber(int number)
{
    ForEachFrame(this, [&](FrameElement* frame) {
        // A manager with an empty history has no entry to go to and is passed over.
        if (frame->m_manager->FirstEntry())
            frame->m_manager->GoToHistoryNumber(number);
    });
}

bool FrameElement::IsFormatted()
{
    bool all = true;
    // Once one document says no, the rest are not asked. A tree that shows no document at all
    // counts as formatted.
    ForEachShown(this, [&](FrameElement*, Document* document) { all = all && document->IsFormatted(); });
    return all;
}

bool FrameElement::DocumentModeChanged()
{
    bool any = false;
    // The call stands before the `||` so that every shown document is asked, even after one has
    // reported a change. Swapping the operands would skip the later ones.
    ForEachShown(this, [&](FrameElement*, Document* document) { any = document->DocumentModeChanged() || any; });
    return any;
}

bool FrameElement::IsLoadFinished()
{
    bool all = true;
    ForEachFrame(this, [&](FrameElement* frame) { all = frame->m_manager->IsLoadFinished() && all; });
    return all;
}

bool FrameElement::IsLoadingInlines()
{
    bool any = false;
    ForEachShown(this, [&](FrameElement*, Document* document) { any = document->IsLoadingInlines() || any; });
    return any;
}

bool FrameElement::IsComplete()
{
    bool all = true;
    ForEachFrame(this, [&](FrameElement* frame) {
        if (Document* document = frame->GetCurrentDocument())
            all = all && document->IsComplete();
        else if (!frame->m_frameset)
            all = all && frame->m_manager->GetLoadState() == DocumentManager::kIdle;
    });
    return all;
}

void FrameElement::PurgeContent()
{
    ForEachShown(this, [&](FrameElement* frame, Document* document) {
        document->PurgeContent();
        // The element is let go only for frames that show a document; the others keep theirs, and
        // with it the address they are to load.
        frame->m_element = nullptr;
    });
}

void FrameElement::StartReading()
{
    ForEachShown(this, [&](FrameElement*, Document* document) { document->StartReading(); });
}

void FrameElement::StopLoading(bool keep)
{
    ForEachFrame(this, [&](FrameElement* frame) { frame->m_manager->StopLoading(keep); });
}

bool FrameElement::StopImageLoading(bool flag)
{
    bool any = false;
    ForEachFrame(this, [&](FrameElement* frame) {
        if (Document* document = frame->GetCurrentDocument())
            any = document->StopImageLoading(flag) || any;
    });
    return any;
}

bool FrameElement::HasInlineURL(bool countStatus4)
{
    bool any = false;
    ForEachShown(this, [&](FrameElement*, Document* document) { any = document->HasInlineURL(countStatus4) || any; });
    return any;
}

Url FrameElement::GetRefreshURL(quintptr urlId)
{
    Url found;
    ForEachShown(this, [&](FrameElement*, Document* document) {
        // The first address found wins, in tree order. The visit cannot stop early, so the test
        // keeps later documents from replacing it.
        if (found.IsEmpty())
            found = document->GetRefreshURL(urlId);
    });
    return found;
}

bool FrameElement::UsesURL(quintptr urlId, bool includeOwn)
{
    bool any = false;
    ForEachShown(this, [&](FrameElement* frame, Document* document) {
        const Url& current = frame->m_manager->GetCurrentURL();
        // The id is the address of the URL's record as a number. A match with the manager's
        // current address counts whatever `includeOwn` says; that flag only reaches the document.
        // The empty test must come first, as the record is dereferenced.
        if (!current.IsEmpty() && reinterpret_cast<quintptr>(current.GetRep()->GetRep(true)) == urlId)
            any = true;
        else
            any = document->UsesURL(urlId, includeOwn) || any;
    });
    return any;
}

void FrameElement::ResetLayout()
{
    ForEachShown(this, [&](FrameElement*, Document* document) { document->ResetLayout(); });
}

void FrameElement::ReloadFrames()
{
    ForEachShown(this, [&](FrameElement* frame, Document* document) {
        // Reloads the page shown now, which may differ from the element's address after the user
        // followed a link. Both addresses are copied first, because opening may replace the
        // document they come from.
        const Url url = document->GetURL();
        const Url referrer = document->GetReferrer();
        frame->m_manager->OpenURL(url, referrer, true, true, 0, 0, false);
    });
}

void FrameElement::CountImages(int* loaded, int* total)
{
    ForEachShown(this, [&](FrameElement*, Document* document) { document->CountImages(loaded, total); });
}

void FrameElement::AnimateImage(quintptr image, int frame)
{
    ForEachShown(this, [&](FrameElement*, Document* document) { document->AnimateImage(image, frame); });
}

void FrameElement::SetScale(int percent)
{
    ForEachFrame(this, [&](FrameElement* frame) { frame->m_manager->SetScale(percent); });
}

void FrameElement::UpdateSecurityState()
{
    ForEachShown(this, [&](FrameElement*, Document* document) { document->UpdateSecurityState(); });
}

void FrameElement::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    ForEachFrame(this, [&](FrameElement* frame) {
        DocumentManager* manager = frame->m_manager.get();
        // The state is tested frame by frame, since one manager may still wait for its header
        // while another is already reading. For the waiting one the second parameter becomes 1;
        // the others get the message unchanged.
        if (msg == MSG_URL_DATA_LOADED && manager->GetLoadState() == DocumentManager::kWaitingHeader)
            manager->HandleMessage(MSG_HEADER_LOADED, par1, 1);
        else
            manager->HandleMessage(msg, par1, par2);
    });
}

// ---------------------------------------------------------------------------------------
// Painting into a device

void FrameElement::PaintInBox(OutputDevice* device, int x, int32_t y, int width, int32_t height)
{
    // A frame with a view paints in it; a printed frame's page is its manager's print copy.
    Document* document = !m_device && m_manager ? m_manager->GetPrintDocument() : nullptr;
    QPainter* painter = device ? device->GetPainter() : nullptr;
    if (!document || !painter || width <= 0 || height <= 0)
        return;
    // A page device paints a page's content at its place less the printable area's corner:
    // the content's top-left corner goes to the box's.
    int shiftX = 0;
    int shiftY = 0;
    // With a printable left edge of 40 and content at 55, the shift is -15: the device would paint
    // the content at 55 - 40 = 15, and the shift brings it to 0, the box's own corner. Without a
    // page or content the shift stays 0.
    if (const LayoutBox* page = document->GetPage(1); page && page->GetFirstChildBox()) {
        const auto* pages = dynamic_cast<const PageDevice*>(device);
        shiftX = (pages ? pages->GetPageLeft() : 0) - page->GetFirstChildBox()->GetX();
        shiftY = (pages ? pages->GetPageTop() : 0) - static_cast<int>(page->GetFirstChildBox()->GetY());
    }
    const int left = device->Scale(x);
    const int top = device->Scale(y);
    painter->save();
    // The clip is set before the translation because its rectangle is in the untranslated
    // coordinates. Intersecting keeps a clip already set by the page around the frame, and the
    // restore below undoes both.
    painter->setClipRect(QRect(left, top, device->Scale(width), device->Scale(height)), Qt::IntersectClip);
    painter->translate(device->Scale(static_cast<int64_t>(x) + shiftX),
                       device->Scale(static_cast<int64_t>(y) + shiftY));
    document->PaintOnDevice(device, 1);
    painter->restore();
}

void FrameElement::Paint(OutputDevice* device, int clipX, int clipY, int clipWidth, int clipHeight)
{
    Document* document = GetCurrentDocument();
    // A node without a document paints nothing itself. Its children get the same clip rectangle,
    // which needs no shifting because each works out its absolute place.
    if (!document) {
        for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame())
            child->Paint(device, clipX, clipY, clipWidth, clipHeight);
        return;
    }
    Window* window = m_manager->GetWindow();
    Document* top = window ? window->GetCurrentDoc() : nullptr;
    if (!top || !device)
        return;
    // Turns the document position into view coordinates of the window: a frame at 300 under a top
    // document scrolled by 50 is painted at 250.
    const int x = GetAbsX() - top->GetXScroll();
    const int y = GetAbsY() - top->GetYScroll();
    const int left = std::max(x, clipX);
    const int topEdge = std::max(y, clipY);
    const int right = std::min(x + m_width, clipX + clipWidth);
    const int bottom = std::min(y + m_height, clipY + clipHeight);
    // Right and bottom are exclusive here, while Display takes inclusive corners. A frame from 100
    // to 300 under a clip ending at 250 is displayed from 100 to 249.
    if (right <= left || bottom <= topEdge)
        return;
    const int keptX = document->GetXScroll();
    const int keptY = document->GetYScroll();
    // The document borrows a scroll position that puts its origin at the frame's corner in the
    // window: with the frame at 300 and the top scrolled by 50 it is -250, so the origin lands at
    // 250. Its own scroll offset plays no part in this painting.
    document->SetXScroll(top->GetXScroll() - GetAbsX(), false, false);
    document->SetYScroll(top->GetYScroll() - GetAbsY(), false, false);
    // A page device paints the whole first page and does not use the clip worked out above.
    if (device->IsPageDevice())
        document->PaintOnDevice(device, 1);
    else
        document->Display(left, topEdge, right - 1, bottom - 1);
    if (m_inline) {
        constexpr int kSolid = 151;
        constexpr int32_t kDarkGrey = 0x2252525;
        constexpr int32_t kLightGrey = 0x2F4F4F4;
        // Dark lines at the top and left with light ones at the bottom and right make the inline
        // frame look sunken. They are drawn after the content, over its outermost pixels, and at
        // full length whatever the clip.
        device->DrawBorderLine(x, y, m_width, 1, kSolid, kDarkGrey, true, true);
        device->DrawBorderLine(x, y, m_height, 1, kSolid, kDarkGrey, false, true);
        device->DrawBorderLine(x, y + m_height - 1, m_width, 1, kSolid, kLightGrey, true, false);
        device->DrawBorderLine(x + m_width - 1, y, m_height, 1, kSolid, kLightGrey, false, false);
    }
    // Gives the document its own scroll position back. Any return added after the scroll was
    // borrowed has to do this too, or the frame would stay scrolled to the borrowed place.
    document->SetXScroll(keptX, false, false);
    document->SetYScroll(keptY, false, false);
}
