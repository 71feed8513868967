// dom/document/DocumentMethods.cpp
// The methods of the document and collection prototypes: writing, opening and clearing the page, element lookups, item and tags.
#include "dom/document/DocumentMethods.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/PrototypeObject.h"
#include "dom/environment/PrototypeTable.h"
#include "dom/host/ScriptOrigin.h"
#include "dom/document/DocumentObject.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Returned when a method has an answer for the script; 0 means it has none and left the result
// alone.
constexpr int kResultSet = 1;
// Returned by write and writeln alone, in place of a result.
constexpr int kEndSlice = 2;

quintptr IdOf(const Url& url)
{
    // A message parameter carries a number, so the record's address stands for the page's address.
    // The record pointer is dereferenced, so callers test IsEmpty on the address first.
    return reinterpret_cast<quintptr>(url.GetRep()->GetRep(true));
}

const char* StringArgument(const ES_HostValue* arguments, int count, int index)
{
    // A missing argument, another type and a null string all give null, so callers need one test.
    // The pointer is the argument's own string, not a copy.
    if (index >= count || arguments[index].tag != ES_HostValue::HV_STRING || !arguments[index].value.string)
        return nullptr;
    return arguments[index].value.string;
}

// The page a document method may work on: this must be a document and the running script
// must reach the page.
FramesDocument* PageFor(DomEnvironment& environment, ES_Object* thisObject)
{
    // A script can call a prototype method on some other object, so the class is compared before
    // the page is looked up.
    if (!thisObject || std::strcmp(ES_GetClassName(thisObject), "HTMLDocument") != 0)
        return nullptr;
    FramesDocument* page = environment.GetDocument();
    return page && ScriptOrigin::RunningMayReach(page) ? page : nullptr;
}

HtmlElement* RootOf(FramesDocument* page)
{
    // Accepts a null page, so the result of PageFor can be passed straight in and one test of the
    // root covers page, tree and root.
    LogicalDocument* tree = page ? page->GetLogicalDocument() : nullptr;
    return tree ? tree->GetRoot() : nullptr;
}

int AnswerElement(DomEnvironment& environment, HtmlElement* element, ES_HostValue* result)
{
    // An element for which no script object is given is treated like no element at all.
    ES_Object* object = element ? environment.ElementScript(element) : nullptr;
    if (!object)
        return 0;
    if (result)
        *result = ES_HostValue::Object(object);
    return kResultSet;
}

// The page's tree is dropped for a new one that writes fill; the window shows it once the
// written text is closed.
void Clear(FramesDocument* page)
{
    // The write state is reset even when there is no handler or address; only the message depends
    // on those. Posting it lets the running script return before the window handles it.
    page->ResetWriteState();
    MessageHandler* handler = page->Document::GetMessageHandler();
    if (handler && !page->GetURL().IsEmpty())
        PostMessage(handler, MSG_DOCUMENT_WRITE_CLOSED, IdOf(page->GetURL()),
                    static_cast<quintptr>(static_cast<qintptr>(page->GetFrameId())));
}

// A tag collection of the document's BODY (getElementsByTagName and tags).
int TagsOfBody(DomEnvironment& environment, ES_HostValue* arguments, int count, ES_HostValue* result)
{
    const char* name = StringArgument(arguments, count, 0);
    DocumentObject* document = environment.Document();
    // The search starts at BODY, so a page that has none yet gets no collection, not an empty one.
    HtmlElement* body = document ? document->Body() : nullptr;
    if (!name || !body)
        return 0;
    // The tag lookup takes an int length, so the size is capped before it is narrowed.
    const int length = static_cast<int>(std::min<size_t>(std::strlen(name), INT_MAX));
    // Each call makes a new collection that the document object keeps, so two calls with the same
    // tag name give two separate objects.
    ES_Object* collection = document->MakeTagCollection(body, GetTagCode(name, length));
    if (!collection)
        return 0;
    if (result)
        *result = ES_HostValue::Object(collection);
    return kResultSet;
}

void AddDocumentMethods(PrototypeObject& prototype, DomEnvironment& environment)
{
    // The methods below keep this pointer, so the environment must outlive the prototype. They ask
    // it for the page on each call and do not hold a page themselves.
    DomEnvironment* env = &environment;
    // One body serves both names; each closure has its own copy of lineEnds.
    for (const bool lineEnds : {false, true}) {
        prototype.AddMethod(
            lineEnds ? "writeln" : "write", "s",
            [env, lineEnds](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue*, void* hostData) {
                // A refused call writes nothing but still ends the slice.
                if (!PageFor(*env, self))
                    return kEndSlice;
                for (int i = 0; i < count; ++i) {
                    // Arguments are written one after the other: write("a", "b") passes on "a" and
                    // then "b". One that is not a string is passed over and the loop goes on.
                    if (const char* text = StringArgument(arguments, count, i))
                        env->Write(hostData, text, std::strlen(text));
                    if (lineEnds)
                        env->Write(hostData, "\n", 1);
                }
                // The loop above did not run, so this empty write lets the environment know of the
                // call all the same.
                if (count == 0)
                    env->Write(hostData, "", 0);
                // The written text reaches the parser before the script goes on.
                return kEndSlice;
            });
    }
    prototype.AddMethod("open", "ss", [env](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
        FramesDocument* page = PageFor(*env, self);
        HtmlElement* root = RootOf(page);
        // Only a page whose tree is complete opens anew.
        if (!root || !page->IsParsed() || !page->GetLogicalDocument()->IsParsed())
            return 0;
        // Only the second argument is looked at. The mode "replace" empties the page in place; a
        // missing or different mode goes on to the reload below.
        const char* mode = StringArgument(arguments, count, 1);
        if (mode && std::strcmp(mode, "replace") == 0) {
            Clear(page);
            return 0;
        }
        // The page's own address loads again, after the running script's slice.
        DocumentManager* manager = page->GetDocManager();
        Window* window = page->GetWindow();
        if (!manager || !window || page->GetURL().IsEmpty())
            return 0;
        // The address is set as pending before the message is posted, so it is in place when the
        // handler gets to the message.
        manager->SetPendingURL(page->GetURL(), false);
        if (MessageHandler* handler = window->GetMessageHandler())
            PostMessage(handler, MSG_OPEN_URL_IN_FRAME, IdOf(page->GetURL()),
                        static_cast<quintptr>(static_cast<qintptr>(manager->GetFrameId())));
        // A 0 also lets the slice run on, so the statements after open are carried out before the
        // reload.
        return 0;
    });
    prototype.AddMethod("close", nullptr, [env](ES_Object* self, ES_HostValue*, int, ES_HostValue*, void*) {
        if (FramesDocument* page = PageFor(*env, self))
            page->CloseWrite();
        return 0;
    });
    prototype.AddMethod("clear", nullptr, [env](ES_Object* self, ES_HostValue*, int, ES_HostValue*, void*) {
        // Unlike open with "replace", this does not wait for a complete tree.
        if (FramesDocument* page = PageFor(*env, self))
            Clear(page);
        return 0;
    });
    prototype.AddMethod("getElementById", "s",
                        [env](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                            // A refused page comes through as a null root, so the test below
                            // covers the origin check as well.
                            HtmlElement* root = RootOf(PageFor(*env, self));
                            const char* id = StringArgument(arguments, count, 0);
                            return root && id ? AnswerElement(*env, root->FindById(id), result) : 0;
                        });
    prototype.AddMethod("getElementByName", "s",
                        [env](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                            // Takes the same path as getElementById and answers a single element,
                            // not a collection.
                            HtmlElement* root = RootOf(PageFor(*env, self));
                            const char* name = StringArgument(arguments, count, 0);
                            return root && name ? AnswerElement(*env, root->FindByName(name, -1), result) : 0;
                        });
    prototype.AddMethod("getElementsByTagName", "s",
                        [env](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                            return PageFor(*env, self) ? TagsOfBody(*env, arguments, count, result) : 0;
                        });
    // Scripts that call this find a function; it does nothing and answers nothing.
    prototype.AddMethod("captureEvents", "s", [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; });
}

// item (n) and namedItem (s) ask the collection behind this.
void AddCollectionMethods(PrototypeObject& prototype)
{
    prototype.AddMethod("item", "n",
                        [](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                            // Works through the HostObject interface, so the virtual GetIndex of
                            // the object behind this does the search and its own access check.
                            auto* collection = static_cast<HostObject*>(ES_GetHostHandle(self));
                            if (!collection || count < 1 || arguments[0].tag != ES_HostValue::HV_NUMBER)
                                return 0;
                            // The fraction is dropped before the range test: 2.9 asks for item 2,
                            // and -0.5 becomes zero and asks for item 0.
                            const double index = std::trunc(arguments[0].value.number);
                            // Written as a negated range so that NaN, for which both comparisons
                            // are false, is turned away too. The upper bound is the largest
                            // uint32_t, which keeps the cast below defined.
                            if (!(index >= 0 && index <= 4294967295.0))
                                return 0;
                            return collection->GetIndex(static_cast<uint32_t>(index), result, self) ? kResultSet : 0;
                        });
    prototype.AddMethod("namedItem", "s",
                        [](ES_Object* self, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                            auto* collection = static_cast<HostObject*>(ES_GetHostHandle(self));
                            const char* name = StringArgument(arguments, count, 0);
                            if (!collection || !name)
                                return 0;
                            // Goes through GetName, so on a collection the name "length" answers
                            // the count here as well.
                            return collection->GetName(name, result, self) ? kResultSet : 0;
                        });
}

}  // namespace

void DocumentMethods::AddTo(PrototypeObject& prototype, DomEnvironment& environment, int slot)
{
    // Each slot gets its own set, and a slot not named here gets no methods.
    if (slot == kHTMLDocumentPrototype) {
        AddDocumentMethods(prototype, environment);
    } else if (slot == kCollectionPrototype) {
        AddCollectionMethods(prototype);
    } else if (slot == kAllCollectionPrototype) {
        DomEnvironment* env = &environment;
        // Shares TagsOfBody with getElementsByTagName, so it searches the document's BODY and not
        // the collection it is called on.
        prototype.AddMethod("tags", "s",
                            [env](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                                return TagsOfBody(*env, arguments, count, result);
                            });
    }
}
