// dom/elements/StyleObject.cpp
// An element's style object (class "CSSStyleDeclaration"): its reads and writes go to the page's formatted styles.
#include "dom/elements/StyleObject.h"

#include "doc/css/CssNames.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Decides which setter PutName calls and which value types it sends back to the engine for
// conversion.
enum class StyleKind {
    kText,    // written as text only
    kNumber,  // written as a number only; the engine converts other values
    kColour,  // written as text or as a number
};

struct StyleName {
    const char* name;
    int property;
    StyleKind kind;
    const char* unset;  // the text answered when the document has none; null: not answered
};

// Names are matched with case. Two names may share one property: "left" and "pixelLeft" read and
// write the same number. A new row needs no other code unless its property has a special value, as
// zIndex does.
constexpr StyleName kNames[] = {
    {"visibility", CSS_PROPERTY_VISIBILITY, StyleKind::kText, "visible"},
    {"clip", CSS_PROPERTY_CLIP, StyleKind::kText, "rect()"},
    {"pixelLeft", CSS_PROPERTY_LEFT, StyleKind::kNumber, nullptr},
    {"left", CSS_PROPERTY_LEFT, StyleKind::kNumber, nullptr},
    {"pixelTop", CSS_PROPERTY_TOP, StyleKind::kNumber, nullptr},
    {"top", CSS_PROPERTY_TOP, StyleKind::kNumber, nullptr},
    {"pixelWidth", CSS_PROPERTY_WIDTH, StyleKind::kNumber, nullptr},
    {"pixelHeight", CSS_PROPERTY_HEIGHT, StyleKind::kNumber, nullptr},
    {"zIndex", CSS_PROPERTY_Z_INDEX, StyleKind::kNumber, nullptr},
    {"color", CSS_PROPERTY_COLOR, StyleKind::kColour, nullptr},
    {"backgroundColor", CSS_PROPERTY_BACKGROUND_COLOR, StyleKind::kColour, ""},
    {"background", CSS_PROPERTY_BACKGROUND, StyleKind::kColour, nullptr},
};

const StyleName* Find(const char* name)
{
    for (const StyleName& entry : kNames)
        if (std::strcmp(name, entry.name) == 0)
            return &entry;
    return nullptr;
}

// A script number as the document's integer: truncated, NaN as 0, held to the int range.
int Truncated(double number)
{
    // Tested first, because NaN would pass through the clamp unchanged, and casting it to int is
    // undefined.
    if (std::isnan(number))
        return 0;
    // Held to the range before the cast, which would be undefined outside it: 12.9 gives 12, -3.7
    // gives -3 and 1e12 gives INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(number), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

// The right to reach the page is checked again on each read and write, because a style object can
// be passed to a script of another page. Null covers a refused script, a lost environment and a
// page without an HTML document alike.
HtmlDocument* StyleObject::Page() const
{
    DomEnvironment* environment = GetEnvironment();
    FramesDocument* page = environment ? environment->GetDocument() : nullptr;
    if (!page || !m_element || !ScriptOrigin::RunningMayReach(page))
        return nullptr;
    return page->GetHtmlDocument();
}

int StyleObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    const StyleName* entry = Find(name);
    // The page is asked for only when the name is known, so unknown names skip the access check
    // and stay plain properties.
    HtmlDocument* html = entry ? Page() : nullptr;
    if (!html)
        return 0;
    if (entry->kind == StyleKind::kNumber) {
        const int number = html->GetStyleNumber(m_element, entry->property);
        // The automatic z-index is a reserved number in the document; it is caught here so that
        // scripts read "auto" and not that number.
        if (entry->property == CSS_PROPERTY_Z_INDEX && number == HtmlDocument::kAutoZIndex)
            return host_arguments::AnswerText(m_text, "auto", result);
        if (result)
            *result = ES_HostValue::Number(number);
        return 1;
    }
    const std::optional<std::string> text = html->GetStyleString(m_element, entry->property);
    if (text)
        return host_arguments::AnswerText(m_text, *text, result);
    // With no text in the document, "visibility" answers "visible" and "backgroundColor" an empty
    // text, while "color" is not answered at all.
    return entry->unset ? host_arguments::AnswerText(m_text, entry->unset, result) : 0;
}

// The return value steers the engine. The AS_STRING and AS_NUMBER answers change nothing in the
// document and ask for the value in that type; ACCEPTED leaves the property to the script object.
int StyleObject::PutName(const char* name, const ES_HostValue* value, ES_Object*, void*)
{
    const StyleName* entry = Find(name);
    HtmlDocument* html = entry ? Page() : nullptr;
    if (!html)
        return ES_HOST_PUT_ACCEPTED;
    const bool isText = value->tag == ES_HostValue::HV_STRING && value->value.string;
    const bool isNumber = value->tag == ES_HostValue::HV_NUMBER;
    switch (entry->kind) {
    case StyleKind::kText:
        if (!isText)
            return ES_HOST_PUT_AS_STRING;
        html->SetStyleString(m_element, entry->property, value->value.string);
        break;
    case StyleKind::kNumber:
        if (!isNumber)
            return ES_HOST_PUT_AS_NUMBER;
        html->SetStyleNumber(m_element, entry->property, Truncated(value->value.number));
        break;
    case StyleKind::kColour:
        // Both types are taken as they come: 255 goes in as a number, "red" as text. Only other
        // values, such as a boolean, are sent back to be made into text.
        if (isNumber)
            html->SetStyleNumber(m_element, entry->property, Truncated(value->value.number));
        else if (isText)
            html->SetStyleString(m_element, entry->property, value->value.string);
        else
            return ES_HOST_PUT_AS_STRING;
        break;
    }
    // Handled: the engine keeps no copy, so the next read asks the document again.
    return ES_HOST_PUT_REFUSED;
}
