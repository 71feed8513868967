// dom/elements/ElementProperties.cpp
// The names an element object answers and takes: the element type's own, its attributes by value type, its box's offsets, parent and document.
#include "dom/elements/ElementProperties.h"

#include "core/dialogs/MessageBoxService.h"
#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrContext.h"
#include "doc/css/CssNames.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/tree/HtmlElement.h"
#include "dom/elements/FormControlAccess.h"
#include "dom/elements/FormControlGroupObject.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "dom/document/DocumentObject.h"
#include "dom/elements/ElementObject.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/images/DocumentImageList.h"
#include "layout/properties/LayoutValues.h"
#include "url/names/UrlScheme.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/window/Window.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using host_arguments::Is;

namespace {

// Text of the password question.
constexpr int kPasswordQuestion = 21430;

// The gate for names read or written as properties: an empty name, or one with a capital, digit or
// hyphen, does not go on to the attribute table. "checked" passes, "selectedIndex" does not. The
// methods getAttribute and setAttribute do not come through here.
bool LowerLettersOnly(const char* name)
{
    if (!*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (*p < 'a' || *p > 'z')
            return false;
    return true;
}

// Handler attributes are kept out of ordinary property reads and attribute writes, because a
// handler's script value is a function and not the attribute's text. What counts as a handler
// differs between the two directions.
bool IsHandlerAttribute(int code, bool forWrite)
{
    switch (code) {
    case ATTR_ONLOAD:
    case ATTR_ONBLUR:
    case ATTR_ONCLICK:
    case ATTR_ONABORT:
    case ATTR_ONERROR:
    case ATTR_ONFOCUS:
    case ATTR_ONRESET:
    case ATTR_ONCHANGE:
    case ATTR_ONSUBMIT:
    case ATTR_ONMOUSEUP:
    case ATTR_ONMOUSEOUT:
    case ATTR_ONMOUSEOVER:
    case ATTR_ONMOUSEDOWN:
    case ATTR_ONMOUSEMOVE:
        return true;
    // The three key handlers count as handlers for reads only. With forWrite set they pass as
    // ordinary attributes, so WriteAttribute stores their text while GetAttributeName still turns
    // them down.
    case ATTR_ONKEYUP:
    case ATTR_ONKEYDOWN:
    case ATTR_ONKEYPRESS:
        return !forWrite;
    default:
        return false;
    }
}

int AttributeCode(const char* name)
{
    const size_t length = std::strlen(name);
    // Names of 1 to 14 characters are looked up; a longer one, say 15, is unknown without a
    // lookup. Callers test for ATTR_UNKNOWN before they touch the element.
    if (length == 0 || length > 14)
        return ATTR_UNKNOWN;
    return GetAttrCode(name, static_cast<int>(length));
}

// Indexed by the number held for an INPUT's TYPE: 1 gives "text", 8 "password", 11 "file", and 9
// and 10 both give "button". The range test in AnswerAttribute goes from 1 to 11 and has to change
// together with this table.
const char* const kInputTypeNames[] = {"",       "text",  "checkbox", "radio",  "submit", "reset",
                                       "hidden", "image", "password", "button", "button", "file"};

// Null once the element object has lost its environment, so callers either check the page or come
// after a check of the environment.
FramesDocument* PageOf(ElementObject& object)
{
    return object.GetEnvironment() ? object.GetEnvironment()->GetDocument() : nullptr;
}

// Null if the environment, the page or its tree is missing. WriteAttribute needs this data and
// gives up without it.
LogicalDocumentData* DataOf(ElementObject& object)
{
    FramesDocument* page = PageOf(object);
    LogicalDocument* tree = page ? page->GetLogicalDocument() : nullptr;
    return tree ? tree->GetData() : nullptr;
}

int AnswerNumber(double value, ES_HostValue* result)
{
    if (result)
        *result = ES_HostValue::Number(value);
    return 1;
}

int AnswerElement(ElementObject& object, HtmlElement* element, ES_HostValue* result)
{
    // A null element answers 0, no value, so callers can pass the result of a lookup straight in.
    // ElementScript supplies the script object of an element that has none yet.
    ES_Object* script = element && object.GetEnvironment() ? object.GetEnvironment()->ElementScript(element) : nullptr;
    if (!script)
        return 0;
    if (result)
        *result = ES_HostValue::Object(script);
    return 1;
}

// The typed value the attribute's text gives, parsed by the rules for scripts.
AttrValue ParseAttrValue(LogicalDocumentData* data, HtmlElement* element, int code, const char* text,
                         bool fromScript = true)
{
    AttrContext context;
    context.elementType = element->Type();
    // The data may be null, as when GetAttributeName works out the value of an absent attribute.
    // Parsing then goes without base addresses, with a base font size of 3 and style sheets off.
    context.memory = data ? &data->memory : nullptr;
    context.baseUrl = data ? data->baseUrl : nullptr;
    context.documentUrl = data ? data->documentUrl : nullptr;
    context.baseFontSize = data ? data->baseFontSize : 3;
    context.styleSheets = data ? data->styleSheets : false;
    TokenAttribute attribute;
    attribute.code = code;
    attribute.value = text;
    attribute.valueLength = static_cast<int32_t>(std::strlen(text));
    return ConvertAttrValue(context, attribute, fromScript);
}

// An attribute's value by its type: none an empty string, a flag a boolean, a number a
// number (ALIGN, VALIGN and an INPUT's TYPE their keyword), text a string, a URL its text.
int AnswerAttribute(ElementObject& object, int code, int type, uintptr_t word, ES_HostValue* result)
{
    const HtmlElement* element = object.Element();
    switch (type) {
    case ATTR_TYPE_NONE:
        return object.AnswerText("", result);
    case ATTR_TYPE_FLAG:
        if (result)
            *result = ES_HostValue::Boolean(word != 0);
        return 1;
    case ATTR_TYPE_NUMBER: {
        // Going through intptr_t keeps the sign: a number stored as -1 in the unsigned word comes
        // back as -1.
        const int number = static_cast<int>(static_cast<intptr_t>(word));
        // Alignment is held as the number of a CSS keyword, so it is turned back into that word; a
        // number without a keyword answers an empty string.
        if (code == ATTR_ALIGN || code == ATTR_VALIGN) {
            const char* keyword = GetCssValueName(number);
            return object.AnswerText(keyword ? keyword : "", result);
        }
        // The range test guards the table index. A number outside it, such as 0 or 12, falls
        // through and is answered as a plain number.
        if (code == ATTR_TYPE && element->Type() == HE_INPUT && number >= 1 && number <= 11)
            return object.AnswerText(kInputTypeNames[number], result);
        return AnswerNumber(number, result);
    }
    case ATTR_TYPE_STRING:
        return object.AnswerText(word ? reinterpret_cast<const char*>(word) : "", result);
    case ATTR_TYPE_URL: {
        const Url* url = reinterpret_cast<const Url*>(word);
        // An empty address gives no value here, whereas AttributeText answers "" for the same
        // attribute.
        if (!url || url->IsEmpty())
            return 0;
        const char* name = url->GetNameWithAnchor(URL_NAME_MASKED);
        return name ? object.AnswerText(name, result) : 0;
    }
    default:
        return 0;
    }
}

// The INPUT or TEXTAREA value: the control's text, "" for a file INPUT; a password is read
// only once the user agreed (asked once per control).
int AnswerControlValue(ElementObject& object, ES_HostValue* result)
{
    HtmlElement* element = object.Element();
    FramesDocument* page = PageOf(object);
    // Decided before the control is asked for its text, so the name of the chosen file does not
    // reach the script.
    if (element->Type() == HE_INPUT && element->GetInputType() == FormControlAccess::kFile)
        return object.AnswerText("", result);
    std::optional<std::string> value = FormControlAccess::ValueText(page, element);
    // This comes before the password question, so a password field that has no value to give
    // answers "" without asking the user.
    if (!value)
        return object.AnswerText("", result);
    if (element->Type() == HE_INPUT && element->GetInputType() == FormControlAccess::kPassword &&
        !object.PasswordAllowed()) {
        MessageBoxService* boxes = MessageBoxService::Instance();
        // With no message service or no page the question can't be put, and that counts as a no.
        const bool yes = boxes && page &&
            boxes->YesNoBox(page->GetWindow(), kPasswordQuestion, "Javascript security warning") ==
                MessageBoxService::ResultYes;
        // A refusal is not remembered: the next read asks again. A yes is kept on the element
        // object and covers its later reads.
        if (!yes)
            return 0;
        object.SetPasswordAllowed();
    }
    return object.AnswerText(*value, result);
}

// The names of forms and of the controls in their form's namespace.
int GetFormName(ElementObject& object, HtmlElement* form, const char* name, ES_HostValue* result)
{
    // The object is either the form or an INPUT or TEXTAREA inside it. Both answer the same names
    // out of the form, apart from "form", which is for the controls. A result of -1 sends the
    // caller on to the attributes.
    HtmlElement* element = object.Element();
    const bool control = element->Type() != HE_FORM;
    if (control && Is(name, "form"))
        return AnswerElement(object, form, result);
    DomEnvironment* environment = object.GetEnvironment();
    ElementObject* formObject = environment ? dynamic_cast<ElementObject*>(form->GetScriptObject()) : nullptr;
    // Control groups are kept by the form's own object even when they are read through a control.
    // If no script has used the form yet, ElementScript makes that object and the second cast
    // picks it up.
    if (!formObject) {
        environment->ElementScript(form);
        formObject = dynamic_cast<ElementObject*>(form->GetScriptObject());
    }
    if (!formObject)
        return 0;
    // "elements" and "length" are tested before control names, so a control called "length" does
    // not hide the count.
    if (Is(name, "elements")) {
        ES_Object* group = formObject->FormGroup(nullptr);
        if (!group)
            return 0;
        if (result)
            *result = ES_HostValue::Object(group);
        return 1;
    }
    if (Is(name, "length"))
        return AnswerNumber(FormControlGroupObject::CountControls(form, nullptr), result);
    // One control named "city" is answered as that element, two or more as a group that the form
    // keeps for the name, and none gives -1.
    const int count = FormControlGroupObject::CountControls(form, name);
    if (count == 1)
        return AnswerElement(object, FormControlGroupObject::ControlAt(form, 0, name), result);
    if (count > 1) {
        ES_Object* group = formObject->FormGroup(name);
        if (!group)
            return 0;
        if (result)
            *result = ES_HostValue::Object(group);
        return 1;
    }
    return -1;
}

// The names of the element's own type; -1 when the name is none of them.
int GetTypeName(ElementObject& object, const char* name, ES_HostValue* result)
{
    HtmlElement* element = object.Element();
    FramesDocument* page = PageOf(object);
    // The return value steers Get: 0 or 1 ends the search, with 0 meaning no value, and -1 lets it
    // try the attributes and the common names.
    switch (element->Type()) {
    case HE_FORM:
        return GetFormName(object, element, name, result);
    case HE_INPUT:
    case HE_TEXTAREA:
        // Outside a form these controls have no names of this kind and go straight on to their
        // attributes.
        if (HtmlElement* form = element->GetFormElement(); form && form->Type() == HE_FORM)
            return GetFormName(object, form, name, result);
        return -1;
    case HE_SELECT:
        if (Is(name, "form")) {
            HtmlElement* form = element->GetFormElement();
            // Without a form the answer is 0 and not -1, so "form" is not looked up again as an
            // attribute.
            return form && form->Type() == HE_FORM ? AnswerElement(object, form, result) : 0;
        }
        if (Is(name, "length"))
            return AnswerNumber(element->CountCollection(1, nullptr, false), result);
        if (Is(name, "options")) {
            ES_Object* options = object.Options();
            if (!options)
                return 0;
            if (result)
                *result = ES_HostValue::Object(options);
            return 1;
        }
        // Worked out from whether the list allows several choices, and answered before the
        // attribute lookup could see a TYPE.
        if (Is(name, "type"))
            return object.AnswerText(element->IsMultiple() ? "select-multiple" : "select-one", result);
        if (Is(name, "selectedIndex"))
            return ElementProperties::SelectedIndex(*object.GetEnvironment(), element, result);
        return -1;
    case HE_OPTION:
        if (Is(name, "text")) {
            HtmlElement* first = element->FirstChildElement();
            // The text is that of the first child alone. An OPTION that is empty or starts with
            // another element gives no value.
            if (!first || !first->IsText())
                return 0;
            return object.AnswerText(first->GetText() ? first->GetText() : "", result);
        }
        return -1;
    case HE_IMG: {
        if (Is(name, "complete")) {
            const Url* url = element->GetUrlAttr(ATTR_SRC);
            const bool loaded = url && !url->IsEmpty() && url->GetRep()->GetLoadStatus(true) == 2;
            if (result)
                *result = ES_HostValue::Boolean(loaded);
            return 1;
        }
        if (Is(name, "hspace") || Is(name, "vspace"))
            return AnswerNumber(0, result);
        if (Is(name, "width") || Is(name, "height")) {
            HtmlDocument* html = page ? page->GetHtmlDocument() : nullptr;
            DocumentImageList* images = html ? html->GetImageList() : nullptr;
            LayoutBox* box = images ? images->FindImageBox(element) : nullptr;
            // Sizes come from the laid-out box, not from the WIDTH and HEIGHT attributes: an image
            // with WIDTH=50 and no box yet answers 0.
            if (!box)
                return AnswerNumber(0, result);
            return AnswerNumber(Is(name, "width") ? box->GetWidth() : box->GetHeight(), result);
        }
        return -1;
    }
    case HE_A:
    case HE_AREA: {
        if (!Is(name, "pathname") && !Is(name, "host"))
            return -1;
        const Url* url = element->GetUrlAttr(ATTR_HREF);
        UrlRecord* record = url && !url->IsEmpty() ? url->GetRep() : nullptr;
        if (!record)
            return 0;
        if (Is(name, "pathname")) {
            const std::string path = record->GetPath();
            // Cuts the query off: "/a/b?x=1" gives "/a/b". Without a question mark find returns
            // npos, and substr then keeps the whole path.
            return object.AnswerText(path.substr(0, path.find('?')), result);
        }
        const ServerEntry* server = record->GetServer();
        // An address that names no server has no host, so the property has no value rather than an
        // empty string.
        if (!server || !server->Name() || !*server->Name())
            return 0;
        return object.AnswerText(server->Name(), result);
    }
    default:
        return -1;
    }
}

// The attribute names (lower-case letters only); -1 when the name is no attribute here.
int GetAttributeName(ElementObject& object, const char* name, ES_HostValue* result)
{
    if (!LowerLettersOnly(name))
        return -1;
    const int code = AttributeCode(name);
    // Handler names are passed over because EnsureHandlers stores the compiled function as a
    // property; answering here would give the attribute's source text in its place.
    if (code == ATTR_UNKNOWN || code == ATTR_NONE || IsHandlerAttribute(code, false))
        return -1;
    HtmlElement* element = object.Element();
    const int type = element->Type();
    // STYLE answers the style object and not the attribute's text, so it has to be caught before
    // the general lookup.
    if (code == ATTR_STYLE)
        return object.StyleValue(result);
    // Asks the live list and not the markup. With one option chosen the SELECT's value text is its
    // index, so the third option, index 2, is selected when that text is "2".
    if (type == HE_OPTION && code == ATTR_SELECTED) {
        HtmlElement* select = nullptr;
        const int index = FormControlAccess::OptionIndex(element, &select);
        std::optional<std::string> value = select ? FormControlAccess::ValueText(PageOf(object), select) : std::nullopt;
        if (result)
            *result = ES_HostValue::Boolean(value && index >= 0 && *value == std::to_string(index));
        return 1;
    }
    // The live state decides, not the attribute in the page: a check box or radio button that is
    // off gives no value, so has_value() is the answer.
    if ((type == HE_INPUT || type == HE_TEXTAREA) && (code == ATTR_CHECKED || code == ATTR_SELECTED)) {
        if (result)
            *result = ES_HostValue::Boolean(FormControlAccess::ValueText(PageOf(object), element).has_value());
        return 1;
    }
    // Goes to the control for what the user has typed; the VALUE attribute in the page may differ
    // from it.
    if ((type == HE_INPUT || type == HE_TEXTAREA) && code == ATTR_VALUE)
        return AnswerControlValue(object, result);
    int valueType = ATTR_TYPE_NONE;
    uintptr_t word = 0;
    if (element->GetAttrAndType(code, valueType, word))
        return AnswerAttribute(object, code, valueType, word, result);
    // Absent: what an empty text in the page would give; an absent flag is false.
    AttrValue empty = ParseAttrValue(nullptr, element, code, "", false);
    if (empty.type == ATTR_TYPE_FLAG)
        empty.word = 0;
    // Answered before the release below, because the word may point at memory that
    // ReleaseAttrValue frees.
    const int answered = AnswerAttribute(object, code, empty.type, empty.word, result);
    ReleaseAttrValue(empty);
    return answered;
}

// The box's offset parent: the nearest positioned box around it, else the root.
LayoutBox* OffsetParentBox(LayoutBox* box)
{
    // Trails the walk upwards, so it ends as the outermost box when no positioned one is met. It
    // stays null for a box without a parent.
    LayoutBox* top = nullptr;
    for (LayoutBox* parent = box->GetParentBox(); parent; parent = parent->GetParentBox()) {
        if (parent->GetPositionKeyword() != LayoutValues::kStatic)
            return parent;
        top = parent;
    }
    return top;
}

}  // namespace

int ElementProperties::SelectedIndex(DomEnvironment& environment, HtmlElement* select, ES_HostValue* result)
{
    // An empty optional means the control has no value to give, and the property has none either.
    // That differs from an empty text, which means nothing is selected and gives -1.
    std::optional<std::string> value = FormControlAccess::ValueText(environment.GetDocument(), select);
    if (!value)
        return 0;
    // A list of several selected options reports the first.
    const double index = value->empty() ? -1 : std::strtod(value->c_str(), nullptr);
    // strtod reads the leading number and stops at the first character that can't belong to it, so
    // "2" gives 2. A result that is not finite becomes -1, and trunc drops any fraction.
    return AnswerNumber(std::isfinite(index) ? std::trunc(index) : -1, result);
}

int ElementProperties::Get(ElementObject& object, const char* name, ES_HostValue* result)
{
    HtmlElement* element = object.Element();
    DomEnvironment* environment = object.GetEnvironment();
    // This test comes before any name is looked at, so a script of another origin gets no value
    // whatever it asks for.
    if (!environment || !element || !ScriptOrigin::RunningMayReach(environment->GetDocument()))
        return 0;
    // The order decides which meaning wins. The type's own names come first, so in a form with a
    // control named "action" that control is answered and not the ACTION attribute. The common
    // names further down are reached only after both steps gave -1.
    if (const int answered = GetTypeName(object, name, result); answered >= 0)
        return answered;
    if (const int answered = GetAttributeName(object, name, result); answered >= 0)
        return answered;
    if (Is(name, "offsetParent") || Is(name, "offsetLeft") || Is(name, "offsetTop")) {
        LayoutBox* box = FormControlAccess::BoxOf(environment->GetDocument(), element);
        // A missing box or parent box means there is nothing to measure from: offsetParent then
        // has no value, while the two distances answer 0.
        LayoutBox* parent = box ? OffsetParentBox(box) : nullptr;
        if (Is(name, "offsetParent"))
            return parent ? AnswerElement(object, parent->GetHtmlElement(), result) : 0;
        if (!box || !parent)
            return AnswerNumber(0, result);
        // Both positions are absolute, so their difference is the distance inside the parent: a
        // box at 120 in a parent at 100 answers 20.
        return AnswerNumber(
            Is(name, "offsetLeft") ? box->GetAbsX() - parent->GetAbsX() : box->GetAbsY() - parent->GetAbsY(), result);
    }
    if (Is(name, "parentNode")) {
        HtmlElement* parent = element->ParentElement();
        // The tree's root node is not shown to scripts, so the topmost element has no parentNode
        // value.
        if (!parent || parent->Type() == HE_DOC_ROOT)
            return 0;
        return AnswerElement(object, parent, result);
    }
    if (Is(name, "document")) {
        DocumentObject* document = environment->Document();
        if (!document || !document->ScriptObject())
            return 0;
        if (result)
            *result = ES_HostValue::Object(document->ScriptObject());
        return 1;
    }
    return 0;
}

int ElementProperties::GetIndex(ElementObject& object, uint32_t index, ES_HostValue* result)
{
    HtmlElement* element = object.Element();
    DomEnvironment* environment = object.GetEnvironment();
    // A larger index would not fit the int position below and could turn negative, so it is
    // refused before the cast.
    if (!environment || !element || index > 0x7FFFFFFF || !ScriptOrigin::RunningMayReach(environment->GetDocument()))
        return 0;
    const int position = static_cast<int>(index);
    switch (element->Type()) {
    case HE_FORM:
        // A position without a control gives a null element, which AnswerElement turns into no
        // value.
        return AnswerElement(object, FormControlGroupObject::ControlAt(element, position, nullptr), result);
    case HE_INPUT:
    case HE_TEXTAREA: {
        // Indexing a control indexes its form, so input[0] is the first control of the form and
        // not something inside the INPUT.
        HtmlElement* form = element->GetFormElement();
        if (!form || form->Type() != HE_FORM)
            return 0;
        return AnswerElement(object, FormControlGroupObject::ControlAt(form, position, nullptr), result);
    }
    case HE_SELECT: {
        int at = position;
        return AnswerElement(object, element->GetCollectionItem(1, at, nullptr), result);
    }
    default:
        return 0;
    }
}

// Reads the attribute as stored on the element and not the live control: after typing,
// getAttribute("value") can differ from the value property. Null means unknown or absent, and ""
// means present without text. Handler attributes are not filtered out as they are for property
// reads.
const char* ElementProperties::AttributeText(ElementObject& object, const char* name)
{
    HtmlElement* element = object.Element();
    if (!element || !name)
        return nullptr;
    const int code = AttributeCode(name);
    if (code == ATTR_UNKNOWN || code == ATTR_NONE || !element->HasAttr(code))
        return nullptr;
    int type = ATTR_TYPE_NONE;
    uintptr_t word = 0;
    element->GetAttrAndType(code, type, word);
    if (type == ATTR_TYPE_URL) {
        const Url* url = reinterpret_cast<const Url*>(word);
        return url && !url->IsEmpty() ? url->GetNameWithAnchor(URL_NAME_MASKED) : "";
    }
    // A flag has no text of its own, so its state is spelled out as the word "true" or "false".
    if (type == ATTR_TYPE_FLAG)
        return word ? "true" : "false";
    const char* text = element->GetAttrTextByCode(code);
    return text ? text : "";
}

// The common path of setAttribute and of property writes. It parses the text, stores the
// attribute, and then carries the change to whatever shows it: the image, the control's widget or
// the selected option. The result is false when nothing could be attempted, and true does not
// prove that a value was stored.
bool ElementProperties::WriteAttribute(ElementObject& object, const char* name, const char* text)
{
    HtmlElement* element = object.Element();
    FramesDocument* page = PageOf(object);
    LogicalDocumentData* data = DataOf(object);
    if (!element || !data || !text)
        return false;
    const int code = AttributeCode(name);
    // A handler can't be set as text here: the text would be stored without being compiled, since
    // EnsureHandlers goes through the attributes once.
    if (code == ATTR_UNKNOWN || code == ATTR_NONE || IsHandlerAttribute(code, true))
        return false;
    AttrValue value = ParseAttrValue(data, element, code, text);
    // Text that converts to no value stores nothing, and the old attribute stays. The control
    // steps below still run with the text as given.
    if (value.type != ATTR_TYPE_NONE)
        element->SetAttr(*data, code, value.type, value.word, value.owned);
    const int type = element->Type();
    if (type == HE_IMG && code == ATTR_SRC && value.type == ATTR_TYPE_URL) {
        // A script address is never loaded as an image; the inline loads refuse local and
        // internal addresses for network pages.
        const Url* url = element->GetUrlAttr(ATTR_SRC);
        // Looks at the address now stored on the element, after parsing, and not at the script's
        // raw text, which may be relative.
        const bool script = url && url->GetRep() && url->GetRep()->GetType() == URL_JAVASCRIPT;
        if (HtmlDocument* html = page && !script ? page->GetHtmlDocument() : nullptr)
            html->ReloadElementImage(element);
    } else if (type == HE_INPUT && code == ATTR_CHECKED) {
        const int input = element->GetInputType();
        // Other input types have no checked state to change, so for them the attribute alone is
        // written.
        if (input == FormControlAccess::kCheckbox || input == FormControlAccess::kRadio)
            FormControlAccess::WriteValue(page, element, text);
    } else if ((type == HE_INPUT || type == HE_SELECT || type == HE_TEXTAREA) && code == ATTR_VALUE) {
        // Storing the attribute does not by itself change what the control holds, so the text is
        // written to it as well.
        FormControlAccess::WriteValue(page, element, text);
    } else if (type == HE_OPTION && code == ATTR_SELECTED) {
        // Only the word "true", in any case, selects the option; "selected" or "1" deselects it.
        const bool on = strcasecmp(text, "true") == 0;
        FormControlAccess::SetOptionSelected(page, element, on);
    }
    return true;
}

int ElementProperties::Put(ElementObject& object, const char* name, const ES_HostValue* value)
{
    HtmlElement* element = object.Element();
    DomEnvironment* environment = object.GetEnvironment();
    // An object whose element has gone takes no action. Unlike the refusal below, this leaves the
    // name to the engine.
    if (!environment || !element)
        return ES_HOST_PUT_ACCEPTED;
    if (!ScriptOrigin::RunningMayReach(environment->GetDocument()))
        return ES_HOST_PUT_REFUSED;
    // Of the names that are not all lower-case letters, only a SELECT's selectedIndex is handled
    // here; others are left to the engine as ordinary properties.
    if (!LowerLettersOnly(name)) {
        if (element->Type() != HE_SELECT || !Is(name, "selectedIndex"))
            return ES_HOST_PUT_ACCEPTED;
        // Another kind of value is asked for again as a string, so setting selectedIndex to 2
        // reaches the control as "2".
        if (value->tag != ES_HostValue::HV_STRING || !value->value.string)
            return ES_HOST_PUT_AS_STRING;
        FormControlAccess::WriteValue(environment->GetDocument(), element, value->value.string);
        // Refused tells the engine not to store a property of its own, since the control has
        // already taken the value; a stored copy could hide the live one.
        return ES_HOST_PUT_REFUSED;
    }
    const int code = AttributeCode(name);
    // This has to stay ahead of the string request below: a function assigned to onclick must
    // remain a function and not be turned into text.
    if (code == ATTR_UNKNOWN || code == ATTR_NONE || IsHandlerAttribute(code, true))
        return ES_HOST_PUT_ACCEPTED;
    if (value->tag != ES_HostValue::HV_STRING || !value->value.string)
        return ES_HOST_PUT_AS_STRING;
    WriteAttribute(object, name, value->value.string);
    // The write has been dealt with here, so the engine keeps no second copy. The result of
    // WriteAttribute is not looked at, and a write that stored nothing gets the same answer.
    return ES_HOST_PUT_REFUSED;
}
