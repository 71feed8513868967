// windows/forms/FormSubmission.cpp
// Collects a form's current values in document order, encodes them as urlencoded pairs and makes the GET, POST or mail address.
#include "windows/forms/FormSubmission.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/Document.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/InputObject.h"
#include "windows/forms/SelectionObject.h"
#include "windows/forms/WidgetFormObject.h"
#include "windows/seams/KeyGenerator.h"

#include <QtGlobal>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

constexpr int kPost = 1;
constexpr int kHttpPost = 1;
constexpr size_t kMaxOptionText = 4095;
constexpr size_t kMaxVariableName = 4096;
constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
constexpr const char* kMailSubject = "Form posted from Tirel";

bool StartsWithNoCase(const char* text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return text && qstrnicmp(text, prefix, static_cast<uint>(n)) == 0;
}

// Only elements of type HE_ANY are compared, by their XML name and without regard to case; a null
// element or a missing name gives false.
bool IsWmlElement(const HtmlElement* element, const char* name)
{
    const char* own = element && element->Type() == HE_ANY ? element->GetXmlElementName() : nullptr;
    return own && qstricmp(own, name) == 0;
}

// The widget object of every form-control box of the layout, by element.
std::unordered_map<const HtmlElement*, WidgetFormObject*> FormObjectsOf(LayoutBox* root)
{
    std::unordered_map<const HtmlElement*, WidgetFormObject*> objects;
    for (TreeNode* node = root; node; node = node->Next()) {
        auto* box = static_cast<LayoutBox*>(node);
        if (box->GetType() != LayoutBox::KindFormControl)
            continue;
        auto* object = dynamic_cast<WidgetFormObject*>(static_cast<FormControlBox*>(box)->GetFormObjectPointer());
        // When an element has several form-control boxes, try_emplace keeps the first one in
        // layout order that holds a widget object.
        if (object && box->GetHtmlElement())
            objects.try_emplace(box->GetHtmlElement(), object);
    }
    return objects;
}

// White-space runs collapsed to one space, none at the ends, at most max bytes.
std::string CollapseSpaces(const char* text, size_t max)
{
    std::string out;
    bool space = false;
    for (const char* p = text; p && *p && out.size() < max; ++p) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            // A space is only remembered here and is written when a further visible character
            // follows. That drops white space at both ends: "  a   b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space && out.size() + 1 < max)
            out += ' ';
        space = false;
        out += *p;
    }
    return out;
}

// The value an OPTION sends: its VALUE, else its text.
std::string OptionValue(HtmlElement* option)
{
    // An empty VALUE attribute still counts as given; only a missing one falls back to the text.
    if (const char* value = option->GetValue())
        return value;
    return CollapseSpaces(option->GetOptionText().c_str(), kMaxOptionText);
}

// Turns controls into pairs appended to the caller's string, and notes on the way whether a
// password field was among them. It holds references to the request and the string, so both must
// outlive it.
class FormDataBuilder {
public:
    FormDataBuilder(FormSubmitRequest& request, std::string& data) : m_request(request), m_data(data) {}

    bool HasPassword() const { return m_password; }

    // The pairs of one control; value given overrides the control's own.
    void AddControl(WidgetFormObject* object, HtmlElement* element, const char* givenName, const char* givenValue)
    {
        const char* name = givenName ? givenName : element->GetName();
        std::string value;
        bool hasValue = false;
        if (givenValue) {
            value = givenValue;
            hasValue = true;
        } else if (!object) {
            // Without a widget object, as for hidden fields, the value comes from the element
            // itself.
            if (const char* own = element->GetValue()) {
                value = own;
                hasValue = true;
            }
        } else {
            // Empty widget text counts as no value. For a text field the pair is still sent, as
            // "name=", whereas SELECT and KEYGEN below then send nothing.
            hasValue = object->GetValueText(value) && !value.empty();
        }
        if (element->Type() == HE_INPUT) {
            const int type = element->GetInputType();
            switch (type) {
            case WidgetFormObject::kSubmit:
                // Of several submit buttons only the activated one sends its pair, so the receiver
                // can tell which was used.
                if (element != m_request.submitter)
                    return;
                break;
            case WidgetFormObject::kImage:
                if (element != m_request.submitter)
                    return;
                // An image button sends the clicked point in place of a value, and does so even
                // when it has no name.
                AddImagePoint(name);
                return;
            case WidgetFormObject::kReset:
            case WidgetFormObject::kButton:
                return;
            case WidgetFormObject::kCheckbox:
            case WidgetFormObject::kRadio:
                // On: its value, which may be empty; off: nothing.
                if (!object || !object->IsChecked())
                    return;
                if (!object->GetValueText(value) || value.empty())
                    return;
                hasValue = true;
                break;
            case WidgetFormObject::kPassword:
                // Set before the name is tested, so a password field without a name or a value
                // still marks the submission.
                m_password = true;
                break;
            default:
                break;
            }
            if (!name)
                return;
            Append(name, hasValue ? &value : nullptr);
            return;
        }
        if (!name)
            return;
        if (element->Type() == HE_SELECT) {
            if (!hasValue)
                return;
            // The value text of a SELECT is a comma-separated list of indexes from 0 into the
            // shown options. "0,2" therefore sends two pairs under the same name, for the first
            // and the third option. GetListNumber ends the loop with -1 once the list is used up.
            const std::vector<HtmlElement*> options = SelectionObject::ShownOptions(element);
            for (int n = 1;; ++n) {
                const int index = GetListNumber(value.c_str(), n);
                if (index < 0)
                    break;
                if (static_cast<size_t>(index) < options.size()) {
                    const std::string option = OptionValue(options[static_cast<size_t>(index)]);
                    Append(name, &option);
                } else {
                    // An index past the end of the options still sends the name, with an empty
                    // value.
                    Append(name, nullptr);
                }
            }
            return;
        }
        if (element->Type() == HE_KEYGEN) {
            if (!hasValue)
                return;
            // The value text is read as a number and handed on one higher. The pair is sent only
            // if that yields a positive key size and the generator succeeds; otherwise the control
            // is left out.
            const int bits = KeygenKeySize(std::atoi(value.c_str()) + 1);
            std::string key;
            const char* challenge = element->GetChallenge();
            if (bits > 0 && KeyGenerator::Installed()->GeneratePrivateKey(challenge ? challenge : "", bits, key))
                Append(name, &key);
            return;
        }
        Append(name, hasValue ? &value : nullptr);
    }

    void AddImagePoint(const char* name)
    {
        // Negative coordinates are sent as 0. With the name "map" and the point (12, -3) the pairs
        // are "map.x=12&map.y=0"; without a name they are "x=12&y=0".
        const std::string x = std::to_string(m_request.x < 0 ? 0 : m_request.x);
        const std::string y = std::to_string(m_request.y < 0 ? 0 : m_request.y);
        const std::string base = name ? std::string(name) + "." : std::string();
        Append(base + "x", &x);
        Append(base + "y", &y);
    }

    // A null value and an empty one both come out as "name=".
    void Append(const std::string& name, const std::string* value)
    {
        AppendFormField(m_request, m_data, name, value ? value->data() : nullptr, value ? value->size() : 0);
    }

private:
    FormSubmitRequest& m_request;
    std::string& m_data;
    bool m_password = false;
};

// The WML go task's postfields: a "$(name)" or "$name" value sends the value of the control of
// that name (the first in the layout); a plain value is sent as it is.
void CollectWmlFields(HtmlElement* go, LayoutBox* root, FormDataBuilder& builder)
{
    // Only direct children of the go element are looked at; a postfield nested deeper is not
    // found.
    for (TreeNode* node = go->FirstChild(); node; node = node->NextSibling()) {
        auto* field = static_cast<HtmlElement*>(node);
        if (!IsWmlElement(field, "postfield"))
            continue;
        const char* name = field->GetAttrText("name");
        const char* value = field->GetAttrText("value");
        if (!name)
            continue;
        if (!value || *value != '$') {
            const std::string plain = value ? value : "";
            builder.Append(name, value ? &plain : nullptr);
            continue;
        }
        const char* p = value + 1;
        const bool parenthesis = *p == '(';
        if (parenthesis)
            ++p;
        std::string variable(p, std::min(std::strlen(p), kMaxVariableName));
        // Trailing white space goes first, so that the closing parenthesis is the last character
        // when it is tested: "$(city) " is cut to "city) ", then "city)", then "city". The
        // parenthesis is removed only if an opening one was there.
        while (!variable.empty() && std::isspace(static_cast<unsigned char>(variable.back())))
            variable.pop_back();
        if (parenthesis && !variable.empty() && variable.back() == ')')
            variable.pop_back();
        // The layout is searched, not the form, so the control may stand anywhere on the page. If
        // no control with a widget object has the name, the postfield sends no pair.
        for (TreeNode* b = root; b; b = b->Next()) {
            auto* box = static_cast<LayoutBox*>(b);
            const HtmlElement* control = box->GetHtmlElement();
            if (box->GetType() != LayoutBox::KindFormControl || !control || !control->GetName() ||
                variable != control->GetName())
                continue;
            auto* object = dynamic_cast<WidgetFormObject*>(static_cast<FormControlBox*>(box)->GetFormObjectPointer());
            if (!object)
                continue;
            std::string text;
            // The result is not tested: a control without a value still sends its pair, with
            // whatever the text then holds, at least "name=".
            object->GetValueText(text);
            builder.Append(name, &text);
            break;
        }
    }
}

// ISINDEX keywords: escaped as form values are, runs of white space made one "+", none at the ends.
std::string IsindexQuery(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > i) {
            // The "+" goes in only before a second or later word, so none can stand at the ends: "
            // red  car&co " becomes "red+car%26co". A plus sign typed by the user is escaped to
            // "%2B" and cannot be mistaken for a separator.
            if (!out.empty())
                out += '+';
            AppendEscapedFormText(out, text.data() + i, end - i);
        }
        i = end;
    }
    return out;
}

}  // namespace

bool FormCharNeedsEscape(unsigned char c)
{
    // A space also gives true here, so a caller that wants "+" for it must test for the space
    // first, as AppendEscapedFormText does. Explicit ranges keep the answer independent of the
    // locale.
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
             c == '-' || c == '@');
}

void AppendEscapedFormText(std::string& out, const char* text, size_t length)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < length; ++i) {
        // The byte must be unsigned: a negative char would give a negative index into kHex. Byte
        // 0xE9 is written as "%E9". Because the length is given, zero bytes are escaped too, as
        // "%00".
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            out += '+';
        } else if (FormCharNeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

void AppendFormField(FormSubmitRequest& request, std::string& data, const std::string& name, const char* value,
                     size_t valueLength)
{
    // The flag lives in the request, not in the string, so all pairs of one submission must be
    // appended with the same request.
    if (!request.firstField)
        data += '&';
    request.firstField = false;
    AppendEscapedFormText(data, name.data(), name.size());
    data += '=';
    if (value)
        AppendEscapedFormText(data, value, valueLength);
}

int GetListNumber(const char* text, int n)
{
    if (!text || !*text || n < 1)
        return -1;
    const char* p = text;
    for (int i = 1;; ++i) {
        char* end = nullptr;
        const long number = std::strtol(p, &end, 10);
        // An empty item, a negative number or one that does not fit an int ends the search with
        // -1, even when it stands before the wanted item.
        if (end == p || number < 0 || number > 0x7FFFFFFF)
            return -1;
        // For "3,7,12" and n = 2, the first pass reads 3 and steps over the comma, and the second
        // reads 7 and returns it.
        if (i == n)
            return static_cast<int>(number);
        if (*end != ',')
            return -1;
        p = end + 1;
    }
}

WidgetFormObject* FindFormObject(LayoutBox* root, const HtmlElement* element)
{
    for (TreeNode* node = root; node; node = node->Next()) {
        auto* box = static_cast<LayoutBox*>(node);
        // The first box of the element decides: if its object is not a WidgetFormObject the result
        // is null, and later boxes are not tried.
        if (box->GetType() == LayoutBox::KindFormControl && box->GetHtmlElement() == element)
            return dynamic_cast<WidgetFormObject*>(static_cast<FormControlBox*>(box)->GetFormObjectPointer());
    }
    return nullptr;
}

Url SubmitForm(FormSubmitRequest& request, HtmlDocument* document)
{
    // Reset on each call, so that a request used before does not start its data with "&".
    request.firstField = true;
    LayoutBox* root = document ? document->GetRootBox() : nullptr;
    HtmlElement* form = request.form;
    UrlRegistry* registry = UrlRegistry::Current();
    if (!root || !form || !registry)
        return Url();
    const bool isGo = IsWmlElement(form, "go");
    if (!isGo && form->Type() != HE_FORM && form->Type() != HE_ISINDEX)
        return Url();

    std::string action;
    bool post = false;
    if (isGo) {
        if (const char* href = form->GetAttrText("href"))
            action = href;
        const char* method = form->GetAttrText("method");
        post = method && qstricmp(method, "post") == 0;
    } else {
        if (const char* text = form->GetAction())
            action = text;
        post = form->GetMethod() == kPost;
    }

    std::string data;
    FormDataBuilder builder(request, data);
    if (isGo) {
        CollectWmlFields(form, root, builder);
    } else {
        // The map is built once for the whole form, so that each control is a lookup and not
        // another walk through the layout.
        const auto objects = FormObjectsOf(root);
        const int formNumber = form->GetFormNr();
        HtmlElement* image = nullptr;
        for (HtmlElement* control = form->NextFormElement(formNumber, false, false); control;
             control = control->NextFormElement(formNumber, false, false)) {
            // Hidden fields are handled before the lookup because they are sent without a widget
            // object. An ISINDEX sends none of them.
            if (control->Type() == HE_INPUT && control->GetInputType() == WidgetFormObject::kHidden) {
                if (form->Type() != HE_ISINDEX)
                    builder.AddControl(nullptr, control, nullptr, nullptr);
                continue;
            }
            if (control->Type() == HE_INPUT && control->GetInputType() == WidgetFormObject::kImage) {
                // The activated image button is only remembered here and is added after the loop,
                // so its point forms the last pairs whatever its place in the form.
                if (control == request.submitter)
                    image = control;
                continue;
            }
            const auto found = objects.find(control);
            // Apart from hidden fields and image buttons, a control that has no widget object in
            // the layout sends nothing.
            if (found == objects.end())
                continue;
            // An ISINDEX sends bare keywords without a name, so the text goes straight into the
            // data. The first control with a widget object ends the loop, whatever its type.
            if (form->Type() == HE_ISINDEX) {
                std::string text;
                if (control->Type() == HE_INPUT && found->second->GetValueText(text))
                    data = IsindexQuery(text);
                break;
            }
            builder.AddControl(found->second, control, nullptr, nullptr);
        }
        if (image)
            builder.AddControl(nullptr, image, nullptr, nullptr);
    }

    // The target address.
    std::string address;
    std::string fragment;
    bool mail = false;
    bool script = false;
    if (action.empty()) {
        const char* own = request.documentUrl.Name(URL_NAME_FULL);
        address = own ? own : "";
        const size_t hash = address.find('#');
        if (hash != std::string::npos)
            address.resize(hash);
        size_t slashes = 0;
        for (char c : address)
            slashes += c == '/';
        if (slashes < 3)
            address += '/';
    } else {
        address = action;
        mail = StartsWithNoCase(address.c_str(), "mailto:");
        script = StartsWithNoCase(address.c_str(), "javascript:");
        // In a javascript: address a "#" can be part of the script, so it is left whole. Elsewhere
        // the fragment is cut off first, because the query has to be appended in front of it;
        // MakeUrl gets it separately.
        if (!script) {
            const size_t hash = address.find('#');
            if (hash != std::string::npos) {
                fragment = address.substr(hash + 1);
                address.resize(hash);
            }
        }
    }
    if (!post && !mail && !script) {
        if (!address.empty() && address.back() == '?')
            address += data;
        else
            address += (address.find('?') != std::string::npos ? "&" : "?") + data;
    }
    Url url =
        registry->MakeUrl(&request.documentUrl, address.c_str(), fragment.empty() ? nullptr : fragment.c_str(), post);
    UrlRecord* record = url.GetRep();
    if (!record || url.IsEmpty())
        return url;
    // Form results and the answers of forms with a password are kept out of histories.
    if (!post && !mail)
        record->SetFlag(URL_FLAG_PRIVATE_A, true);
    // Written both ways, so a record without a password field has the flag cleared. The builder
    // knows the answer only after all controls were added, so this must come after the collecting.
    record->SetFlag(URL_FLAG_PRIVATE_B, builder.HasPassword());
    if (post) {
        // The type is asked of the finished record because a relative action shows its scheme only
        // after it was resolved against the document's address. A POST to a scheme other than
        // HTTP, HTTPS or mailto: attaches no data.
        const int type = record->GetType();
        if (type == URL_HTTP || type == URL_HTTPS) {
            record->SetHttpMethod(kHttpPost);
            // Passing a C string loses nothing, since escaping left no zero byte in the data.
            record->SetHttpData(data.c_str(), true, false);
            record->SetRequestContentType(kFormContentType);
            record->SetFlag(URL_FLAG_PRIVATE_A, true);
        } else if (mail) {
            record->SetFlag(URL_FLAG_PRIVATE_A, true);
            // Seven is the length of "mailto:". With nothing after it no recipient is set, but
            // subject and body still are.
            if (address.size() > 7)
                record->SetMailTo(address.c_str() + 7);
            record->SetMailSubject(kMailSubject);
            record->SetMailBody(data.c_str());
        }
    }
    return url;
}

bool GetEnterSubmitRequest(HtmlElement* field, FormSubmitRequest& request)
{
    HtmlElement* form = field ? field->GetFormElement() : nullptr;
    if (!form)
        return false;
    const int formNumber = form->GetFormNr();
    int fields = 0;
    HtmlElement* submit = nullptr;
    for (HtmlElement* control = form->NextFormElement(formNumber, false, false); control;
         control = control->NextFormElement(formNumber, false, false)) {
        const int type = control->Type() == HE_INPUT ? control->GetInputType() : 0;
        // Elements other than INPUT have type 0 here, so a TEXTAREA is recognised by its element
        // type. Only the first submit button is kept, and a second text field ends the search at
        // once.
        if (control->Type() == HE_TEXTAREA || type == WidgetFormObject::kText || type == WidgetFormObject::kPassword)
            ++fields;
        else if (type == WidgetFormObject::kSubmit && !submit)
            submit = control;
        if (fields > 1)
            return false;
    }
    if (fields != 1)
        return false;
    // The request is written only on success. The submitter may be null, as a form without a
    // submit button still qualifies, and the document's address is left for the caller to fill in.
    request.form = form;
    request.submitter = submit;
    request.x = 0;
    request.y = 0;
    return true;
}

void SubmitOnEnter(Document* document, HtmlElement* field)
{
    FormSubmitRequest request;
    if (!document || !GetEnterSubmitRequest(field, request))
        return;
    ElementEvent event;
    // The request serves only to find the form and its button; nothing is collected or sent here.
    // The event names the button as its source, or the form itself when it has none.
    event.source = request.submitter ? request.submitter : request.form;
    event.target = request.form;
    document->QueueEventHandler(EventDocument::kSubmit, event);
}
