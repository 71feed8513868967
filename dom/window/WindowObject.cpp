// dom/window/WindowObject.cpp
// The window object: the host of the page's global object, with its dialogs, timers, windows, frames and sub-objects.
#include "dom/window/WindowObject.h"

#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocument.h"
#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/host/DomScriptHost.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "dom/document/DocumentObject.h"
#include "dom/events/EventConstantsObject.h"
#include "dom/window/FramesArrayObject.h"
#include "dom/window/HistoryObject.h"
#include "dom/window/ImageConstructorObject.h"
#include "dom/window/LocationObject.h"
#include "dom/navigator/NavigatorObject.h"
#include "dom/window/ScreenObject.h"
#include "dom/window/WindowFeatures.h"
#include "dom/window/WindowReferenceObject.h"
#include "dom/scheduler/ScriptScheduler.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "layout/devices/OutputDevice.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Hosts a page's global object: it answers window properties, carries out window methods and hands
// out values that stand for windows. The constructor ties each method to its body; Setup, which
// needs an environment, then defines them for scripts and creates the sub-objects. Timers go to
// the environment's scheduler, dialogs to the message boxes or the window, and navigation through
// a document manager. A script gets its own window as the real object and another page's window as
// a reference built from window and frame ids.
constexpr int kResultSet = 1;

// Gives the id that goes with a message to open an address. The record is dereferenced without a
// test, so callers first turn away addresses that have none.
quintptr IdOf(const Url& url)
{
    return reinterpret_cast<quintptr>(url.GetRep()->GetRep(true));
}

// A number argument truncated to an int (0 when missing or not a number).
int IntArgument(const ES_HostValue* arguments, int count, int index)
{
    if (index >= count || arguments[index].tag != ES_HostValue::HV_NUMBER)
        return 0;
    const double value = arguments[index].value.number;
    // NaN needs its own test, because converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    // Clamped before the cast, as a double outside the int range must not be converted: 3.7 gives
    // 3, -3.7 gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Returns the argument's own characters without copying them, or null when the argument is missing
// or not a string. Numbers are not converted here.
const char* StringArgument(const ES_HostValue* arguments, int count, int index)
{
    if (index >= count || arguments[index].tag != ES_HostValue::HV_STRING || !arguments[index].value.string)
        return nullptr;
    return arguments[index].value.string;
}

bool Is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

// Null while no registry is current; Open then goes on as if targets were not to be ignored.
Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// Whether the manager is the page's own or one of the frames around it.
bool IsOwnOrAbove(DocumentManager* manager, Document* page)
{
    // The walk starts at the page itself, so its own manager counts, and ends after the topmost
    // document.
    for (Document* document = page; document; document = document->GetParentDocument())
        if (document->GetDocManager() == manager)
            return true;
    return false;
}

}  // namespace

// No environment is involved yet; Setup passes it to each function through Define. The bodies that
// need the window capture this and ignore thisObject, so they act on the window that owns them,
// whatever object they are called through.
WindowObject::WindowObject()
    : m_alert("alert", "s",
              [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                  return Alert(arguments, count);
              }),
      m_historySpare1("history", nullptr, nullptr),
      m_blur("blur", nullptr, [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; }),
      m_captureEvents("captureEvents", "s", [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; }),
      m_clearTimeout("clearTimeout", "n",
                     [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                         // The whole id is compared: a number that is no id clears nothing.
                         if (count >= 1 && arguments[0].tag == ES_HostValue::HV_NUMBER && GetEnvironment()) {
                             // The tests come before the cast because a double such as -1 or
                             // 4294967296 must not be converted to uint32_t, and 2.5 would be cut
                             // to 2, which may be another timer's id. NaN fails the first
                             // comparison.
                             const double id = arguments[0].value.number;
                             if (id >= 0 && id <= 4294967295.0 && std::floor(id) == id)
                                 GetEnvironment()->Scheduler().ClearTimer(static_cast<uint32_t>(id));
                         }
                         return 0;
                     }),
      m_close("close", nullptr, [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; }),
      m_confirm("confirm", "s",
                [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                    return Confirm(arguments, count, result);
                }),
      m_focus("focus", nullptr,
              [this](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) {
                  if (Window* window = CoreWindow())
                      window->Raise();
                  return 0;
              }),
      m_historySpare2("history", nullptr, nullptr),
      m_moveBy("moveBy", "nn",
               [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                   // Scrolls the page as scrollTo does.
                   return ScrollTo(arguments, count);
               }),
      m_moveTo("moveTo", "nn",
               [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                   // A missing argument counts as 0, so moveTo(5) moves to 5, 0.
                   if (Window* window = CoreWindow())
                       window->MoveTo(IntArgument(arguments, count, 0), IntArgument(arguments, count, 1));
                   return 0;
               }),
      m_open("open", "sss",
             [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                 return Open(arguments, count, result);
             }),
      m_prompt("prompt", "s",
               [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                   return Prompt(arguments, count, result);
               }),
      m_resizeBy("resizeBy", "nn", [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; }),
      m_resizeTo("resizeTo", "nn",
                 [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                     if (Window* window = CoreWindow())
                         window->ResizeTo(IntArgument(arguments, count, 0), IntArgument(arguments, count, 1));
                     return 0;
                 }),
      m_scrollBy("scrollBy", "n", [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; }),
      m_scrollTo("scrollTo", "n",
                 [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
                     return ScrollTo(arguments, count);
                 }),
      m_setInterval("setInterval", "-n-",
                    [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                        return SetTimer(arguments, count, result, true);
                    }),
      m_setTimeout("setTimeout", "-n-",
                   [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                       return SetTimer(arguments, count, result, false);
                   })
{
}

// Defaulted here, where the classes of the sub-objects are complete, as their deletion through
// unique_ptr requires.
WindowObject::~WindowObject() = default;

// Does its work once. The flag is set before anything is defined, so later calls, such as those
// from CrossOriginMethod, return at once. A call without an environment leaves the flag clear, and
// a later call can still do the work.
void WindowObject::Setup()
{
    DomEnvironment* environment = GetEnvironment();
    if (m_setUp || !environment)
        return;
    m_setUp = true;
    m_alert.Define(environment, *this);
    m_blur.Define(environment, *this);
    m_captureEvents.Define(environment, *this);
    // One function serves both names, since timeouts and intervals get their ids from the same
    // scheduler call.
    m_clearTimeout.Define(environment, *this, "clearInterval");
    m_close.Define(environment, *this);
    m_confirm.Define(environment, *this);
    m_focus.Define(environment, *this);
    m_moveBy.Define(environment, *this);
    m_moveTo.Define(environment, *this);
    m_open.Define(environment, *this);
    m_prompt.Define(environment, *this);
    m_resizeBy.Define(environment, *this);
    m_resizeTo.Define(environment, *this);
    m_scrollBy.Define(environment, *this);
    // "scroll" is a second name for the same function.
    m_scrollTo.Define(environment, *this, "scroll");
    m_setInterval.Define(environment, *this);
    m_setTimeout.Define(environment, *this);

    ES_Object* objectPrototype = environment->GetObjectPrototype();
    m_image = std::make_unique<ImageConstructorObject>();
    // Made as a function, unlike the other sub-objects, so that scripts can call or construct it.
    // As with the others, the property is stored only when the script object could be made.
    if (m_image->CreateScriptFunction(environment, environment->Prototype(kImagePrototype), "Image", "nn"))
        PutObjectProperty("Image", m_image->ScriptObject());
    m_event = std::make_unique<EventConstantsObject>();
    if (m_event->CreateScriptObject(environment, objectPrototype, "Event"))
        PutObjectProperty("Event", m_event->ScriptObject());
    // The document object comes from the environment; the window only publishes it and does not
    // own it as it owns the sub-objects around it.
    if (DocumentObject* document = environment->Document())
        PutObjectProperty("document", document->ScriptObject());
    m_history = std::make_unique<HistoryObject>();
    if (m_history->CreateScriptObject(environment, environment->Prototype(kHistoryPrototype), "History"))
        PutObjectProperty("history", m_history->ScriptObject());
    m_navigator = std::make_unique<NavigatorObject>();
    if (m_navigator->CreateScriptObject(environment, environment->Prototype(kNavigatorPrototype), "Navigator"))
        PutObjectProperty("navigator", m_navigator->ScriptObject());
    m_screen = std::make_unique<ScreenObject>();
    if (m_screen->CreateScriptObject(environment, objectPrototype, "Screen"))
        PutObjectProperty("screen", m_screen->ScriptObject());
    m_tirel = std::make_unique<DomObject>();
    if (m_tirel->CreateScriptObject(environment, objectPrototype, "Tirel"))
        PutObjectProperty("tirel", m_tirel->ScriptObject());
    // Not a stored property: the window answers it, for other origins too.
    m_location = std::make_unique<LocationObject>();
    m_location->CreateScriptObject(environment, environment->Prototype(kLocationPrototype), "Location");
    // The collection finds its page through this window and keeps a reference to it. That holds
    // because the window owns the collection.
    m_frames = std::make_unique<FramesArrayObject>(*this);
    if (m_frames->CreateScriptObject(environment, objectPrototype, "FramesArray"))
        PutObjectProperty("frames", m_frames->ScriptObject());
}

FramesDocument* WindowObject::Page() const
{
    return GetEnvironment() ? GetEnvironment()->GetDocument() : nullptr;
}

// Null when there is no environment, no page or no window for the page, so callers test it before
// use.
Window* WindowObject::CoreWindow() const
{
    FramesDocument* page = Page();
    return page ? page->GetWindow() : nullptr;
}

// The kind must be tested before the cast to FramesDocument. A page without a script environment,
// or with one that is not enabled, has no window object here, so every lookup that ends in this
// method gives no result for it.
WindowObject* WindowObject::OfDocument(Document* document)
{
    if (!document || document->GetKind() != kFramesDocument)
        return nullptr;
    DomEnvironment* environment =
        DomScriptHost::EnvironmentOf(static_cast<FramesDocument*>(document)->GetScriptEnvironment());
    return environment && environment->IsEnabled() ? environment->Window() : nullptr;
}

// Without a running script, or when the script belongs to this page, the real global object is
// right. Any other script gets a reference made by its own environment. The reference needs a
// window id and a frame id, so a page without a window or manager gives null.
ES_Object* WindowObject::ScriptValueForRunning()
{
    DomEnvironment* running = DomEnvironment::Running();
    if (!running || running == GetEnvironment())
        return ScriptObject();
    FramesDocument* page = Page();
    Window* window = page ? page->GetWindow() : nullptr;
    if (!window || !page->GetDocManager())
        return nullptr;
    return running->WindowReference(window->GetId(), page->GetDocManager()->GetFrameId());
}

// Starts from a window and a frame id instead of a document, so it also works for a frame that
// shows no page yet. If the frame shows the running script's own page, the script gets its real
// global object rather than a reference to itself.
ES_Object* WindowObject::WindowValue(Window* window, int frameId)
{
    DomEnvironment* running = DomEnvironment::Running();
    if (!running || !window)
        return nullptr;
    DocumentManager* manager = window->GetDocManager(frameId);
    if (manager && running->GetDocument() && manager->GetCurrentDoc() == running->GetDocument())
        return running->GetGlobalObject();
    return running->WindowReference(window->GetId(), frameId);
}

// The return code alone tells whether there is a value, so a caller may pass a null result just to
// ask.
int WindowObject::AnswerWindow(Document* document, ES_HostValue* result)
{
    WindowObject* window = OfDocument(document);
    ES_Object* value = window ? window->ScriptValueForRunning() : nullptr;
    if (!value)
        return 0;
    if (result)
        *result = ES_HostValue::Object(value);
    return 1;
}

// Replaces another page's window object by a reference made in this window's environment. Null
// means there is nothing to replace, or that the other page has no window or manager to refer to.
ES_Object* WindowObject::ForeignValue(ES_Object* object)
{
    auto* handle = static_cast<HostObject*>(ES_GetHostHandle(object));
    // The dynamic_cast tells whether the host is a window, and a null handle stays null. The test
    // below leaves alone this window itself and any object that is not the other window's own
    // script object.
    auto* other = dynamic_cast<WindowObject*>(handle);
    if (!other || other == this || other->ScriptObject() != object || !GetEnvironment())
        return nullptr;
    FramesDocument* page = other->Page();
    Window* window = page ? page->GetWindow() : nullptr;
    if (!window || !page->GetDocManager())
        return nullptr;
    return GetEnvironment()->WindowReference(window->GetId(), page->GetDocManager()->GetFrameId());
}

// Only these three functions are given out, and any other name gets null. Setup runs first, so the
// functions are defined even if this window has not been set up before.
ES_Object* WindowObject::CrossOriginMethod(const char* name)
{
    Setup();
    if (Is(name, "focus"))
        return m_focus.ScriptObject();
    if (Is(name, "blur"))
        return m_blur.ScriptObject();
    if (Is(name, "close"))
        return m_close.ScriptObject();
    return nullptr;
}

int WindowObject::Answer(const std::string& text, ES_HostValue* result)
{
    return host_arguments::AnswerText(m_text, text, result);
}

// Names are tried in a fixed order: the window's own first, then frames, then elements. A frame
// called "top" therefore cannot take the place of the top property. Names that work without a page
// are handled before the page test, the others after it.
int WindowObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    FramesDocument* page = Page();
    Window* window = CoreWindow();
    const auto number = [&](double value) {
        if (result)
            *result = ES_HostValue::Number(value);
        return 1;
    };
    // Turns a null script object into no result, so the lookups below can pass on what they found
    // without a test of their own.
    const auto object = [&](ES_Object* value) {
        if (!value)
            return 0;
        if (result)
            *result = ES_HostValue::Object(value);
        return 1;
    };
    // Ending here keeps these names away from the frame and element lookups below, so a frame
    // called "toolbar" is not found under that name.
    if (Is(name, "closed") || Is(name, "locationbar") || Is(name, "menubar") || Is(name, "personalbar") ||
        Is(name, "scrollbars") || Is(name, "statusbar") || Is(name, "toolbar"))
        return 0;
    if (Is(name, "window") || Is(name, "self"))
        return object(ScriptObject());
    if (Is(name, "defaultStatus"))
        return Answer(window ? window->GetDefaultStatus() : "", result);
    if (Is(name, "status"))
        return Answer(window && window->GetStatusText() ? window->GetStatusText() : "", result);
    // The location and frames objects do not exist until Setup has run; until then these names
    // have no result.
    if (Is(name, "location"))
        return object(m_location ? m_location->ScriptObject() : nullptr);
    if (Is(name, "frames"))
        return object(m_frames ? m_frames->ScriptObject() : nullptr);
    if (!page)
        return 0;
    if (Is(name, "innerHeight"))
        return number(page->GetHeight());
    if (Is(name, "innerWidth"))
        return number(page->GetWidth());
    if (Is(name, "outerHeight") || Is(name, "outerWidth")) {
        OutputDevice* device = page->GetOutputDevice();
        // Without an output device the outer sizes are 0 instead of undefined.
        if (!device)
            return number(0);
        return number(Is(name, "outerHeight") ? device->GetWinHeightUnscaled() : device->GetWinWidthUnscaled());
    }
    if (Is(name, "pageXOffset"))
        return number(page->GetXScroll());
    if (Is(name, "pageYOffset"))
        return number(page->GetYScroll());
    if (Is(name, "length"))
        return number(page->GetFrameCount());
    if (Is(name, "name")) {
        DocumentManager* manager = page->GetDocManager();
        FrameElement* frame = manager ? manager->GetFrameElement() : nullptr;
        // A page inside a frame is called what its frame element is called, even if that is empty.
        // Only a page without a frame element answers with the window's name.
        if (frame)
            return Answer(frame->GetName() ? frame->GetName() : "", result);
        return Answer(window ? window->GetName() : "", result);
    }
    // The opener is kept as an id and looked up on each read. If there is none, it is not found,
    // or its page gives no window value, the answer is null and not a missing result.
    if (Is(name, "opener")) {
        Window* opener = window && window->GetOpenerId()
            ? WindowListServices::Installed()->FindWindow(window->GetOpenerId())
            : nullptr;
        if (opener && AnswerWindow(opener->GetCurrentDoc(), result))
            return 1;
        if (result)
            *result = ES_HostValue::Null();
        return 1;
    }
    if (Is(name, "top"))
        return AnswerWindow(page->GetTopDocument(), result);
    if (Is(name, "parent")) {
        Document* parent = page->GetParentDocument();
        // A page without a parent answers itself, so a script that climbs by "parent" ends at a
        // window that is its own parent.
        return AnswerWindow(parent ? parent : page, result);
    }
    // A frame of that name, then a named form, image or inline frame of the page.
    if (Document* frame = page->GetFrameDocByName(name); frame && AnswerWindow(frame, result))
        return 1;
    LogicalDocument* tree = page->GetLogicalDocument();
    HtmlElement* root = tree ? tree->GetRoot() : nullptr;
    if (!root)
        return 0;
    int counter = 0;
    HtmlElement* element = root->FindInCollection(8, name, counter);
    // The lookup by id is tried under this one user agent id only, and only after the lookup by
    // name found nothing.
    if (!element && GetEnvironment()->UserAgentId() == 3)
        element = root->FindById(name);
    return element ? object(GetEnvironment()->ElementScript(element)) : 0;
}

int WindowObject::PutName(const char* name, const ES_HostValue* value, ES_Object*, void*)
{
    const bool location = Is(name, "location");
    const bool status = Is(name, "status");
    const bool defaultStatus = Is(name, "defaultStatus");
    if (!location && !status && !defaultStatus)
        return ES_HOST_PUT_ACCEPTED;
    // The request for a string comes before any effect, so nothing is opened or shown for a value
    // of another type.
    if (value->tag != ES_HostValue::HV_STRING || !value->value.string)
        return ES_HOST_PUT_AS_STRING;
    if (location) {
        // This path passes false, so a javascript: address written here is not turned away by
        // Navigate.
        Navigate(value->value.string, false);
    } else if (Window* window = CoreWindow()) {
        if (status)
            window->SetStatusText(value->value.string);
        else
            window->SetDefaultStatus(value->value.string);
    }
    return ES_HOST_PUT_REFUSED;
}

// Makes no origin check of its own: crossOrigin is the caller's word on who is writing, and it
// makes javascript: addresses end without effect. Without a page, window, registry, manager or
// text nothing happens.
void WindowObject::Navigate(const char* text, bool crossOrigin)
{
    FramesDocument* page = Page();
    Window* window = CoreWindow();
    UrlRegistry* registry = UrlRegistry::Current();
    DocumentManager* manager = page ? page->GetDocManager() : nullptr;
    if (!page || !window || !registry || !manager || !text)
        return;
    // Relative text is resolved against the page of the script that writes.
    DomEnvironment* running = DomEnvironment::Running();
    FramesDocument* base = running && running->GetDocument() ? running->GetDocument() : page;
    const Url url = registry->GetResolvedUrl(&base->GetURL(), text, false);
    if (url.IsEmpty() || !url.GetRep())
        return;
    if (crossOrigin && url.GetRep()->GetType() == URL_JAVASCRIPT)
        return;
    // Stored before the message is posted, so the address is in place when the message is handled.
    manager->SetPendingURL(url, false);
    if (MessageHandler* handler = window->GetMessageHandler())
        PostMessage(handler, MSG_OPEN_URL_IN_FRAME, IdOf(url),
                    static_cast<quintptr>(static_cast<qintptr>(manager->GetFrameId())));
}

// Needs at least two arguments, so setTimeout(f) starts nothing and gives no id. Of program and
// function exactly one is set by the time the scheduler is called, as ScriptTimerTask expects.
int WindowObject::SetTimer(ES_HostValue* arguments, int count, ES_HostValue* result, bool interval)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || count < 2)
        return 0;
    // A delay that is not a number counts as 0.
    const double delay = arguments[1].tag == ES_HostValue::HV_NUMBER ? arguments[1].value.number : 0;
    ES_Program* program = nullptr;
    ES_Object* function = nullptr;
    if (arguments[0].tag == ES_HostValue::HV_OBJECT) {
        function = arguments[0].value.object;
    } else if (arguments[0].tag == ES_HostValue::HV_STRING && arguments[0].value.string) {
        const char* text = arguments[0].value.string;
        program = environment->CompileEngineProgram(text, std::strlen(text));
        // The text is compiled when the timer is set, so a syntax error is reported now and not
        // when the timer is due, and the script gets no id.
        if (!program) {
            environment->ReportError("parse error");
            return 0;
        }
    } else {
        return 0;
    }
    // The program is not deleted here: ScriptTimerTask deletes the one it holds in its destructor.
    const uint32_t id = environment->Scheduler().SetTimer(program, function, delay, interval);
    if (result)
        *result = ES_HostValue::Number(id);
    return kResultSet;
}

// Needs a window, the dialog service and a string, and otherwise shows nothing. It gives the
// script no result either way.
int WindowObject::Alert(ES_HostValue* arguments, int count)
{
    Window* window = CoreWindow();
    MessageBoxService* boxes = MessageBoxService::Instance();
    const char* text = StringArgument(arguments, count, 0);
    if (!window || !boxes || !text)
        return 0;
    boxes->MessageBox(window, 0, 0, 0 | MessageBoxService::kPlainTextBody, text, "JavaScript");
    return 0;
}

int WindowObject::Confirm(ES_HostValue* arguments, int count, ES_HostValue* result)
{
    Window* window = CoreWindow();
    MessageBoxService* boxes = MessageBoxService::Instance();
    const char* text = StringArgument(arguments, count, 0);
    // Starts as false, so a question that cannot be asked is answered like one that was declined.
    // Confirm sets a result in either case, unlike Prompt, which gives none without a window or
    // text.
    bool ok = false;
    if (window && boxes && text) {
        ok = boxes->MessageBox(window, 0, 0, 1 | MessageBoxService::kPlainTextBody, text, "JavaScript") ==
            MessageBoxService::ResultOk;
        window->Raise();
    }
    if (result)
        *result = ES_HostValue::Boolean(ok);
    return kResultSet;
}

int WindowObject::Prompt(ES_HostValue* arguments, int count, ES_HostValue* result)
{
    Window* window = CoreWindow();
    const char* text = StringArgument(arguments, count, 0);
    if (!window || !text)
        return 0;
    // The default and the answer are cut to the buffer: 4095 characters and the end.
    char buffer[kPromptBufferSize];
    const char* given = StringArgument(arguments, count, 1);
    // One byte is kept back for the end: a default of 5000 characters is cut to 4095. Without a
    // default the length is 0 and the buffer starts as an empty text.
    const size_t length = given ? std::min(std::strlen(given), sizeof buffer - 1) : 0;
    // Skipped for length 0, when given may be null, because memcpy must not be handed a null
    // pointer.
    if (length)
        std::memcpy(buffer, given, length);
    buffer[length] = '\0';
    // The buffer carries the default in and the answer out.
    const bool confirmed = window->UserPrompt(text, buffer, sizeof buffer) == 1;
    // The end is written again, so that Answer finds one even if the reply filled the whole
    // buffer.
    buffer[sizeof buffer - 1] = '\0';
    window->Raise();
    // A cancelled prompt gives null, which a script can tell from an empty answer, given as "".
    if (!confirmed) {
        if (result)
            *result = ES_HostValue::Null();
        return kResultSet;
    }
    return Answer(buffer, result);
}

int WindowObject::ScrollTo(ES_HostValue* arguments, int count)
{
    FramesDocument* page = Page();
    if (!page || count < 1)
        return 0;
    // With a single argument only the horizontal position changes: scrollTo(0) leaves the vertical
    // one as it was.
    page->SetXScroll(IntArgument(arguments, count, 0), true, true);
    if (count >= 2)
        page->SetYScroll(IntArgument(arguments, count, 1), true, true);
    return 0;
}

// Chooses a target, checks the origin of the page in it, then loads the address and answers a
// reference to the target. The target is a frame of this window, a window found by name or a new
// one. Null is the answer only when a new window could not be made; the other early ends give no
// result.
int WindowObject::Open(ES_HostValue* arguments, int count, ES_HostValue* result)
{
    FramesDocument* page = Page();
    Window* window = CoreWindow();
    UrlRegistry* registry = UrlRegistry::Current();
    if (!page || !window || !registry || !page->GetDocManager())
        return 0;
    const char* urlText = StringArgument(arguments, count, 0);
    const char* name = StringArgument(arguments, count, 1);
    const char* features = StringArgument(arguments, count, 2);
    const Prefs* prefs = CurrentPrefs();

    DocumentManager* target = nullptr;
    bool ownOrAbove = false;
    bool checkOrigin = false;
    Window* targetWindow = window;
    // With this preference set, the address goes to the caller's own page, and neither the name
    // nor the features are looked at.
    if (prefs && prefs->GetIgnoreTarget()) {
        target = page->GetDocManager();
        ownOrAbove = true;
    } else {
        int frameId = -1;
        const char* rest = name;
        if (name && *name)
            page->FindTargetFrame(&rest, &frameId);
        // A null rest marks a name that was found in this window. A frame id of -2 skips both this
        // search and the one among other windows, so a new window is made, and further down it
        // also keeps the name from being given to that window.
        if (name && *name && !rest && frameId != -2) {
            // A frame of this window: "_self", "_parent", "_top" or a frame name.
            target = window->GetDocManager(frameId);
            // Loading into one of these replaces the page whose script is running, so it is noted
            // here and handled by a posted message below.
            ownOrAbove = target && IsOwnOrAbove(target, page);
            checkOrigin = true;
        } else if (name && *name && frameId != -2) {
            // The search also fills in the frame id, so the name may belong to a frame inside
            // another window.
            if (Window* named = WindowListServices::Installed()->FindNamedWindow(name, &frameId)) {
                target = named->GetDocManager(frameId);
                targetWindow = named;
            }
        }
        // Also reached when a name was found but its frame has no manager. The features are parsed
        // only here, so they have no effect on a window or frame that is reused.
        if (!target) {
            // A new window of the size the features ask for.
            const WindowFeatures asked = WindowFeatures::Parse(features);
            Window* made = WindowListServices::Installed()->OpenSizedWindow(asked.width, asked.height);
            if (!made) {
                if (result)
                    *result = ES_HostValue::Null();
                return kResultSet;
            }
            WindowListServices::Installed()->ActivateWindow(made);
            made->SetCSSMode(asked.scrollbars);
            made->SetName(name && frameId != -2 ? name : "");
            // This id is what the new window's "opener" property is looked up from.
            made->SetOpenerId(window->GetId());
            target = made->GetDocManager0();
            targetWindow = made;
        }
    }
    if (!target)
        return 0;
    Document* current = target->GetCurrentDoc();
    // A target that shows no document yet counts as the same origin, as there is no page to
    // protect.
    const bool sameOrigin = !current || ScriptOrigin::RunningMayReach(current);
    // Applies to frames of this window found by name. It comes before the address is looked at, so
    // even a call without an address gets no reference to such a frame.
    if (checkOrigin && !sameOrigin)
        return 0;
    // Without an address nothing is loaded: open("", "help") only answers a reference to the
    // window called "help", made on the spot if there was none.
    if (urlText && *urlText) {
        const Url url = registry->GetResolvedUrl(&page->GetURL(), urlText, false);
        if (url.IsEmpty() || !url.GetRep())
            return 0;
        // Script addresses never run in another origin's page.
        if (url.GetRep()->GetType() == URL_JAVASCRIPT && !sameOrigin)
            return 0;
        // The load waits for the message, so the running script is not cut off in the middle of
        // its call. No reference is given in this case.
        if (ownOrAbove) {
            target->SetPendingURL(url, false);
            if (MessageHandler* handler = window->GetMessageHandler())
                PostMessage(handler, MSG_OPEN_URL_IN_FRAME, IdOf(url),
                            static_cast<quintptr>(static_cast<qintptr>(target->GetFrameId())));
            return 0;
        }
        // Any other target is opened at once, without a message.
        target->OpenURL(url, page->GetURL(), false, false, 0, 0, false);
    }
    // The window or frame itself, whatever page it shows from now on.
    ES_Object* reference = WindowValue(targetWindow, target->GetFrameId());
    if (!reference)
        return 0;
    if (result)
        *result = ES_HostValue::Object(reference);
    return kResultSet;
}
