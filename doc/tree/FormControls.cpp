// doc/tree/FormControls.cpp
// Form controls get their widget objects, measured by the output device and started from the saved values; image-map outlines.
#include "doc/attr/AttrValue.h"
#include "doc/attr/NumberList.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/ElementDevice.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>

namespace {

// Not owned here: the factory's own destructor clears it.
FormObjectFactory* g_factory = nullptr;

// The last of the sizes is 512 + 256 x 10 = 3072 bits.
constexpr int kKeygenSizes = 11;
// KEYGEN preselects the first key size at least this long (shorter keys are no longer safe).
constexpr int kKeygenPreselectBits = 2048;

// Whether the index is among the comma-separated decimal indices of the saved text.
bool ListsIndex(const char* text, int index)
{
    // Reads "0,3" as 0, then 3. Text that starts no number ends the loop, since strtol would then
    // not move on; null or empty text lists nothing.
    for (const char* p = text; p && *p;) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p)
            break;
        if (n == index)
            return true;
        p = *end == ',' ? end + 1 : end;
    }
    return false;
}

// A value that is present wins even when it is empty; only a null value gets the translated
// default for its type.
std::string ButtonLabel(int type, const char* value)
{
    if (value)
        return value;
    switch (type) {
    case 4:
        return QCoreApplication::translate("logtree", "Submit").toStdString();
    case 5:
        return QCoreApplication::translate("logtree", "Reset").toStdString();
    case 10:
        return QCoreApplication::translate("logtree", "Button").toStdString();
    default:
        return std::string();
    }
}

}  // namespace

// Only the installed factory clears the pointer, so destroying one that was already replaced
// leaves its successor installed.
FormObjectFactory::~FormObjectFactory()
{
    if (g_factory == this)
        g_factory = nullptr;
}

void FormObjectFactory::Install(FormObjectFactory* factory)
{
    g_factory = factory;
}

FormObjectFactory* FormObjectFactory::Installed()
{
    return g_factory;
}

// The 0 outside the range also ends the loop that fills a KEYGEN list.
int KeygenKeySize(int n)
{
    return n >= 1 && n <= kKeygenSizes ? 512 + 256 * (n - 1) : 0;
}

// Works in two modes. With widthOut it only measures and answers null; without it the same
// measured size goes into the new widget. The given width and height, when positive, replace
// measured ones except for radio buttons and check boxes.
FormObject* HtmlElement::CreateFormObject(ElementDevice* device, FormValueList* values, int* widthOut, int givenWidth,
                                          int givenHeight, int flag, int* heightOut)
{
    if (OfType(HE_SELECT) || OfType(HE_KEYGEN))
        return CreateSelectionObject(device, values, widthOut, flag, heightOut);
    const int type = GetInputType();
    const char* value = GetValue();
    int columns = 0;
    int rows = 0;
    int size = 0;
    if (type == 1) {
        columns = GetCols();
        rows = GetRows();
        size = GetInputSize();
    } else if (type == 8) {
        size = GetInputSize();
    }
    const bool multiLine = type == 1 && rows > 0 && columns > 0;

    int width = 0;
    int height = 0;
    if (type == 3) {
        width = device->GetRadioWidth();
        height = device->GetRadioHeight();
    } else if (type == 2) {
        width = device->GetCheckboxWidth();
        height = device->GetCheckboxHeight();
    } else {
        // The form font must be set before the text measurements below, which depend on it.
        device->SetFormFont();
        if (multiLine) {
            width = givenWidth > 0 ? givenWidth : device->GetTextAreaWidth(columns, rows);
            height = givenHeight > 0 ? givenHeight : device->GetTextAreaHeight(columns, rows);
        } else if (type != 6) {
            // A given width leaves the control its measured height.
            if (size > 0) {
                // The field is measured one character wider than its SIZE: 20 gives the width of
                // 21.
                width = device->GetFieldWidth(size + 1);
                height = device->GetFieldHeight(size + 1);
            } else {
                const std::string label = ButtonLabel(type, value);
                width = device->GetButtonWidth(label.c_str());
                height = device->GetButtonHeight(label.c_str());
            }
            if (givenWidth > 0)
                width = givenWidth;
            if (givenHeight > 0)
                height = givenHeight;
        }
    }
    // Measuring ends before the factory is asked for, so it works with none installed. The height
    // is handed out only together with the width.
    if (widthOut) {
        *widthOut = width;
        if (heightOut)
            *heightOut = height;
        return nullptr;
    }
    FormObjectFactory* factory = FormObjectFactory::Installed();
    if (!factory || type == 6)
        return nullptr;

    const char* saved = nullptr;
    // The record and its text are told apart: a record with null text leaves a text control its
    // page value, but leaves a check box or radio button unchecked.
    const bool hasRecord = values && values->GetValue(GetFormElementId(), saved);
    std::string initial;
    if (saved)
        initial = saved;
    else if (OfType(HE_TEXTAREA))
        initial = GetTextAreaText();
    else if (value)
        initial = value;
    // Keeps an empty starting text apart from none: the first is passed as "", the second as null.
    const bool hasInitial = saved || OfType(HE_TEXTAREA) || value;

    if (type == 2 || type == 3) {
        // A record overrides the page's CHECKED in both directions.
        const bool checked = hasRecord ? saved != nullptr : IsChecked();
        if (type == 3 && values)
            values->SetRadioFlag();
        return factory->CreateCheckable(device, type, values ? values->GetSerial() : 0, checked, GetName(), value,
                                        this);
    }
    // Points into the local string, so it is valid only during the factory call.
    const char* text = hasInitial ? initial.c_str() : nullptr;
    if (multiLine)
        return factory->CreateTextArea(device, columns, rows, text, width, height, this, flag);
    return factory->CreateInput(device, type, size, GetMaxLength(), text, width, height, this, flag);
}

// Follows the same two modes as CreateFormObject: with widthOut no object is made and the entries
// are only measured, otherwise they are added to a new selection.
FormObject* HtmlElement::CreateSelectionObject(ElementDevice* device, FormValueList* values, int* widthOut, int flag,
                                               int* heightOut)
{
    const int size = GetNumberAttr(ATTR_SIZE, 0);
    // A missing, zero or negative SIZE gives one row. A multiple choice with one row gets four,
    // even when the page asks for SIZE=1.
    int rows = size > 0 ? size : 1;
    const bool multiple = IsMultiple();
    if (multiple && rows == 1)
        rows = 4;
    FormObjectFactory* factory = FormObjectFactory::Installed();
    FormObject* object = nullptr;
    if (!widthOut) {
        object = factory ? factory->CreateSelection(device, multiple, rows, this, flag) : nullptr;
        if (!object)
            return nullptr;
        factory->BeginOptions(object);
    }
    int widest = 0;
    if (OfType(HE_SELECT)) {
        // One index runs through the whole list, including the options inside groups, so that it
        // matches the indices in the saved text.
        int index = 0;
        for (TreeNode* node = FirstChild(); node; node = node->NextSibling()) {
            const int width = static_cast<HtmlElement*>(node)->AddSelectOptions(device, values, object, this, index);
            if (width > widest)
                widest = width;
        }
    } else {
        bool preselected = false;
        for (int n = 1; KeygenKeySize(n) != 0; ++n) {
            const std::string text = std::to_string(KeygenKeySize(n));
            if (object) {
                // Only the first size that is long enough is selected: choice 7, as 512 + 256 x 6
                // = 2048.
                const bool selected = !preselected && KeygenKeySize(n) >= kKeygenPreselectBits;
                preselected = preselected || selected;
                factory->AddOption(object, text.c_str(), selected);
            } else {
                const int width = device->MeasureText(text.c_str(), static_cast<int>(text.size()));
                if (width > widest)
                    widest = width;
            }
        }
    }
    // Called after the last option, closing what BeginOptions started.
    if (object)
        factory->UpdateWidth(object);
    // The width is that of the widest entry plus 8 units; the height is that of a field for one
    // row, else of a text area with that many rows.
    if (widthOut) {
        *widthOut = widest + 8;
        if (heightOut) {
            device->SetFormFont();
            *heightOut = rows == 1 ? device->GetFieldHeight(1) : device->GetTextAreaHeight(1, rows);
        }
    }
    return object;
}

// Returns the widest option text at or below this node and advances index for each option taken.
// Groups recurse; any other node that is not an option counts as width 0.
int HtmlElement::AddSelectOptions(ElementDevice* device, FormValueList* values, FormObject* object, HtmlElement* select,
                                  int& index)
{
    if (OfType(HE_OPTGROUP)) {
        int widest = 0;
        for (TreeNode* node = FirstChild(); node; node = node->NextSibling()) {
            const int width = static_cast<HtmlElement*>(node)->AddSelectOptions(device, values, object, select, index);
            if (width > widest)
                widest = width;
        }
        return widest;
    }
    if (!OfType(HE_OPTION))
        return 0;
    const std::string text = GetOptionText();
    // An option with empty text is left out before the index advances, so it takes no position in
    // the list.
    if (text.empty())
        return 0;
    // The saved text lists the indices of the list's selected items: the options it shows.
    const int position = index++;
    const char* saved = nullptr;
    bool selected = IsSelected();
    // A record replaces the page's SELECTED entirely: with null saved text no option is selected.
    if (values && values->GetValue(select->GetFormElementId(), saved))
        selected = ListsIndex(saved, position);
    const int width = device->GetStringWidth(text.c_str(), static_cast<int>(text.size()));
    if (object)
        FormObjectFactory::Installed()->AddOption(object, text.c_str(), selected);
    return width;
}

// Shifts the stored coordinates by (dx, dy) for drawing. An area with no coordinates, or too few
// for its shape, draws nothing and leaves rect as it was.
void HtmlElement::DrawAreaOutline(ElementDevice* device, int dx, int dy, int mode, int* rect) const
{
    if (!OfType(HE_AREA))
        return;
    const auto* coords = reinterpret_cast<const NumberList*>(GetAttr(ATTR_COORDS, ATTR_TYPE_NUMBER_LIST, 0));
    if (!coords || !coords->numbers)
        return;
    const int32_t* n = coords->numbers;
    switch (GetShape()) {
    case 1:
        if (coords->count >= 4) {
            if (rect) {
                rect[0] = n[0] + dx;
                rect[1] = n[1] + dy;
                rect[2] = n[2] + dx;
                rect[3] = n[3] + dy;
            }
            // The coordinates are two corners, but DrawRect takes a size: 10,20,50,40 is drawn 40
            // wide and 20 high, while rect receives the shifted corners.
            device->DrawRect(n[0] + dx, n[1] + dy, n[2] - n[0], n[3] - n[1]);
        }
        break;
    case 2:
        if (coords->count >= 3)
            device->DrawAreaCircle(dx, dy, n, mode, rect);
        break;
    case 3:
        // Two numbers make a point and an odd last one is ignored: 7 numbers give 3 points.
        if (coords->count >= 2)
            device->DrawAreaPolygon(dx, dy, n, coords->count / 2, mode, rect);
        break;
    default:
        break;
    }
}
