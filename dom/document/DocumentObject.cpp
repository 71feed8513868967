// dom/document/DocumentObject.cpp
// The document object of a page: class "HTMLDocument", its properties, collections and named elements.
#include "dom/document/DocumentObject.h"

#include "core/text/Dates.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/PrototypeTable.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "dom/document/DocumentCollectionObject.h"
#include "dom/document/TagCollectionObject.h"
#include "dom/window/WindowObject.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"

#include <cstring>

namespace {

bool Is(const char* name, const char* wanted)
{
    // Case counts: "bgColor" matches and "bgcolor" does not.
    return std::strcmp(name, wanted) == 0;
}

struct CollectionRow {
    // Serves both as the property put on the document and as the key that ClassOf looks up.
    const char* property;
    int kind;
};

// The document's collections, in the order the document makes them.
constexpr CollectionRow kCollections[] = {
    {"images", 2}, {"applets", 4}, {"links", 5}, {"forms", 6}, {"anchors", 7}, {"all", 0},
};

const char* ClassOf(const char* property)
{
    if (Is(property, "images"))
        return "ImageArray";
    if (Is(property, "applets"))
        return "AppletArray";
    if (Is(property, "links"))
        return "LinkArray";
    if (Is(property, "forms"))
        return "FormArray";
    if (Is(property, "anchors"))
        return "AnchorArray";
    // Every name not tested above ends here, so a new row in kCollections needs a test of its own
    // or its objects are of class "AllArray".
    return "AllArray";
}

}  // namespace

DocumentObject::DocumentObject() = default;

// Defined here because the header only declares the collection classes, and unique_ptr needs the
// full type to delete them.
DocumentObject::~DocumentObject() = default;

FramesDocument* DocumentObject::Page() const
{
    // Asked anew each time, so no page pointer is held. A page that is not null also proves that
    // there is an environment, which GetName and PutName rely on.
    return GetEnvironment() ? GetEnvironment()->GetDocument() : nullptr;
}

HtmlElement* DocumentObject::Body() const
{
    FramesDocument* page = Page();
    LogicalDocument* tree = page ? page->GetLogicalDocument() : nullptr;
    // The body pointer is read only while the tree has a root.
    return tree && tree->GetRoot() ? tree->GetData()->body : nullptr;
}

void DocumentObject::Init(void*)
{
    DomEnvironment* environment = GetEnvironment();
    // Without an environment the flag stays false, so a later call can still do the setup; once
    // done, further calls change nothing.
    if (m_setUp || !environment)
        return;
    m_setUp = true;
    for (const CollectionRow& row : kCollections) {
        const bool all = row.kind == 0;
        if (all && environment->UserAgentId() != 3)
            continue;
        auto collection = std::make_unique<DocumentCollectionObject>(row.kind, *this);
        ES_Object* prototype = environment->Prototype(all ? kAllCollectionPrototype : kCollectionPrototype);
        const char* className = ClassOf(row.property);
        // Made as a function object because scripts may call a collection, as in
        // document.forms("name"). If that fails, the unique_ptr frees this collection and the loop
        // goes on with the others.
        if (!collection->CreateScriptFunction(environment, prototype, className, "s"))
            continue;
        // Must come before the move below, which leaves the local pointer null. The property
        // refers to the script object, while m_collections owns the C++ object behind it.
        PutObjectProperty(row.property, collection->ScriptObject());
        m_collections.push_back(std::move(collection));
    }
}

ES_Object* DocumentObject::MakeTagCollection(HtmlElement* root, int tagCode)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || !root)
        return nullptr;
    auto collection = std::make_unique<TagCollectionObject>(*this, root, tagCode);
    // The collection is kept only once it has a script object; on failure it is freed on return.
    if (!collection->CreateScriptObject(environment, environment->Prototype(kCollectionPrototype), "ElementArray"))
        return nullptr;
    m_tagCollections.push_back(std::move(collection));
    // Read from the vector because the move has emptied the local pointer.
    return m_tagCollections.back()->ScriptObject();
}

int DocumentObject::Answer(const std::string& text, ES_HostValue* result)
{
    // The text passed in is often a temporary that ends with the call, while m_text lives as long
    // as this object.
    return host_arguments::AnswerText(m_text, text, result);
}

int DocumentObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    FramesDocument* page = Page();
    // Comes before all the names, so a refused script cannot tell which of them exist. The fixed
    // names are tried next and the page's elements last, so an element named "title" does not hide
    // the title.
    if (!page || !ScriptOrigin::RunningMayReach(page))
        return 0;
    const Url& url = page->GetURL();
    UrlRecord* record = url.GetRep();
    if (Is(name, "title")) {
        const char* title = page->GetTitle();
        return Answer(title ? title : "", result);
    }
    if (Is(name, "referrer")) {
        const Url& referrer = page->GetReferrer();
        // A page without a referrer answers an empty string and not a missing property; title,
        // domain, URL and cookie do the same.
        return Answer(referrer.IsEmpty() || !referrer.GetRep() ? "" : referrer.GetRep()->Name(URL_NAME_MASKED), result);
    }
    if (Is(name, "domain")) {
        const ServerEntry* server = record ? record->GetServer() : nullptr;
        return Answer(server && server->Name() ? server->Name() : "", result);
    }
    if (Is(name, "URL"))
        return Answer(url.IsEmpty() ? "" : url.GetNameWithAnchor(URL_NAME_MASKED), result);
    if (Is(name, "body")) {
        HtmlElement* body = Body();
        // The environment needs no test here, since the page was reached through it.
        ES_Object* object = body ? GetEnvironment()->ElementScript(body) : nullptr;
        if (!object)
            return 0;
        if (result)
            *result = ES_HostValue::Object(object);
        return 1;
    }
    if (Is(name, "cookie")) {
        UrlRegistry* registry = UrlRegistry::Current();
        std::optional<std::string> header;
        // The header stays unset without a registry or a record, and the script then reads an
        // empty string.
        if (registry && record)
            header = registry->GetCookieHeader(record->GetRep(true), false, false, nullptr);
        return Answer(header ? *header : std::string(), result);
    }
    if (Is(name, "lastModified")) {
        const time_t modified = record ? record->GetRep(true)->GetLastModified() : 0;
        char text[40];
        // With no known time, or one that cannot be formatted, the property is left unanswered.
        if (modified <= 0 || !FormatHttpDate(&modified, text, static_cast<int>(sizeof text)))
            return 0;
        return Answer(text, result);
    }
    if (Is(name, "location")) {
        WindowObject* window = GetEnvironment()->Window();
        // Passed on to the window, so document.location and window.location give the same answer.
        return window ? window->GetName("location", result, nullptr) : 0;
    }
    LogicalDocument* tree = page->GetLogicalDocument();
    HtmlElement* root = tree ? tree->GetRoot() : nullptr;
    if (!root)
        return 0;
    int counter = 0;
    // Reached only when no fixed name matched, so a script can write document.name for a named
    // element. The search is the one the collections use, with a kind that none of their rows has.
    HtmlElement* element = root->FindInCollection(8, name, counter);
    ES_Object* object = element ? GetEnvironment()->ElementScript(element) : nullptr;
    if (!object)
        return 0;
    if (result)
        *result = ES_HostValue::Object(object);
    return 1;
}

int DocumentObject::PutName(const char* name, const ES_HostValue* value, ES_Object*, void*)
{
    FramesDocument* page = Page();
    // Only a page that exists and is out of reach refuses every name. Without a page, ordinary
    // names are still accepted below.
    if (page && !ScriptOrigin::RunningMayReach(page))
        return ES_HOST_PUT_REFUSED;
    const bool location = Is(name, "location");
    const bool cookie = Is(name, "cookie");
    // Names with no meaning to the document are accepted whatever the value's type, before the
    // value is looked at.
    if (!location && !cookie && !Is(name, "bgColor"))
        return ES_HOST_PUT_ACCEPTED;
    // The code below reads the value as characters, so another type is sent back with a request
    // for a string: cookie = 5 is not stored in this call.
    if (value->tag != ES_HostValue::HV_STRING || !value->value.string)
        return ES_HOST_PUT_AS_STRING;
    if (!page)
        return ES_HOST_PUT_REFUSED;
    if (location) {
        // The address goes to the window unchanged; without a window nothing happens.
        if (WindowObject* window = GetEnvironment()->Window())
            window->Navigate(value->value.string, false);
    } else if (cookie) {
        // The store's checks hold as for a header: public suffixes, control characters,
        // 4096 bytes, the per-domain limit, and only http and https pages.
        UrlRegistry* registry = UrlRegistry::Current();
        UrlRecord* record = page->GetURL().GetRep();
        if (registry && record)
            registry->SetCookie(record->GetRep(true), value->value.string, 0);
    }
    // Answered after a successful change too: location and cookie have been acted on above, and a
    // later read gets them from GetName. For bgColor this is the whole effect.
    return ES_HOST_PUT_REFUSED;
}
