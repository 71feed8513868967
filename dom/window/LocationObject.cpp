// dom/window/LocationObject.cpp
// The window's location object: class "Location", the parts of the page's address, navigation by href, hash and replace, reload.
#include "dom/window/LocationObject.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/PrototypeObject.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "url/names/UrlScheme.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

using host_arguments::HostOf;
using host_arguments::Is;
using host_arguments::StringArgument;

namespace {

// Answers the parts of a page's address and turns writes into navigation. Reads work from
// PageUrl(), which chooses between the page's own address and the manager's. The writing paths
// meet in OpenUrl, which stores the pending address in the manager and then posts the message that
// opens it. Reading, hash and reload need a page the running script may reach, while href and
// replace need that only for javascript: addresses.
quintptr IdOf(const Url& url)
{
    return reinterpret_cast<quintptr>(url.GetRep()->GetRep(true));
}

}  // namespace

FramesDocument* LocationObject::Page() const
{
    return GetEnvironment() ? GetEnvironment()->GetDocument() : nullptr;
}

bool LocationObject::Readable() const
{
    FramesDocument* page = Page();
    return page && ScriptOrigin::RunningMayReach(page);
}

Url LocationObject::PageUrl() const
{
    FramesDocument* page = Page();
    if (!page)
        return Url();
    // A move to a fragment of the page shown keeps the document: the manager's address
    // then carries the fragment.
    DocumentManager* manager = page->GetDocManager();
    // The manager must still show this very page and both addresses must share one record, so they
    // can differ only in the fragment. Otherwise the page's own address answers, and a page that
    // has been replaced does not report its successor's address.
    if (manager && manager->GetCurrentDoc() == page && !manager->GetCurrentURL().IsEmpty() &&
        manager->GetCurrentURL().GetRep() == page->GetURL().GetRep())
        return manager->GetCurrentURL();
    return page->GetURL();
}

std::string LocationObject::Href() const
{
    const Url url = PageUrl();
    if (url.IsEmpty())
        return std::string();
    const char* name = url.GetNameWithAnchor(URL_NAME_MASKED);
    // A null name becomes an empty text, because a std::string must not be built from a null
    // pointer.
    return name ? name : "";
}

int LocationObject::Answer(const std::string& text, ES_HostValue* result)
{
    return host_arguments::AnswerText(m_text, text, result);
}

int LocationObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (!Readable())
        return 0;
    const Url url = PageUrl();
    UrlRecord* record = url.GetRep();
    if (url.IsEmpty() || !record)
        return 0;
    const ServerEntry* server = record->GetServer();
    const char* hostName = server && server->Name() ? server->Name() : "";
    const int port = record->GetPort();
    if (Is(name, "href"))
        return Answer(Href(), result);
    if (Is(name, "hash")) {
        const char* fragment = url.GetAnchorName();
        // The "#" is added only to a fragment that is not empty: "top" gives "#top", and no
        // fragment gives "" rather than "#".
        return Answer(fragment && *fragment ? std::string("#") + fragment : std::string(), result);
    }
    // A port of 0 is left out: the host name stands alone, while port 8080 gives the name followed
    // by ":8080".
    if (Is(name, "host"))
        return Answer(port ? std::string(hostName) + ":" + std::to_string(port) : std::string(hostName), result);
    if (Is(name, "hostname"))
        return Answer(hostName, result);
    if (Is(name, "port"))
        return Answer(port ? std::to_string(port) : std::string(), result);
    if (Is(name, "pathname")) {
        // The stored path carries the query; search answers that part.
        const std::string path = record->GetPath();
        // For "/a?b=1" this gives "/a". Without a "?" find returns npos and substr keeps the whole
        // path.
        return Answer(path.substr(0, path.find('?')), result);
    }
    if (Is(name, "protocol")) {
        const char* scheme = GetUrlSchemeName(record->GetType());
        if (!scheme || !*scheme)
            return 0;
        return Answer(std::string(scheme) + ":", result);
    }
    if (Is(name, "search")) {
        // From the first "?" to the end of the whole address, the fragment included.
        const std::string whole = Href();
        const size_t mark = whole.find('?');
        // An address ending in "/a?b=1#c" gives "?b=1#c". As the whole address is searched, a "?"
        // that stands only in the fragment counts too.
        return Answer(mark == std::string::npos ? std::string() : whole.substr(mark), result);
    }
    return 0;
}

int LocationObject::PutName(const char* name, const ES_HostValue* value, ES_Object*, void*)
{
    const bool href = Is(name, "href");
    const bool hash = Is(name, "hash");
    if (!href && !hash)
        return ES_HOST_PUT_ACCEPTED;
    // A value that is not a string is answered with a request for its string form, before anything
    // is opened.
    if (value->tag != ES_HostValue::HV_STRING || !value->value.string)
        return ES_HOST_PUT_AS_STRING;
    // Open makes its own origin check for javascript: addresses, so href needs none here. A hash
    // write builds on the page's present address and is dropped when the script may not read it.
    if (href)
        Open(value->value.string, false);
    else if (Readable())
        OpenFragment(value->value.string);
    // The answer is the same whether a page was opened or the write was dropped.
    return ES_HOST_PUT_REFUSED;
}

void LocationObject::Open(const char* text, bool replace)
{
    FramesDocument* page = Page();
    UrlRegistry* registry = UrlRegistry::Current();
    if (!page || !registry || !text)
        return;
    // The base is this page's own address, whichever page the running script belongs to;
    // WindowObject::Navigate takes the running script's page instead.
    const Url url = registry->GetResolvedUrl(&page->GetURL(), text, false);
    if (url.IsEmpty() || !url.GetRep())
        return;
    // Another origin may send the page elsewhere, but never run script in it.
    if (url.GetRep()->GetType() == URL_JAVASCRIPT && !Readable())
        return;
    OpenUrl(url, replace);
}

void LocationObject::OpenFragment(const char* fragment)
{
    const Url url = PageUrl();
    if (url.IsEmpty() || !fragment)
        return;
    OpenUrl(Url(url, fragment), false);
}

void LocationObject::OpenUrl(const Url& url, bool replace)
{
    FramesDocument* page = Page();
    DocumentManager* manager = page ? page->GetDocManager() : nullptr;
    Window* window = page ? page->GetWindow() : nullptr;
    MessageHandler* handler = window ? window->GetMessageHandler() : nullptr;
    if (!manager || !handler)
        return;
    // Manager and handler have both been tested by now, so no pending address is stored without a
    // message to follow it. It is stored first so that it is in place when the message is handled.
    manager->SetPendingURL(url, replace);
    // The frame id is widened as a signed number, so a negative id survives the trip through the
    // unsigned parameter.
    PostMessage(handler, MSG_OPEN_URL_IN_FRAME, IdOf(url),
                static_cast<quintptr>(static_cast<qintptr>(manager->GetFrameId())));
}

void LocationObject::Reload()
{
    FramesDocument* page = Page();
    if (page && page->GetDocManager() && Readable())
        page->GetDocManager()->Reload(true, false);
}

void LocationObject::AddMethods(PrototypeObject& prototype)
{
    // The argument is not read, so reload(true) does the same as reload().
    prototype.AddMethod("reload", "b", [](ES_Object* thisObject, ES_HostValue*, int, ES_HostValue*, void*) {
        if (LocationObject* location = HostOf<LocationObject>(thisObject))
            location->Reload();
        return 0;
    });
    prototype.AddMethod("replace", "s",
                        [](ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                            LocationObject* location = HostOf<LocationObject>(thisObject);
                            // Only a string argument navigates; the origin check for javascript:
                            // addresses is left to Open.
                            if (const char* text = StringArgument(arguments, count, 0); location && text)
                                location->Open(text, true);
                            return 0;
                        });
    // One body serves toString and valueOf. It captures nothing and finds its object through
    // thisObject, so a call on some other kind of object gives no result.
    const auto text = [](ES_Object* thisObject, ES_HostValue*, int, ES_HostValue* result, void*) {
        LocationObject* location = HostOf<LocationObject>(thisObject);
        if (!location || !location->Readable())
            return 0;
        return location->Answer(location->Href(), result);
    };
    prototype.AddMethod("toString", "s", text);
    prototype.AddMethod("valueOf", "s", text);
}
