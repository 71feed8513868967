// layout/boxes/replaced/FormControlDrawing.cpp
// Form controls drawn from their elements on paged and text devices: frames, marks and clipped text.
#include "layout/boxes/replaced/FormControlDrawing.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// INPUT TYPE numbers.
constexpr int kCheckbox = 2;
constexpr int kRadio = 3;
constexpr int kSubmit = 4;
constexpr int kReset = 5;
constexpr int kHidden = 6;
constexpr int kPassword = 8;
constexpr int kFile = 11;
constexpr int kButton = 10;

// The KEYGEN list shows the first key size of at least this many bits, as its widget does.
constexpr int kKeygenShownBits = 2048;
// Pixels between a frame and the text inside it.
constexpr int kInset = 3;

using Kind = FormControlDrawing::Shown::Kind;

// The OPTIONs a SELECT shows, in order, with their selection (OPTGROUPs are looked into;
// options without text are left out, as the widget leaves them out).
void AddOptions(const HtmlElement* parent, FormControlDrawing::Shown& shown)
{
    for (const TreeNode* node = parent->FirstChild(); node; node = node->NextSibling()) {
        const auto* child = static_cast<const HtmlElement*>(node);
        if (child->Type() == HE_OPTGROUP) {
            AddOptions(child, shown);
            continue;
        }
        if (child->Type() != HE_OPTION)
            continue;
        std::string text = child->GetOptionText();
        if (text.empty())
            continue;
        shown.lines.push_back(std::move(text));
        shown.selected.push_back(child->IsSelected());
    }
}

// The text split at its line ends (CR LF, LF or CR).
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

std::string ButtonLabel(int type, const char* value)
{
    if (value && *value)
        return value;
    const char* word = type == kSubmit ? "Submit" : type == kReset ? "Reset" : nullptr;
    return word ? QCoreApplication::translate("FormObject", word).toLatin1().toStdString() : std::string();
}

// The text cut to at most `cells` bytes, then filled up to them with `fill`.
std::string Fitted(const std::string& text, int cells, char fill)
{
    if (cells <= 0)
        return std::string();
    std::string out = text.substr(0, static_cast<size_t>(cells));
    out.resize(static_cast<size_t>(cells), fill);
    return out;
}

void DrawTextLine(OutputDevice* device, int x, int y, const std::string& text)
{
    if (!text.empty())
        device->DrawString(x, y, text.data(), static_cast<int>(text.size()));
}

// A plain outline, which paper shows better than a shaded frame: (x, y) to (x + w - 1, y + h - 1).
void Frame(OutputDevice* device, int x, int y, int w, int h)
{
    device->DrawRectangle(x, y, std::max(0, w - 1), std::max(0, h - 1));
}

// Limits the painter to the box while the drawing is in it.
class PainterClip {
public:
    PainterClip(OutputDevice* device, int x, int y, int w, int h) : m_painter(device->GetPainter())
    {
        if (!m_painter)
            return;
        m_painter->save();
        m_painter->setClipRect(QRect(device->Scale(x), device->Scale(y), device->Scale(w), device->Scale(h)),
                               Qt::IntersectClip);
    }
    ~PainterClip()
    {
        if (m_painter)
            m_painter->restore();
    }
    PainterClip(const PainterClip&) = delete;
    PainterClip& operator=(const PainterClip&) = delete;

private:
    QPainter* m_painter;
};

}  // namespace

FormControlDrawing::Shown FormControlDrawing::Read(const HtmlElement* element)
{
    Shown shown;
    if (!element)
        return shown;
    switch (element->Type()) {
    case HE_TEXTAREA:
        shown.kind = Kind::TextArea;
        shown.lines = SplitLines(element->GetTextAreaText());
        return shown;
    case HE_KEYGEN:
        shown.kind = Kind::DropDown;
        for (int n = 1; KeygenKeySize(n) != 0; ++n) {
            if (KeygenKeySize(n) >= kKeygenShownBits) {
                shown.lines.push_back(std::to_string(KeygenKeySize(n)));
                break;
            }
        }
        return shown;
    case HE_SELECT: {
        const int size = element->GetNumberAttr(ATTR_SIZE, 0);
        shown.kind = size > 1 || element->IsMultiple() ? Kind::List : Kind::DropDown;
        AddOptions(element, shown);
        if (shown.kind == Kind::DropDown) {
            // One row: the first selected option, else the first one.
            const auto first = std::find(shown.selected.begin(), shown.selected.end(), true);
            const size_t index =
                first == shown.selected.end() ? 0 : static_cast<size_t>(first - shown.selected.begin());
            std::vector<std::string> one;
            if (index < shown.lines.size())
                one.push_back(shown.lines[index]);
            shown.lines = std::move(one);
            shown.selected.clear();
        }
        return shown;
    }
    case HE_INPUT:
        break;
    default:
        return shown;
    }
    const int type = element->GetInputType();
    const char* value = element->GetValue();
    switch (type) {
    case kHidden:
        break;
    case kCheckbox:
    case kRadio:
        shown.kind = type == kCheckbox ? Kind::CheckBox : Kind::Radio;
        shown.on = element->IsChecked();
        break;
    case kSubmit:
    case kReset:
    case kButton:
        shown.kind = Kind::Button;
        shown.lines.push_back(ButtonLabel(type, value));
        break;
    case kPassword:
        shown.kind = Kind::Field;
        shown.lines.emplace_back(value ? std::strlen(value) : 0, '*');
        break;
    default:
        // Text fields, and file fields, which never show a file name of the page's.
        shown.kind = Kind::Field;
        shown.lines.emplace_back(value && type != kFile ? value : "");
        break;
    }
    return shown;
}

void FormControlDrawing::Draw(OutputDevice* device, const HtmlElement* element, int x, int y, int w, int h)
{
    if (!device || w <= 0 || h <= 0)
        return;
    const Shown shown = Read(element);
    if (shown.kind == Kind::None)
        return;
    if (device->IsTextDevice())
        DrawAsText(device, shown, x, y, w, h);
    else
        DrawOnPage(device, shown, x, y, w, h);
}

void FormControlDrawing::DrawOnPage(OutputDevice* device, const Shown& shown, int x, int y, int w, int h)
{
    const int lineHeight = std::max(1, device->GetFontMetrics().lineSpacing());
    const std::string first = shown.lines.empty() ? std::string() : shown.lines.front();
    const int middle = y + std::max(0, (h - lineHeight) / 2);
    switch (shown.kind) {
    case Kind::None:
        return;
    case Kind::CheckBox:
    case Kind::Radio: {
        const int side = std::max(4, std::min(w, h) - 4);
        const int bx = x + (w - side) / 2;
        const int by = y + (h - side) / 2;
        if (shown.kind == Kind::CheckBox) {
            device->DrawRectangle(bx, by, side - 1, side - 1);
            if (shown.on)
                device->DrawCross(bx + 3, by + 3, side - 6, side - 6);
        } else {
            device->DrawEllipse(bx, by, side, side);
            if (shown.on)
                device->FillEllipse(bx + side / 4, by + side / 4, side - side / 2, side - side / 2);
        }
        return;
    }
    case Kind::Button: {
        Frame(device, x, y, w, h);
        const PainterClip clip(device, x + 2, y + 2, w - 4, h - 4);
        const int textWidth = device->GetTextWidthRaw(first.data(), static_cast<int>(first.size()));
        DrawTextLine(device, x + std::max(kInset, (w - textWidth) / 2), middle, first);
        return;
    }
    case Kind::Field: {
        Frame(device, x, y, w, h);
        const PainterClip clip(device, x + 2, y + 2, w - 4, h - 4);
        DrawTextLine(device, x + kInset + 1, middle, first);
        return;
    }
    case Kind::DropDown: {
        Frame(device, x, y, w, h);
        const int arrow = std::min(h, w / 3);
        Frame(device, x + w - arrow - 2, y + 2, arrow, h - 4);
        const PainterClip clip(device, x + 2, y + 2, w - arrow - 6, h - 4);
        DrawTextLine(device, x + kInset + 1, middle, first);
        return;
    }
    case Kind::List:
    case Kind::TextArea: {
        Frame(device, x, y, w, h);
        const PainterClip clip(device, x + 2, y + 2, w - 4, h - 4);
        int top = y + 2;
        for (size_t i = 0; i < shown.lines.size() && top < y + h - 2; ++i, top += lineHeight) {
            DrawTextLine(device, x + kInset + 1, top, shown.lines[i]);
            if (i < shown.selected.size() && shown.selected[i])
                device->InvertRect(x + 2, top, w - 4, lineHeight);
        }
        return;
    }
    }
}

void FormControlDrawing::DrawAsText(OutputDevice* device, const Shown& shown, int x, int y, int w, int h)
{
    const int cell = std::max(1, device->GetTextWidthRaw("X", 1));
    const int row = std::max(1, device->GetLineHeight());
    // At least the two brackets and one cell between them.
    const int cells = std::max(3, w / cell);
    // A line's text lands in the row nearest its top, which the cells of a text device put
    // above the top of a taller control beside it: the control is written half a row
    // higher, so that it shares the row with its label.
    const int middle = y - row / 2;
    const std::string first = shown.lines.empty() ? std::string() : shown.lines.front();
    switch (shown.kind) {
    case Kind::None:
        return;
    case Kind::CheckBox:
    case Kind::Radio: {
        // In brackets where three cells fit, else the mark alone.
        const bool box = shown.kind == Kind::CheckBox;
        const char* mark = box ? (shown.on ? "X" : "_") : (shown.on ? "*" : "o");
        if (cells >= 3 && w >= 3 * cell)
            DrawTextLine(device, x, middle, std::string(box ? "[" : "(") + (shown.on ? mark : " ") + (box ? "]" : ")"));
        else
            DrawTextLine(device, x, middle, mark);
        return;
    }
    case Kind::Button:
        DrawTextLine(device, x, middle, "[" + first.substr(0, static_cast<size_t>(cells - 2)) + "]");
        return;
    case Kind::Field:
        DrawTextLine(device, x, middle, "[" + Fitted(first, cells - 2, '_') + "]");
        return;
    case Kind::DropDown:
        DrawTextLine(device, x, middle, "[" + Fitted(first, std::max(1, cells - 3), ' ') + "v]");
        return;
    case Kind::List:
    case Kind::TextArea: {
        const int rows = std::max(1, h / row);
        for (int i = 0; i < rows; ++i) {
            const size_t index = static_cast<size_t>(i);
            const std::string line = index < shown.lines.size() ? shown.lines[index] : std::string();
            if (shown.kind == Kind::List) {
                const bool on = index < shown.selected.size() && shown.selected[index];
                DrawTextLine(device, x, middle + i * row,
                             std::string(on ? "[*" : "[ ") + Fitted(line, cells - 3, ' ') + "]");
            } else {
                DrawTextLine(device, x, middle + i * row, "[" + Fitted(line, cells - 2, ' ') + "]");
            }
        }
        return;
    }
    }
}
