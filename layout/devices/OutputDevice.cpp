// layout/devices/OutputDevice.cpp
// The screen device: the view, sizes and zoom, fonts and text measuring, and every drawing operation.
#include "layout/devices/OutputDevice.h"

#include "layout/devices/MeasuringWidgets.h"
#include "layout/images/Image.h"
#include "layout/images/ImageRep.h"

#include "core/memory/MemoryManager.h"
#include "core/prefs/UiColors.h"
#include "doc/style/FontDescription.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "layout/devices/DeviceViewFactory.h"
#include "layout/devices/HandCursor.h"
#include "layout/devices/OffscreenDeviceView.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "layout/devices/RadioButtonGroups.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Shared by the devices and not owned here: the object must live as long as a device may ask for a
// default colour. While null, fixed greys stand in.
const UiColors* g_interfaceColours = nullptr;

// Coordinates handed to Qt stay well inside what its raster engine handles.
constexpr int64_t kMostCoordinate = int64_t {1} << 23;
// Bounds both the pen width of a border line and the number of passes Draw3DFrame makes.
constexpr int kMostBorderWidth = 4095;
// One byte is kept for the terminating zero. Texts of this length or longer are passed on
// unconverted rather than cut.
constexpr int kScratchLength = MemoryManager::kScratchBufferSize - 1;

// CSS border styles.
constexpr int kDotted = 149;
constexpr int kDashed = 150;
constexpr int kSolid = 151;
constexpr int kDouble = 152;
constexpr int kGroove = 153;
constexpr int kRidge = 154;
constexpr int kInset = 155;
constexpr int kOutset = 156;

// This bit lies above the three colour bytes, so ToQColor and Channel do not see it.
constexpr int32_t kColourSet = 1 << 25;

// The size of a view the device makes for itself without a parent.
constexpr int kOwnViewWidth = 800;
constexpr int kOwnViewHeight = 600;

// Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue, the reverse of the usual
// RGB notation.
QColor ToQColor(int32_t packed)
{
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// Counterpart of ToQColor. The channels are masked, not clamped, so 256 would become 0; callers
// pass values from 0 to 255.
int32_t Pack(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

int Channel(int32_t packed, int shift)
{
    return (packed >> shift) & 0xFF;
}

// The scratch buffer shared with the text transform (or a local buffer without a manager).
char* ScratchBuffer()
{
    static char fallback[MemoryManager::kScratchBufferSize];
    MemoryManager* manager = MemoryManager::Instance();
    return manager ? manager->ScratchBuffer(0) : fallback;
}

// A colour counts as grey when red and blue each differ from green by less than 10. Channel 200
// gives dark 100 and light 228 in a grey, but dark 150 and light 215 otherwise, so coloured
// borders stay nearer to their own colour.
void ShadesOf(int32_t colour, int32_t* dark, int32_t* light)
{
    const int r = Channel(colour, 0);
    const int g = Channel(colour, 8);
    const int b = Channel(colour, 16);
    const bool grey = std::abs(r - g) < 10 && std::abs(b - g) < 10;
    auto darkOf = [grey](int c) { return grey ? c / 2 : c / 2 + c / 4; };
    auto lightOf = [grey](int c) { return grey ? 255 - (255 - c) / 2 : 255 - (255 - c) / 2 - (255 - c) / 4; };
    *dark = Pack(darkOf(r), darkOf(g), darkOf(b));
    *light = Pack(lightOf(r), lightOf(g), lightOf(b));
}

}  // namespace

// The view is made while the constructor still runs, and showing it can already deliver a resize
// that goes through OnResize to the owner. The owner must therefore be ready for calls before it
// has received the device pointer. UpdateSize comes last because it reads the finished view.
OutputDevice::OutputDevice(OutputDeviceOwner* owner, int scrollingMode)
    : m_scrollingMode(scrollingMode),
      m_owner(owner),
      m_metrics(QFont()),
      m_radioGroups(std::make_unique<RadioButtonGroups>())
{
    m_child = owner && owner->IsFrameOwner();
    MakeView();
    m_font.Reset();
    UpdateSize();
}

OutputDevice::~OutputDevice()
{
    // The view outlives this body by a moment, since it goes with the members; it must let go of
    // the device first, or an event during its own destruction would reach a half-destroyed
    // device.
    if (m_view)
        m_view->DropDevice();
}

OutputDevice* OutputDevice::Create(OutputDeviceOwner* owner, int scrollingMode)
{
    return new OutputDevice(owner, scrollingMode);
}

void OutputDevice::SetInterfaceColours(const UiColors* colours)
{
    g_interfaceColours = colours;
}

// Replaces whatever m_view held. A null from the factory is an accepted answer and leads to the
// device's own view, so m_view is set when this returns.
void OutputDevice::MakeView()
{
    if (DeviceViewFactory* factory = DeviceViewFactory::Installed())
        m_view.reset(factory->CreateView(this));
    if (!m_view) {
        auto view = std::make_unique<OffscreenDeviceView>(this, m_owner ? m_owner->GetViewParent() : nullptr);
        // A view without a parent (no document window) is never put on the screen: it paints
        // only when grabbed.
        if (!view->parentWidget()) {
            // Has to be set before the show() below, which would otherwise open a real window.
            view->setAttribute(Qt::WA_DontShowOnScreen);
            view->resize(kOwnViewWidth, kOwnViewHeight);
        }
        m_view = std::move(view);
    }
    m_view->SetScrollBarsOn(false, false);
    m_view->Widget()->show();
}

QAbstractScrollArea* OutputDevice::GetViewWidget() const
{
    return m_view ? m_view->Widget() : nullptr;
}

DocumentManager* OutputDevice::GetDocumentManager() const
{
    return m_owner ? m_owner->GetOwnerDocumentManager() : nullptr;
}

Window* OutputDevice::GetWindow() const
{
    return m_owner ? m_owner->GetOwnerWindow() : nullptr;
}

bool OutputDevice::IsPrintPreview() const
{
    return m_owner && m_owner->IsPrintPreview();
}

const HtmlElement* OutputDevice::GetHoverElement() const
{
    return m_owner ? m_owner->GetHoverElement() : nullptr;
}

// Document units to view pixels, rounded towards zero: at zoom 150 a value of 7 gives 10. Taking
// 64 bits lets callers pass sums such as x + width that would overflow an int, and the clamp comes
// after the multiplication.
int OutputDevice::Scale(int64_t value) const
{
    if (m_zoom != 100)
        value = value * m_zoom / 100;
    return static_cast<int>(std::clamp(value, -kMostCoordinate, kMostCoordinate));
}

// View pixels to document units. It is not an exact inverse of Scale: at zoom 150, 7 becomes 10
// and 10 comes back as 6, so values should not be sent to and fro.
int OutputDevice::Unscale(int64_t value) const
{
    if (m_zoom != 100 && m_zoom > 0)
        value = value * 100 / m_zoom;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int OutputDevice::GetWindowScale() const
{
    return m_owner ? m_owner->GetWindowScale() : m_zoom;
}

// ---- sizes, view and scrolling

void OutputDevice::UpdateSize()
{
    if (!m_view)
        return;
    // The width is that of the whole widget, scroll bar included, while the height is the visible
    // part. Any scrolling mode but 0 then holds back 16 pixels of rendering width whether or not a
    // bar is on, so switching the vertical bar does not change the width to lay out for. A view
    // 800 wide gives 784.
    m_windowWidth = m_view->Widget()->width();
    m_windowHeight = m_view->VisibleHeight();
    m_renderingWidth = m_windowWidth;
    m_renderingHeight = m_windowHeight;
    if (m_scrollingMode != 0)
        m_renderingWidth -= 16;
}

// Takes view pixels, unlike SetGeometry, whose values are document units and are scaled.
void OutputDevice::SetViewSize(int width, int height)
{
    if (m_view)
        m_view->Widget()->resize(std::max(0, width), std::max(0, height));
    UpdateSize();
}

int OutputDevice::GetRenderingViewWidth() const
{
    return Unscale(m_renderingWidth);
}

int OutputDevice::GetRenderingViewHeight() const
{
    return Unscale(m_renderingHeight);
}

int OutputDevice::GetWinWidth() const
{
    return Unscale(m_windowWidth);
}

int OutputDevice::GetWinHeight() const
{
    return Unscale(m_windowHeight);
}

void OutputDevice::ShowView(bool show, bool drop)
{
    if (show) {
        if (m_view)
            return;
        MakeView();
        // The new view goes where the last one stood; the position was kept in document units, so
        // a zoom change in between is taken into account.
        m_view->Widget()->move(Scale(m_x), Scale(m_y));
        m_view->Widget()->viewport()->update();
        return;
    }
    if (!m_view)
        return;
    // Read before the view is hidden or deleted, for the next ShowView that makes a view.
    m_x = Unscale(m_view->Widget()->x());
    m_y = Unscale(m_view->Widget()->y());
    m_view->MakeCurrent();
    m_view->Widget()->hide();
    if (drop) {
        // The same order as in the destructor: the view forgets the device before it is destroyed.
        m_view->DropDevice();
        m_view.reset();
    }
}

// The position is remembered for every device, but the widget is moved only for a frame's device;
// other views get the size alone.
void OutputDevice::SetGeometry(int x, int y, int w, int h)
{
    m_x = x;
    m_y = y;
    if (m_view) {
        m_view->Widget()->resize(std::max(0, Scale(w)), std::max(0, Scale(h)));
        if (m_child)
            m_view->Widget()->move(Scale(x), Scale(y));
    }
    UpdateSize();
}

// The order matters: the bars change the visible area, the contents size sets how far the view can
// scroll, and only then can the scroll position be reached. UpdateSize follows because a
// horizontal bar takes away visible height.
void OutputDevice::SetDocumentSize(int width, int height, int scrollX, int scrollY)
{
    m_documentWidth = width;
    m_documentHeight = height;
    if (!m_view)
        return;
    if (m_scrollingMode == 0) {
        m_verticalBarOn = m_horizontalBarOn = false;
    } else {
        // Both sides are document units. A view 600 pixels high at zoom 200 shows 300 units, so a
        // document of 400 gets a bar and one of 300 does not.
        m_verticalBarOn = GetRenderingViewHeight() < height;
        m_horizontalBarOn = GetWinWidth() < width;
    }
    m_view->SetScrollBarsOn(m_verticalBarOn, m_horizontalBarOn);
    m_view->ResizeContents(Scale(width), Scale(height));
    // The wished position is kept as given, even if the view stops short of it, because
    // MoveContents suppresses the report that would overwrite it.
    m_scrollX = scrollX;
    m_scrollY = scrollY;
    MoveContents(Scale(scrollX), Scale(scrollY));
    UpdateSize();
    if (m_scrollingMode == 0)
        m_renderingHeight = m_view->VisibleHeight();
}

void OutputDevice::SetZoom(int percent)
{
    // The lower bound also keeps zero out of the divisions by the zoom.
    m_zoom = std::clamp(percent, 20, 1000);
    // The painter's font is scaled by the zoom, so it has to be applied again although its
    // attributes are the same.
    m_font.SetChanged();
    if (m_view)
        m_view->Widget()->viewport()->update();
}

void OutputDevice::SetScrollX(int x)
{
    m_scrollX = x;
    // The other axis is passed in the view's own pixels; sending it through Unscale and Scale
    // could shift it by rounding.
    if (m_view)
        MoveContents(Scale(x), m_view->ContentsY());
}

void OutputDevice::SetScrollY(int y)
{
    m_scrollY = y;
    if (m_view)
        MoveContents(m_view->ContentsX(), Scale(y));
}

void OutputDevice::RefreshView()
{
    // Counted even when there is no view to refresh.
    ++m_refreshCount;
    if (!m_view)
        return;
    // The bars go off before the sizes are read, so that the height is measured without them;
    // SetDocumentSize switches them on again where the document needs them.
    if (m_verticalBarOn || m_horizontalBarOn) {
        m_view->SetScrollBarsOn(false, false);
        m_verticalBarOn = m_horizontalBarOn = false;
    }
    UpdateSize();
    m_view->Widget()->viewport()->update();
}

// Takes view pixels relative to the visible corner, not document units, trims them to the widget
// and adds the scroll position at the end. Rectangles wholly outside ask for no paint.
void OutputDevice::Update(int x, int y, int w, int h)
{
    if (!m_view)
        return;
    const int width = m_view->Widget()->width();
    const int height = m_view->Widget()->height();
    // Widened so that x + w cannot overflow in the tests below.
    int64_t x0 = x, y0 = y, w0 = w, h0 = h;
    if (x0 >= width || y0 >= height || x0 + w0 <= 0 || y0 + h0 <= 0)
        return;
    // The far edge is trimmed while x is still the original one. With a widget 800 wide, x -10 and
    // w 900 become w 810 here, then x 0 and w 800 in the next step.
    if (x0 + w0 >= width)
        w0 = width - x0;
    if (x0 < 0) {
        w0 += x0;
        x0 = 0;
    }
    if (y0 + h0 >= height)
        h0 = height - y0;
    if (y0 < 0) {
        h0 += y0;
        y0 = 0;
    }
    // Catches negative sizes that passed the first test, such as x 10 with w -5.
    if (w0 <= 0 || h0 <= 0)
        return;
    m_view->UpdateContents(m_view->ContentsX() + static_cast<int>(x0), m_view->ContentsY() + static_cast<int>(y0),
                           static_cast<int>(w0), static_cast<int>(h0));
}

void OutputDevice::SetCursor(int kind)
{
    // Remembered even without a view and for kinds the switch does not know; an unknown kind
    // leaves the shown cursor as it is.
    m_cursorKind = kind;
    if (!m_view)
        return;
    Qt::CursorShape shape;
    switch (kind) {
    case 0:
    case 2:
        shape = Qt::ArrowCursor;
        break;
    case 1:
        shape = Qt::CrossCursor;
        break;
    case 3:
        // The hand is a picture of its own and not a Qt shape, so it skips the common call at the
        // end.
        m_view->Widget()->viewport()->setCursor(HandCursor());
        return;
    case 5:
    case 12:
        shape = Qt::SizeHorCursor;
        break;
    case 6:
    case 10:
        shape = Qt::SizeBDiagCursor;
        break;
    case 7:
    case 9:
        shape = Qt::SizeFDiagCursor;
        break;
    case 8:
    case 11:
        shape = Qt::SizeVerCursor;
        break;
    case 13:
        shape = Qt::IBeamCursor;
        break;
    case 14:
        shape = Qt::WaitCursor;
        break;
    default:
        return;
    }
    m_view->Widget()->viewport()->setCursor(shape);
}

// ---- entry points of the view

void OutputDevice::Paint(QPainter* painter, int x, int y, int w, int h)
{
    // Valid until the end of this call. The public drawing operations test it and do nothing
    // outside a paint.
    m_painter = painter;
    // The rectangle and the painter's translation are those of the contents position the
    // paint started at; bringing the document size up to date may still move the view.
    const int cx = m_view ? m_view->ContentsX() : 0;
    const int cy = m_view ? m_view->ContentsY() : 0;
    if (m_owner)
        m_owner->UpdateDocumentSize();
    if (m_view && (m_view->ContentsX() != cx || m_view->ContentsY() != cy))
        m_view->Widget()->viewport()->update();
    // Contents pixels become edges relative to the visible corner, then document units. Scrolled
    // to 100 at zoom 200, an exposed x of 300 and width of 100 give 200 to 300, handed on as 100
    // to 150. The last two values are edges, not sizes.
    int64_t left = x - cx, top = y - cy, right = int64_t {x} + w - cx, bottom = int64_t {y} + h - cy;
    if (m_zoom != 100) {
        left = left * 100 / m_zoom;
        top = top * 100 / m_zoom;
        right = right * 100 / m_zoom;
        bottom = bottom * 100 / m_zoom;
    }
    // The painter is new and has its own font. Measuring between paints may have cleared the flag
    // without a painter to set, so without this line the first text could come out in the wrong
    // font.
    m_font.SetChanged();
    // Drawing is relative to the visible area.
    painter->save();
    // Cancels the translation the view made for its scroll position.
    painter->translate(cx, cy);
    // Qt draws a pen of width 0 one pixel wide at any scale.
    painter->setPen(QPen(ToQColor(m_colour), 0));
    if (m_owner)
        m_owner->DisplayDocument(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                 static_cast<int>(bottom));
    painter->restore();
    // The painter belongs to the paint event and ends with it, so keeping the pointer would leave
    // it dangling.
    m_painter = nullptr;
}

void OutputDevice::OnResize(int /*width*/, int /*height*/)
{
    // Before the owner is told, since it may ask for the new sizes in its answer.
    UpdateSize();
    if (!m_owner)
        return;
    m_owner->UpdateViewSize();
    // A paint follows, and brings the document size up to date.
    if (m_view)
        m_view->UpdateContents(m_view->ContentsX(), m_view->ContentsY(), 1, 1);
}

// Callers check that there is a view; this does not.
void OutputDevice::MoveContents(int x, int y)
{
    // The document asked for the move: it is not told about it again.
    m_movingContents = true;
    // The view can answer from within this call through ContentsMoved, which is why the flag is
    // raised around it and not merely set beforehand.
    m_view->SetContentsPos(x, y);
    m_movingContents = false;
}

void OutputDevice::ContentsMoved(int x, int y)
{
    // What gets past this test is a move the document did not ask for, such as the user dragging a
    // scroll bar.
    if (m_movingContents)
        return;
    m_scrollX = Unscale(x);
    m_scrollY = Unscale(y);
    if (m_owner)
        m_owner->ScrollDocument(Unscale(x), Unscale(y));
}

// Contents pixels are made relative to the visible corner before the zoom is taken out: x 500 in a
// view scrolled to 300 at zoom 200 reaches the owner as 100.
void OutputDevice::MouseDown(int x, int y, bool shift, bool control)
{
    if (m_owner && m_view)
        m_owner->MouseDown(Unscale(x - m_view->ContentsX()), Unscale(y - m_view->ContentsY()), shift, control);
}

void OutputDevice::MouseUp(int x, int y, bool shift, bool control)
{
    if (!m_owner || !m_view)
        return;
    m_owner->MouseUp(Unscale(x - m_view->ContentsX()), Unscale(y - m_view->ContentsY()), shift, control);
    // After the owner has handled the release, so that the text copied is the selection as that
    // left it.
    CopySelection();
}

void OutputDevice::MouseMove(int x, int y, bool shift, bool control)
{
    if (m_owner && m_view)
        m_owner->MouseMove(Unscale(x - m_view->ContentsX()), Unscale(y - m_view->ContentsY()), shift, control);
}

void OutputDevice::CopySelection()
{
    if (!m_owner)
        return;
    const std::string text = m_owner->GetSelectedText();
    // A click that selects nothing must not wipe what the clipboard holds.
    if (text.empty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void OutputDevice::SelectAll()
{
    if (m_owner)
        m_owner->SelectAll();
}

bool OutputDevice::Find(const char* text, int length, bool forward, bool matchCase, bool wholeWords, bool again,
                        int* match)
{
    return m_owner && text && length > 0 && m_owner->Find(text, length, forward, matchCase, wholeWords, again, match);
}

// ---- colours

int32_t OutputDevice::BackgroundColour() const
{
    // Until SetBgColor is first called, the colours of the interface apply and can change with
    // them; afterwards the device's own values do.
    if (!m_defaultBackground)
        return m_background;
    return g_interfaceColours ? g_interfaceColours->BaseColour() : Pack(0xC0, 0xC0, 0xC0);
}

int32_t OutputDevice::DarkColour() const
{
    if (!m_defaultBackground)
        return m_darkShade;
    return g_interfaceColours ? g_interfaceColours->DarkShade() : Pack(0x60, 0x60, 0x60);
}

int32_t OutputDevice::LightColour() const
{
    if (!m_defaultBackground)
        return m_lightShade;
    return g_interfaceColours ? g_interfaceColours->LightShade() : Pack(0xE0, 0xE0, 0xE0);
}

int32_t OutputDevice::GetBgColor() const
{
    return BackgroundColour();
}

void OutputDevice::SetBgColor(int32_t colour)
{
    m_background = colour;
    // The first call ends the default colours and derives the two shades; later calls replace the
    // background alone.
    if (!m_defaultBackground)
        return;
    const int r = Channel(colour, 0), g = Channel(colour, 8), b = Channel(colour, 16);
    // Each shade lies halfway to black or white: channel 0xC0 gives 0x60 and 0xE0, the same greys
    // that serve as defaults without interface colours.
    m_darkShade = Pack(r / 2, g / 2, b / 2) | kColourSet;
    m_lightShade = Pack(255 - (255 - r) / 2, 255 - (255 - g) / 2, 255 - (255 - b) / 2) | kColourSet;
    m_defaultBackground = false;
}

void OutputDevice::SetColor(int r, int g, int b)
{
    m_colour = Pack(r, g, b);
    if (m_painter) {
        // The pen is copied and given a new colour, so its width and style survive; outside a
        // paint the colour waits in m_colour for the next one.
        QPen pen = m_painter->pen();
        pen.setColor(ToQColor(m_colour));
        m_painter->setPen(pen);
    }
}

void OutputDevice::SetColorValue(int32_t colour)
{
    SetColor(Channel(colour, 0), Channel(colour, 8), Channel(colour, 16));
    // SetColor packs the three channels alone, so the full value is stored again to keep the bits
    // above them.
    m_colour = colour;
}

// ---- fonts

void OutputDevice::ApplyFont()
{
    // The setters just mark the font as changed, so every measuring or drawing of text has to pass
    // through here first.
    if (!m_font.IsChanged())
        return;
    m_font.ClearChanged();
    if (m_painter) {
        QFont font = m_font.GetFont();
        // Set on the copy, because the overline is kept beside the attributes' font and not in it.
        font.setOverline(m_font.GetOverline() != 0);
        // 16 pixels at zoom 150 become 24. The lower limit is needed for small fonts: 4 pixels at
        // zoom 20 would round to 0, which Qt does not take.
        if (m_zoom != 100 && font.pixelSize() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(int64_t {font.pixelSize()} * m_zoom / 100)));
        m_painter->setFont(font);
    }
    // Measured with the unscaled font, even during a paint, so text widths are document units and
    // the layout does not depend on the zoom.
    m_metrics = QFontMetrics(m_font.GetFont());
}

// Goes back to the font of style 0, black, without extra spacing. When there is no style manager
// or the style has no font, the current font stays and only the overline is dropped.
void OutputDevice::ResetFont()
{
    m_font.Reset();
    if (const StyleManager* manager = StyleManager::Instance()) {
        const Style* style = manager->GetStyle(0);
        if (const FontDescription* font = style ? style->GetFontAttributes() : nullptr) {
            SetFont(font->GetFont());
            // Looked up from the family just set, so that SetFontNumber compares against the font
            // really in use.
            m_fontNumber = manager->GetFontNumber(m_font.GetFamily());
        }
    }
    SetColor(0, 0, 0);
    SetLetterSpacing(0);
    SetWordSpacing(0);
}

void OutputDevice::SetBold()
{
    m_font.SetWeight(7);
}

void OutputDevice::SetNotBold()
{
    m_font.SetWeight(4);
}

bool OutputDevice::IsBold() const
{
    // Tests the weight and not the class, so a font of class 6 (weight 600) counts as bold too.
    return m_font.GetWeight() >= 600;
}

// Code 2 is italic and 1 upright; other codes leave the font as it is.
void OutputDevice::SetFontStyle(int code)
{
    if (code == 2)
        m_font.SetItalic(1);
    else if (code == 1)
        m_font.SetItalic(0);
}

// Strike-out is not touched.
void OutputDevice::SetNoDecoration()
{
    m_font.SetUnderline(0);
    m_font.SetOverline(0);
}

int OutputDevice::GetLineHeight() const
{
    // 16 pixels give 19, since 19.2 is cut and not rounded. This is computed from the size alone
    // and does not ask the metrics.
    return static_cast<int>(std::abs(m_font.GetPixelSize()) * 1.2);
}

void OutputDevice::SetLetterSpacing(int value)
{
    if (m_letterSpacing != value)
        m_letterSpacing = value;
}

void OutputDevice::SetFontNumber(int number)
{
    // Relies on m_fontNumber matching the family in use, which is why the number is stored only
    // where the family was set.
    if (number == m_fontNumber)
        return;
    const StyleManager* manager = StyleManager::Instance();
    if (number < 0) {
        // No number is the default font's family that the style manager does not list: an
        // element of that family after one of another family takes it back.
        const Style* style = manager ? manager->GetStyle(0) : nullptr;
        if (const FontDescription* font = style ? style->GetFontAttributes() : nullptr) {
            const QByteArray family = font->GetFont().family().toUtf8();
            m_font.SetFamily(family.constData());
            m_fontNumber = number;
        }
        return;
    }
    const char* name = manager ? manager->GetFontName(number) : nullptr;
    // An unknown number leaves both the family and the stored number as they were.
    if (!name)
        return;
    m_font.SetFamily(name);
    m_fontNumber = number;
}

// The reference is to the device's own metrics, which the next application of a changed font
// overwrites.
const QFontMetrics& OutputDevice::GetFontMetrics()
{
    ApplyFont();
    return m_metrics;
}

int OutputDevice::GetFontDescent()
{
    ApplyFont();
    return m_metrics.descent() + 1;
}

int OutputDevice::GetFontAscent()
{
    ApplyFont();
    return m_metrics.ascent();
}

int OutputDevice::GetFontExtraSpace()
{
    ApplyFont();
    return 0;
}

// ---- text

const char* NormalizeWhitespace(const char* text, int* length, bool collapse)
{
    // Texts that do not fit come back as they are, with the length untouched. Callers have to go
    // on with the returned pointer and length, whichever buffer that is.
    if (!text || !length || *length < 0 || *length >= kScratchLength)
        return text;
    // The result lasts until the next use of the scratch buffer, which the no-break space
    // conversion below shares.
    char* out = ScratchBuffer();
    const int n = *length;
    int j = 0;
    bool previousWhite = false;
    // Forward, byte by byte: the text may already be in the buffer.
    for (int i = 0; i < n; ++i) {
        // isspace is undefined for negative values, which Latin-1 letters would be in a signed
        // char.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool white = isspace(c) != 0;
        // Tested first, so a no-break space always yields a blank and is never collapsed away.
        if (c == 160)
            out[j++] = ' ';
        else if (!white)
            out[j++] = static_cast<char>(c);
        else if (!(collapse && i > 0 && previousWhite))
            out[j++] = ' ';
        // With collapsing, "a", blank, newline, "b" goes from 4 bytes to 3, as the second white
        // byte follows a white one. In the C locale a no-break space does not count as white here,
        // so a blank after it stays.
        previousWhite = white;
    }
    out[j] = '\0';
    *length = j;
    return out;
}

// Counts places where a blank follows a non-blank, so a run of blanks is one gap and leading
// blanks are none. "a  b c " finds 3 such places and returns 2, because the blank at the end
// separates nothing.
int CountWordGaps(const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    int gaps = 0;
    for (int i = 1; i < length; ++i) {
        if (text[i] == ' ' && text[i - 1] != ' ')
            ++gaps;
    }
    if (text[length - 1] == ' ' && gaps > 0)
        --gaps;
    return gaps;
}

namespace {

// No-break spaces read as spaces, through the scratch buffer; long texts stay as they are.
const char* NbspAsSpaces(const char* text, int length)
{
    if (!text || length < 0 || length >= kScratchLength)
        return text;
    // Replaces byte for byte, so the length stays valid for the caller, and a text already in the
    // scratch buffer can be converted in place.
    char* out = ScratchBuffer();
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        out[i] = static_cast<unsigned char>(c) == 160 ? ' ' : c;
    }
    out[length] = '\0';
    return out;
}

}  // namespace

// Width in document units at any zoom. Letter and word spacing are not part of it.
int OutputDevice::GetTextWidthRaw(const char* text, int length)
{
    ApplyFont();
    return GetMetricsTextWidth(m_metrics, text, length);
}

// Either flag turns white space into blanks; only collapseSpaces also shortens runs. The length is
// a local copy, so the caller does not see the shortened value.
int OutputDevice::GetTextWidth(const char* text, int length, bool convertSpaces, bool collapseSpaces)
{
    if (convertSpaces || collapseSpaces)
        text = NormalizeWhitespace(text, &length, collapseSpaces);
    return GetTextWidthRaw(text, length);
}

int OutputDevice::GetTextWidthNbsp(const char* text, int length)
{
    return GetTextWidthRaw(NbspAsSpaces(text, length), length);
}

void OutputDevice::DrawString(int x, int y, const char* text, int length)
{
    if (!m_painter || !text || length <= 0)
        return;
    ApplyFont();
    // y is the top of the text, while Qt draws from the baseline. The ascent comes from the
    // painter's font, which is zoomed already, so it is added after scaling: y 10 at zoom 200 with
    // an ascent of 30 gives 50.
    const int ascent = m_painter->fontMetrics().ascent();
    // Letter spacing follows every character and word spacing every blank (a justified line's
    // extra room); both are document units, scaled like the font.
    const bool letters = m_letterSpacing != 0 && m_letterSpacing != 32767;
    // Values at either limit count as no spacing.
    const bool words = m_wordSpacing != 0 && m_wordSpacing > -32767 && m_wordSpacing < 32767;
    if (!letters && !words) {
        m_painter->drawText(Scale(x), Scale(int64_t {y}) + ascent, QString::fromLatin1(text, length));
        return;
    }
    const QFont plain = m_painter->font();
    QFont spaced = plain;
    // Kept as a fraction, so that one unit at zoom 150 is 1.5 pixels and not 1.
    const double scale = m_zoom / 100.0;
    if (letters)
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing * scale);
    if (words)
        spaced.setWordSpacing(m_wordSpacing * scale);
    m_painter->setFont(spaced);
    m_painter->drawText(Scale(x), Scale(int64_t {y}) + ascent, QString::fromLatin1(text, length));
    // Puts back the font ApplyFont set. The changed flag is clear at this point, so a spaced font
    // left here would also be used for the next text.
    m_painter->setFont(plain);
}

void OutputDevice::DrawStringNbsp(int x, int y, const char* text, int length)
{
    DrawString(x, y, NbspAsSpaces(text, length), length);
}

void OutputDevice::DrawNormalizedString(int x, int y, const char* text, int length, bool convertSpaces,
                                        bool collapseSpaces)
{
    if (convertSpaces || collapseSpaces)
        text = NormalizeWhitespace(text, &length, collapseSpaces);
    DrawString(x, y, text, length);
}

void OutputDevice::DrawTextInBox(int x, int y, int w, int h, const char* text, int length)
{
    if (!m_painter)
        return;
    m_painter->save();
    DrawRectangle(x, y, w, h);
    if (text && length > 0) {
        // The label is in the application's default font at its normal size, independent of the
        // current font and the zoom.
        m_painter->setFont(QFont());
        m_painter->drawText(QRect(Scale(x), Scale(y), Scale(w), Scale(h)), Qt::AlignCenter,
                            QString::fromLatin1(text, length));
    }
    m_painter->restore();
    // The painter's font was changed behind the attributes' back.
    m_font.SetChanged();
}

int OutputDevice::DrawImage(int x, int y, int w, int h, const Image& image, bool tiled, int areaX, int areaY, int areaW,
                            int areaH)
{
    if (!m_painter || w <= 0 || h <= 0 || areaW <= 0 || areaH <= 0 || image.IsEmpty())
        return 0;
    m_painter->save();
    const int ax = Scale(areaX), ay = Scale(areaY);
    // Width and height are differences of scaled edges, so neighbouring areas meet without a gap.
    // At zoom 150, an area at 1 with width 1 covers pixels 1 and 2, and the next one starts at 3;
    // scaling the width alone would give one pixel. The clip is intersected, so the paint's own
    // clip still holds.
    m_painter->setClipRect(QRect(ax, ay, Scale(int64_t {areaX} + areaW) - ax, Scale(int64_t {areaY} + areaH) - ay),
                           Qt::IntersectClip);
    // Scaling can shrink a small image to 0 pixels, hence the lower limit of 1.
    image.Rep()->Draw(m_painter, Scale(x), Scale(y), std::max(1, Scale(w)), std::max(1, Scale(h)), tiled, ax, ay,
                      Scale(int64_t {areaX} + areaW) - ax, Scale(int64_t {areaY} + areaH) - ay);
    m_painter->restore();
    m_font.SetChanged();
    return 0;
}

// ---- drawing

void OutputDevice::DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    // Callers make sure of the painter. They pass 64-bit sums, which Scale brings back into range.
    m_painter->drawLine(Scale(x0), Scale(y0), Scale(x1), Scale(y1));
}

void OutputDevice::DrawHorizontalRule(int x, int y, int width, int height, bool shaded)
{
    if (!m_painter || width < 0 || height < 0)
        return;
    const QPen previous = m_painter->pen();
    if (!shaded) {
        m_painter->setPen(QPen(Qt::black, 0));
        m_painter->drawRect(QRect(Scale(x), Scale(y), Scale(width), Scale(height)));
    } else {
        // The last row is the one above the scaled bottom edge: scaling y + height - 1 would
        // leave the rows of a zoomed rule's last document pixel below the light edges.
        const int sx = Scale(x), sy = Scale(y);
        const int sx1 = Scale(int64_t {x} + width), sy1 = Scale(int64_t {y} + height) - 1;
        m_painter->setPen(QPen(ToQColor(DarkColour()), 0));
        m_painter->drawLine(sx, sy, sx1, sy);
        // Height 1 gets the dark top line alone, height 2 a light line below it, and from 3 up the
        // dark left and light right sides join in, which makes the rule look sunken.
        if (height > 1) {
            if (height > 2)
                m_painter->drawLine(sx, sy, sx, sy1);
            m_painter->setPen(QPen(ToQColor(LightColour()), 0));
            m_painter->drawLine(sx, sy1, sx1, sy1);
            if (height > 2)
                m_painter->drawLine(sx1, sy, sx1, sy1);
        }
    }
    // Only the colour goes back to what it was; width and style stay those of the rule's pen.
    QPen restored = m_painter->pen();
    restored.setColor(previous.color());
    m_painter->setPen(restored);
}

void OutputDevice::DrawHorizontalLine(int x, int y, int width)
{
    if (!m_painter || width < 0)
        return;
    QPen pen = m_painter->pen();
    const QPen previous = pen;
    // One pixel thick at any zoom.
    pen.setWidth(0);
    pen.setStyle(Qt::SolidLine);
    m_painter->setPen(pen);
    DrawLine(x, y, int64_t {x} + width, y);
    m_painter->setPen(previous);
}

void OutputDevice::FillEllipse(int x, int y, int w, int h)
{
    if (!m_painter || w < 0 || h < 0)
        return;
    const QPen pen = m_painter->pen();
    const QBrush brush = m_painter->brush();
    m_painter->setPen(QPen(pen.color(), 0));
    // The fill takes the pen's colour, so SetColor decides it and not the painter's brush.
    m_painter->setBrush(pen.color());
    m_painter->drawEllipse(QRect(Scale(x), Scale(y), Scale(w), Scale(h)));
    m_painter->setPen(pen);
    m_painter->setBrush(brush);
}

void OutputDevice::DrawRectangle(int x, int y, int w, int h)
{
    if (!m_painter || w < 0 || h < 0)
        return;
    m_painter->drawRect(QRect(Scale(x), Scale(y), Scale(w), Scale(h)));
}

void OutputDevice::DrawEllipse(int x, int y, int w, int h)
{
    if (!m_painter || w < 0 || h < 0)
        return;
    const QPen pen = m_painter->pen();
    const QBrush brush = m_painter->brush();
    m_painter->setPen(QPen(pen.color(), 0));
    // Without this, a brush set earlier would fill the inside.
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawEllipse(QRect(Scale(x), Scale(y), Scale(w), Scale(h)));
    m_painter->setPen(pen);
    m_painter->setBrush(brush);
}

void OutputDevice::DrawCross(int x, int y, int w, int h)
{
    if (!m_painter || w < 0 || h < 0)
        return;
    const QPen previous = m_painter->pen();
    m_painter->setPen(QPen(ToQColor(DarkColour()), 0));
    // The last column and row inside the box: x 5 with w 10 ends at 14.
    const int64_t right = int64_t {x} + w - 1, bottom = int64_t {y} + h - 1;
    DrawLine(x, y, right, bottom);
    DrawLine(right, y, x, bottom);
    m_painter->setPen(previous);
}

// For a top or left side, x and y name the first row or column of the border; for a bottom or
// right side, the last. The width grows inwards from there.
void OutputDevice::DrawBorderLine(int x, int y, int length, int width, int style, int32_t colour, bool horizontal,
                                  bool topOrLeft)
{
    if (!m_painter || length < 0 || width <= 0)
        return;
    width = std::min(width, kMostBorderWidth);
    QPen pen = m_painter->pen();
    // Colour -1 stands for the pen's current colour.
    int32_t packed = colour != -1 ? colour : Pack(pen.color().red(), pen.color().green(), pen.color().blue());
    switch (style) {
    case kDotted:
    case kDashed:
    case kSolid:
    case kDouble:
        break;
    case kGroove:
    case kRidge:
    case kInset:
    case kOutset: {
        int32_t dark, light;
        ShadesOf(packed, &dark, &light);
        // Inset and groove are dark at the top and left and light at the bottom and right; outset
        // and ridge are the reverse.
        const bool darkSide = style == kInset || style == kGroove;
        packed = (darkSide == topOrLeft) ? dark : light;
        break;
    }
    default:
        return;
    }
    // Qt centres a thick line on its coordinates, so the line is moved inwards until its outer
    // edge lies on the border's. A width of 4 gives half 2 and rest 1: a top side at row 0 is
    // drawn along row 2, a bottom side at row 9 along row 8.
    const int half = width / 2;
    const int rest = width - half - 1;
    pen.setColor(ToQColor(packed));
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(Scale(width));
    // Flat ends: a square cap would reach half the width past each end, outside the box.
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    // A bottom or right side is given by the box's last row or column; zoomed, that document
    // pixel covers several rows, and the side goes on the last of them (the one above the scaled
    // edge), so that it meets the box's end. Both ends are scaled where they stand, so the line
    // is as long as the scaled box side.
    const int sh = Scale(half), sr = Scale(rest);
    const int sx = horizontal || topOrLeft ? Scale(x) : Scale(int64_t {x} + 1) - 1;
    // At zoom 200 a bottom side at row 9 lands on pixel row 19, the last of the two rows that
    // document row covers; scaling 9 directly would give 18.
    const int sy = !horizontal || topOrLeft ? Scale(y) : Scale(int64_t {y} + 1) - 1;
    if (horizontal) {
        const int yy = topOrLeft ? sy + sh : sy - sr;
        m_painter->drawLine(sx, yy, Scale(int64_t {x} + length), yy);
    } else {
        const int xx = topOrLeft ? sx + sh : sx - sr;
        m_painter->drawLine(xx, sy, xx, Scale(int64_t {y} + length));
    }
}

// Draws nested frames from the outside in, one per unit of thickness. Raised frames are light at
// the top and left; sunken ones swap the colours.
void OutputDevice::Draw3DFrame(int x, int y, int w, int h, int thickness, bool sunken)
{
    if (!m_painter || w < 0 || h < 0 || thickness <= 0)
        return;
    thickness = std::min(thickness, kMostBorderWidth);
    const QPen previous = m_painter->pen();
    const QColor light = ToQColor(LightColour());
    const QColor dark = ToQColor(DarkColour());
    const int64_t X = x, Y = y, W = w, H = h;
    m_painter->setPen(QPen(sunken ? dark : light, 0));
    for (int64_t i = 0; i < thickness; ++i) {
        DrawLine(X + i, Y + i, X + W - i - 1, Y + i);
        DrawLine(X + i, Y + i + 1, X + i, Y + H - i - 1);
    }
    m_painter->setPen(QPen(sunken ? light : dark, 0));
    for (int64_t i = 0; i < thickness; ++i) {
        // Drawn after the top and left sides, so the bottom-left corner, which both cover, takes
        // the colour of the bottom.
        DrawLine(X + i, Y + H - i - 1, X + W, Y + H - i - 1);
        DrawLine(X + W - i - 1, Y + i + 1, X + W - i - 1, Y + H - i - 1);
    }
    QPen restored = previous;
    m_painter->setPen(restored);
}

void OutputDevice::InvertRect(int x, int y, int w, int h)
{
    if (!m_painter || w <= 0 || h <= 0)
        return;
    m_painter->save();
    // Black under NOT-XOR turns every pixel into its inverse; a second call restores it.
    m_painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // An outline would make the inverted area one pixel wider and higher than the rectangle.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(Qt::black);
    m_painter->drawRect(QRect(Scale(x), Scale(y), Scale(w), Scale(h)));
    m_painter->restore();
}

// Despite the name close to DrawRectangle, this draws a focus frame in the look of the view's
// style, or of the application's style when there is no view.
void OutputDevice::DrawRect(int x, int y, int w, int h)
{
    if (!m_painter || w <= 0 || h <= 0)
        return;
    QStyleOptionFocusRect option;
    option.rect = QRect(Scale(x), Scale(y), Scale(w), Scale(h));
    option.backgroundColor = ToQColor(BackgroundColour());
    QWidget* widget = m_view ? m_view->Widget()->viewport() : nullptr;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &option, m_painter, widget);
}

void OutputDevice::ClearRect(int left, int top, int right, int bottom)
{
    if (!m_painter || right < left || bottom < top)
        return;
    // The edges are inclusive: left 0 and right 9 are 10 columns, and equal edges still clear one.
    const int64_t w = int64_t {right} - left + 1, h = int64_t {bottom} - top + 1;
    m_painter->fillRect(QRect(Scale(left), Scale(top), Scale(w), Scale(h)), ToQColor(BackgroundColour()));
}

void OutputDevice::FillFrameGap(int x, int y, bool rotated)
{
    int width = 0, height = 0;
    // The order of the tests matters: IsPrintPreview is true only with an owner, which makes the
    // following call through m_owner possible.
    if (!IsPrintPreview() || !m_owner->GetPreviewPageSize(&width, &height) || width <= 0 || height <= 0)
        return;
    if (rotated)
        std::swap(width, height);
    // FillRectWith takes inclusive edges, hence the -1.
    FillRectWith(Pack(0xFF, 0xFF, 0xFF) | kColourSet, x, y, x + width - 1, y + height - 1);
}

void OutputDevice::FillRectWith(int32_t colour, int left, int top, int right, int bottom)
{
    if (!m_painter || right < left || bottom < top)
        return;
    const int64_t w = int64_t {right} - left + 1, h = int64_t {bottom} - top + 1;
    m_painter->fillRect(QRect(Scale(left), Scale(top), Scale(w), Scale(h)), ToQColor(colour));
}

// ---- native widget metrics

QWidget* OutputDevice::MakeMetricsParent()
{
    // As children of the viewport, the measuring widgets take its font and style, like controls
    // placed in the view.
    return m_view ? m_view->Widget()->viewport() : nullptr;
}

MeasuringWidgets& OutputDevice::Measuring()
{
    // Made on first need, so a device whose documents have no form controls creates no widgets.
    if (!m_measuring)
        m_measuring = std::make_unique<MeasuringWidgets>();
    return *m_measuring;
}

int OutputDevice::GetRadioButtonHeight()
{
    // The style gives its hint in pixels whatever the zoom, and the layout wants document units:
    // 18 pixels at zoom 200 are reported as 9.
    return Unscale(Measuring().RadioButton(MakeMetricsParent())->sizeHint().height());
}

int OutputDevice::GetRadioButtonWidth()
{
    return Unscale(Measuring().RadioButton(MakeMetricsParent())->sizeHint().width());
}

int OutputDevice::GetCheckBoxHeight()
{
    return Unscale(Measuring().CheckBox(MakeMetricsParent())->sizeHint().height());
}

int OutputDevice::GetCheckBoxWidth()
{
    return Unscale(Measuring().CheckBox(MakeMetricsParent())->sizeHint().width());
}

int OutputDevice::ZeroColumnsWidth(int columns)
{
    QWidget* parent = MakeMetricsParent();
    const QFontMetrics metrics = parent ? parent->fontMetrics() : QFontMetrics(QFont());
    QStyle* style = parent ? parent->style() : QApplication::style();
    // 20 columns with a zero 8 pixels wide and a frame width of 2 give 162 pixels before the zoom
    // is taken out. Negative counts are treated as 0, and 64 bits keep huge ones from overflowing.
    const int64_t width = int64_t {std::max(0, columns)} * metrics.horizontalAdvance(QLatin1Char('0')) +
        style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return Unscale(width);
}

int OutputDevice::GetTextAreaWidth(int columns, int /*rows*/)
{
    return ZeroColumnsWidth(columns);
}

int OutputDevice::GetTextAreaHeight(int /*columns*/, int rows)
{
    // An editor's size hint is the same for any text: the rows come from its font's line
    // spacing, plus its frame and the document's margins.
    const int lines = std::clamp(rows, 1, 1000);
    QTextEdit& edit = *Measuring().TextEdit(MakeMetricsParent());
    const QFontMetrics metrics(edit.font());
    const int margins = 2 * static_cast<int>(edit.document()->documentMargin());
    // With a line spacing of 17, 3 rows, a frame of 1 and a document margin of 4, this is 51 + 2 +
    // 8 = 61 pixels.
    return Unscale(int64_t {metrics.lineSpacing()} * lines + 2 * edit.frameWidth() + margins);
}

int OutputDevice::GetTextFieldWidth(int characters)
{
    return ZeroColumnsWidth(characters);
}

int OutputDevice::GetTextFieldHeight(int characters)
{
    // The count comes from the document, so it is bounded before a string of that length is built.
    const int count = std::clamp(characters, 0, 4096);
    QLineEdit* edit = Measuring().LineEdit(MakeMetricsParent());
    edit->setText(QString(count, QLatin1Char('X')));
    return Unscale(edit->sizeHint().height());
}

QSize OutputDevice::ButtonHint(const char* label)
{
    QPushButton* button = Measuring().PushButton(MakeMetricsParent());
    // The button is kept between calls and still has the last label, so the text has to be set
    // before the hint is read, even when it is empty.
    button->setText(QString::fromLatin1(label ? label : ""));
    return button->sizeHint();
}

int OutputDevice::GetButtonWidth(const char* label)
{
    return Unscale(ButtonHint(label).width());
}

int OutputDevice::GetButtonHeight(const char* label)
{
    return ButtonHint(label).height();
}

int OutputDevice::GetStringWidth(const char* text)
{
    QWidget* parent = MakeMetricsParent();
    const QFontMetrics metrics = parent ? parent->fontMetrics() : QFontMetrics(QFont());
    QStyle* style = parent ? parent->style() : QApplication::style();
    const QString item = QString::fromLatin1(text ? text : "");
    // Room for a combo box showing the text: the text, one spare X, the frame on both sides and a
    // scroll bar's extent. With 60, 9, a frame of 2 and an extent of 16, this is 89 pixels.
    const int64_t width = int64_t {metrics.horizontalAdvance(item)} + metrics.horizontalAdvance(QLatin1Char('X')) +
        2 * style->pixelMetric(QStyle::PM_ComboBoxFrameWidth) + style->pixelMetric(QStyle::PM_ScrollBarExtent);
    return Unscale(width);
}
