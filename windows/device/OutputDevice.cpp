// windows/device/OutputDevice.cpp
// The drawing surface of one view as the windows see it: size, zoom, scrolling, refreshes, cursor.
#include "windows/device/OutputDevice.h"

#include "windows/device/DeviceViewHooks.h"
#include "windows/device/DeviceViewFactory.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Connects a document, which works in zoomable units, with a view, which works in pixels. Sizes
// and scroll positions from the windows are stored and passed to the view, while paints, scrolling
// and mouse events from the view are converted to units and handed to the owner's current
// document. That document is looked up on each call, so a missing owner or document simply ends
// the call. Without a view the size, zoom and scroll values are still kept.
constexpr int kMaxCopiedSelection = 4096;

// A length in document units as view pixels at the zoom (truncating), and back.
int ToPixels(int units, int zoom)
{
    // The product is formed in 64 bits, since 30000000 units times 100 already exceeds an int.
    // Truncation makes a round trip lossy: 33 units at 150 percent are 49 pixels, and those
    // convert back to 32 units.
    return zoom == 100 ? units : static_cast<int>(static_cast<long long>(units) * zoom / 100);
}

int ToUnits(int pixels, int zoom)
{
    return zoom == 100 ? pixels : static_cast<int>(static_cast<long long>(pixels) * 100 / zoom);
}

void PutOnClipboard(const char* text, int length)
{
    // An empty selection leaves the clipboard's present contents alone.
    if (length <= 0 || !QGuiApplication::clipboard())
        return;
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text, length));
}

}  // namespace

OutputDevice::OutputDevice(DocumentManager* owner, int scrollMode) : m_owner(owner), m_scrollMode(scrollMode)
{
    // m_view is still null while CreateView runs, so a call back into this device during creation
    // acts as if headless.
    if (DeviceViewFactory* factory = DeviceViewFactory::Installed())
        m_view.reset(factory->CreateView(this));
    // Called from a constructor, this runs this class's UpdateSize, not an override.
    if (m_view)
        UpdateSize();
}

// Defined here because deleting m_view needs the full DeviceViewHooks type, which the header only
// declares.
OutputDevice::~OutputDevice() = default;

Window* OutputDevice::GetWindow() const
{
    return m_owner ? m_owner->GetWindow() : nullptr;
}

void OutputDevice::SetViewSize(int width, int height)
{
    m_viewWidth = std::max(0, width);
    m_viewHeight = std::max(0, height);
    UpdateSize();
}

void OutputDevice::SetZoom(int percent)
{
    // The lower bound also keeps the zoom from being zero, by which ToUnits divides.
    m_zoom = std::clamp(percent, 20, 1000);
    if (m_view)
        m_view->UpdateContents(m_view->ContentsX(), m_view->ContentsY(), m_view->ViewWidth(), m_view->ViewHeight());
}

void OutputDevice::UpdateSize()
{
    if (m_view) {
        m_viewWidth = std::max(0, m_view->VisibleWidth());
        m_viewHeight = std::max(0, m_view->VisibleHeight());
    }
    // At zoom 200 a view 800 pixels wide shows 400 units, at zoom 150 it shows 533.
    m_renderingWidth = ToUnits(m_viewWidth, m_zoom);
    m_renderingHeight = ToUnits(m_viewHeight, m_zoom);
}

void OutputDevice::SetDocumentSize(int width, int height, int scrollX, int scrollY)
{
    m_documentWidth = width;
    m_documentHeight = height;
    m_scrollX = scrollX;
    m_scrollY = scrollY;
    if (!m_view)
        return;
    if (m_scrollMode == 0) {
        m_view->SetScrollBarsOn(false, false);
    } else {
        // Both sides of the comparisons are document units. Switching a bar changes the visible
        // area, so the size is taken again right after.
        m_view->SetScrollBarsOn(m_renderingHeight < height, m_renderingWidth < width);
        UpdateSize();
    }
    // The contents are resized before they are positioned, so that the scroll position applies to
    // the new extent. At zoom 150 a document 600 units wide becomes 900 pixels.
    m_view->ResizeContents(ToPixels(width, m_zoom), ToPixels(height, m_zoom));
    m_view->SetContentsPos(ToPixels(scrollX, m_zoom), ToPixels(scrollY, m_zoom));
    UpdateSize();
}

void OutputDevice::SetScrollX(int x)
{
    m_scrollX = x;
    if (m_view)
        m_view->SetContentsPos(x, m_view->ContentsY());
}

void OutputDevice::SetScrollY(int y)
{
    m_scrollY = y;
    if (m_view)
        m_view->SetContentsPos(m_view->ContentsX(), y);
}

void OutputDevice::RefreshView()
{
    // Counted before the view check, so headless devices count refreshes too.
    ++m_refreshCount;
    if (!m_view)
        return;
    UpdateSize();
    m_view->UpdateContents(m_view->ContentsX(), m_view->ContentsY(), m_view->ViewWidth(), m_view->ViewHeight());
}

void OutputDevice::SetCursor(int kind)
{
    m_cursor = kind;
    if (m_view)
        m_view->SetCursorKind(kind);
}

void OutputDevice::Update(int x, int y, int width, int height)
{
    if (!m_view)
        return;
    const int viewWidth = m_view->ViewWidth();
    const int viewHeight = m_view->ViewHeight();
    // A rectangle wholly outside the visible area marks nothing; one that only touches the edge
    // counts as outside.
    if (x >= viewWidth || y >= viewHeight || x + width <= 0 || y + height <= 0)
        return;
    // The right edge is cut before the left, while x still has its original value. In a view 800
    // wide, x -10 with width 1000 gives width 810 here, then width 800 at x 0 below.
    if (x + width >= viewWidth)
        width = viewWidth - x;
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y + height >= viewHeight)
        height = viewHeight - y;
    if (y < 0) {
        height += y;
        y = 0;
    }
    // The clipped rectangle is relative to the visible area; adding the scrolled-to corner turns
    // it into contents pixels.
    m_view->UpdateContents(m_view->ContentsX() + x, m_view->ContentsY() + y, width, height);
}

Document* OutputDevice::CurrentDocument() const
{
    return m_owner ? m_owner->GetCurrentDoc() : nullptr;
}

Document* OutputDevice::SearchDocument() const
{
    Document* document = CurrentDocument();
    if (document && document->IsFrameset()) {
        // In a frameset the active frame's document is meant. If no other manager is active the
        // answer is null, so SelectAll and Find do nothing.
        DocumentManager* active = document->GetActiveDocManager();
        return active && active != m_owner ? active->GetCurrentDoc() : nullptr;
    }
    return document;
}

int OutputDevice::ToDocument(int pixels, int contentsPos) const
{
    // At zoom 200, contents pixel 500 with the corner at 300 is 200 pixels into the visible area,
    // or 100 units. Positions before the corner come out negative.
    return ToUnits(pixels - contentsPos, m_zoom);
}

void OutputDevice::Paint(QPainter* painter, int x, int y, int width, int height)
{
    // GetPainter answers this painter only during the call; it is set before the window updates
    // the document size and cleared at the end.
    m_painter = painter;
    if (Window* window = GetWindow())
        window->UpdateDocumentSize();
    Document* document = CurrentDocument();
    if (document && m_view) {
        const int cx = m_view->ContentsX();
        const int cy = m_view->ContentsY();
        painter->save();
        // Moves the origin to the visible corner, matching the corner-relative units that Display
        // receives. The save and restore around it give the caller its painter back unchanged.
        painter->translate(cx, cy);
        document->Display(ToDocument(x, cx), ToDocument(y, cy), ToDocument(x + width, cx), ToDocument(y + height, cy));
        painter->restore();
    }
    m_painter = nullptr;
}

void OutputDevice::OnResize(int, int)
{
    if (!m_owner)
        return;
    m_owner->UpdateViewSize();
    // One pixel is enough to request a paint, and Paint has the window update the document size.
    if (m_view)
        m_view->UpdateContents(m_view->ContentsX(), m_view->ContentsY(), 1, 1);
}

void OutputDevice::ContentsMoved(int x, int y)
{
    Document* document = CurrentDocument();
    if (!document)
        return;
    // The view reports pixels while the document scrolls in units: 300 pixels at zoom 150 are 200
    // units.
    document->SetXScroll(ToUnits(x, m_zoom), false, false);
    document->SetYScroll(ToUnits(y, m_zoom), false, false);
}

void OutputDevice::MouseDown(int x, int y, bool shift, bool control)
{
    Document* document = CurrentDocument();
    if (document && m_view)
        document->MouseDown(ToDocument(x, m_view->ContentsX()), ToDocument(y, m_view->ContentsY()), shift, control);
}

void OutputDevice::MouseUp(int x, int y, bool shift, bool control)
{
    Document* document = CurrentDocument();
    if (!document || !m_view)
        return;
    document->MouseUp(ToDocument(x, m_view->ContentsX()), ToDocument(y, m_view->ContentsY()), shift, control);
    // The selection is measured after the document has handled the release, which may have changed
    // it.
    const int length = document->GetSelectedTextLength();
    if (length > 0) {
        // One byte more than the text leaves room for a terminating zero. The copied count is
        // clamped below, so neither a negative nor a larger answer can reach past the text.
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        const int copied = document->GetSelectedText(text.data(), length + 1);
        PutOnClipboard(text.data(), std::clamp(copied, 0, length));
    }
}

void OutputDevice::MouseMove(int x, int y, bool shift, bool control)
{
    Document* document = CurrentDocument();
    if (document && m_view)
        document->MouseMove(ToDocument(x, m_view->ContentsX()), ToDocument(y, m_view->ContentsY()), shift, control);
}

void OutputDevice::CopySelection()
{
    Document* document = CurrentDocument();
    if (!document)
        return;
    // A fixed buffer holds at most 4096 bytes plus the zero, whereas MouseUp sizes its buffer to
    // the selection.
    char text[kMaxCopiedSelection + 1] = {};
    const int copied = document->GetSelectedText(text, sizeof text);
    PutOnClipboard(text, std::clamp(copied, 0, kMaxCopiedSelection));
}

void OutputDevice::SelectAll()
{
    if (Document* document = SearchDocument())
        document->SelectAll();
}

void OutputDevice::Find(const char* text, int, bool forward, bool matchCase, bool wholeWords, bool)
{
    Document* document = SearchDocument();
    if (!document)
        return;
    // A search without a match removes the selection, so an earlier hit does not stay marked.
    if (!document->FindText(text, forward, matchCase, wholeWords))
        document->ClearSelection();
}
