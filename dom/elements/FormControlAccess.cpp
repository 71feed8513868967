// dom/elements/FormControlAccess.cpp
// How element objects reach a form control: its layout box and widget, its value text, and writes into it.
#include "dom/elements/FormControlAccess.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"

#include <algorithm>
#include <vector>

namespace {

// Tells whether the element lies somewhere below the ancestor. The climb starts at the parent, so
// an element is not within itself, and null is within nothing. WrittenValue uses it to end a tree
// walk at the first element past the SELECT.
bool Within(const HtmlElement* element, const HtmlElement* ancestor)
{
    for (const HtmlElement* e = element ? element->ParentElement() : nullptr; e; e = e->ParentElement())
        if (e == ancestor)
            return true;
    return false;
}

}  // namespace

LayoutBox* FormControlAccess::BoxOf(FramesDocument* page, const HtmlElement* element)
{
    HtmlDocument* html = page ? page->GetHtmlDocument() : nullptr;
    LayoutBox* root = html ? html->GetRootBox() : nullptr;
    return root && element ? root->GetElementBox(element) : nullptr;
}

// The box type is tested before the cast, since BoxOf answers boxes of every type and only a
// KindFormControl box may be read as a FormControlBox. The pointer can still be null for such a
// box, so callers test the result.
FormObject* FormControlAccess::ControlOf(FramesDocument* page, const HtmlElement* element)
{
    LayoutBox* box = BoxOf(page, element);
    if (!box || box->GetType() != LayoutBox::KindFormControl)
        return nullptr;
    return static_cast<FormControlBox*>(box)->GetFormObjectPointer();
}

int FormControlAccess::OptionIndex(HtmlElement* option, HtmlElement** select)
{
    // Cleared first, so that the caller sees null with each answer of -1.
    if (select)
        *select = nullptr;
    if (!option || option->Type() != HE_OPTION)
        return -1;
    HtmlElement* list = option->ParentElement();
    // The SELECT need not be the direct parent: elements between it and the OPTION are climbed
    // over.
    while (list && list->Type() != HE_SELECT)
        list = list->ParentElement();
    if (!list)
        return -1;
    if (select)
        *select = list;
    // Counts the OPTION elements met before this one in tree order, so the third option gets 2.
    // The option is inside the list, so the walk meets it before it leaves the list.
    int index = 0;
    for (HtmlElement* e = list->NextInTree(); e && e != option; e = e->NextInTree())
        index += e->Type() == HE_OPTION ? 1 : 0;
    return index;
}

// The value by the element's attributes alone, for when no widget can be asked. No value (nullopt)
// and an empty value are different answers: an unchecked box gives the first, a text input without
// VALUE the second.
std::optional<std::string> FormControlAccess::WrittenValue(HtmlElement* element)
{
    switch (element->Type()) {
    case HE_INPUT: {
        const int type = element->GetInputType();
        const char* value = element->GetValue();
        if (type == kCheckbox || type == kRadio) {
            if (!element->IsChecked())
                return std::nullopt;
            // A checked box without VALUE still has to give a text, and that is "on".
            return std::string(value ? value : "on");
        }
        return std::string(value ? value : "");
    }
    case HE_TEXTAREA:
        return element->GetTextAreaText();
    case HE_SELECT: {
        // The first selected option; a list of one row shows its first option without one.
        int index = 0;
        int options = 0;
        int selected = -1;
        for (HtmlElement* e = element->NextInTree(); e && Within(e, element); e = e->NextInTree()) {
            if (e->Type() != HE_OPTION)
                continue;
            if (selected < 0 && e->IsSelected())
                selected = index;
            ++index;
            ++options;
        }
        // With three options and none selected, a single-choice list gives "0" and a multiple one
        // gives the empty text; with the second and third selected, either gives "1".
        if (selected < 0 && !element->IsMultiple() && options > 0)
            selected = 0;
        if (selected < 0)
            return std::string();
        return std::to_string(selected);
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> FormControlAccess::ValueText(FramesDocument* page, HtmlElement* element)
{
    if (!element)
        return std::nullopt;
    // A hidden input is never laid out: its value is the one the page gave it.
    if (element->Type() == HE_INPUT && element->GetInputType() == kHidden)
        return WrittenValue(element);
    LayoutBox* box = BoxOf(page, element);
    if (!box)
        return std::nullopt;
    // The box is already at hand here, so the widget is taken from it directly. ControlOf would
    // answer null both for no box and for no widget, and the two must differ: no box gives no
    // value, no widget falls back to WrittenValue.
    FormObject* control = box->GetType() == LayoutBox::KindFormControl
        ? static_cast<FormControlBox*>(box)->GetFormObjectPointer()
        : nullptr;
    if (!control)
        return WrittenValue(element);
    if (!control->GivesValue())
        return std::nullopt;
    // Read whole: first the length, then the text.
    const int length = control->GetValue(nullptr, 0);
    if (length <= 0)
        return std::string();
    // One more than the length, to leave room for a closing zero. The second answer is held
    // between 0 and the first: with a length of 5 and a second answer of 6, five characters are
    // taken.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const int read = control->GetValue(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(std::clamp(read, 0, length)));
}

// Needs a widget: unlike ValueText, it has no fallback to the attributes, and false tells the
// caller that nothing was written. An empty text is a valid value; a null one is refused.
bool FormControlAccess::WriteValue(FramesDocument* page, HtmlElement* element, const char* text)
{
    FormObject* control = ControlOf(page, element);
    if (!control || !text)
        return false;
    control->SetValue(text);
    return true;
}

bool FormControlAccess::SetOptionSelected(FramesDocument* page, HtmlElement* option, bool selected)
{
    HtmlElement* select = nullptr;
    const int index = OptionIndex(option, &select);
    // The SELECT is looked up only for a valid index, as the option itself has no widget here; the
    // list's widget is told which row to change.
    FormObject* control = index >= 0 ? ControlOf(page, select) : nullptr;
    if (!control)
        return false;
    control->SetSelected(index, selected);
    return true;
}
