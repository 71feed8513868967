// dom/host/DomScriptHost.cpp
// The script host of pages: makes each frames document's environment and runs its element, key and window events as tasks.
#include "dom/host/DomScriptHost.h"

#include "doc/document/LogicalDocument.h"
#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/ScriptContextRecord.h"
#include "dom/window/WindowObject.h"
#include "dom/scheduler/EventTable.h"
#include "dom/scheduler/ScriptEventTask.h"
#include "dom/scheduler/ScriptScheduler.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "windows/documents/FramesDocument.h"

#include <utility>

namespace {

// Whether the element has a handler attribute of the event table.
bool HasHandlerAttribute(const HtmlElement* element)
{
    // One attribute that maps to an event kind is enough; a negative kind means the attribute is
    // no handler.
    for (int i = 0; i < element->AttrCount(); ++i)
        if (EventKindOfHandlerAttribute(element->AttrAt(i).code) >= 0)
            return true;
    return false;
}

// The handlers of the page compile once it is loaded (BODY's and FRAMESET's onto the
// window), so that a handler that does not compile is reported with its page.
void CompileHandlers(DomEnvironment& environment)
{
    FramesDocument* document = environment.GetDocument();
    LogicalDocument* tree = document ? document->GetLogicalDocument() : nullptr;
    // A missing document or tree leaves the loop without a first element, so nothing is compiled.
    for (HtmlElement* e = tree ? tree->GetRoot() : nullptr; e; e = e->NextInTree())
        if (!e->IsText() && HasHandlerAttribute(e))
            environment.ElementScript(e);
}

}  // namespace

// The caller owns the returned environment. Null means that no global object could be had, and the
// half-made environment is already deleted.
ScriptEnvironment* DomScriptHost::CreateScriptEnvironment(FramesDocument* document)
{
    auto* environment = new DomEnvironment(document, true);
    if (!environment->GetGlobalObject()) {
        delete environment;
        return nullptr;
    }
    return environment;
}

DomEnvironment* DomScriptHost::EnvironmentOf(ScriptEnvironment* environment)
{
    // Gives null both for a null environment and for one of another class, which is why the Send
    // and other entry points below test the result before using it.
    return dynamic_cast<DomEnvironment*>(environment);
}

// Queues a task for an element event. On false no task was made and the watch is dropped without
// being called; on true the event is only queued, and its outcome reaches the watch.
bool DomScriptHost::FireElementEvent(DomEnvironment& environment, const ScriptEventData& data,
                                     ScriptTask::EndWatch watch)
{
    if (!GetEventRow(data.kind) || !data.target)
        return false;
    // Noted before the enabled check, so the element under the pointer is kept up to date even
    // while scripts are disabled.
    if (data.kind == kEventMouseOver)
        environment.SetElementUnderPointer(data.target);
    if (!environment.IsEnabled())
        return false;
    auto* task = new ScriptEventTask(environment, data);
    task->due = 0;
    task->SetEndWatch(std::move(watch));
    environment.Scheduler().AddTask(task, true);
    return true;
}

// Key events have no target of their own here: they go to the element the pointer was last over,
// and without one the event is refused.
bool DomScriptHost::FireKeyEvent(DomEnvironment& environment, int kind, int keyCode, bool shift, bool ctrl,
                                 ScriptTask::EndWatch watch)
{
    HtmlElement* element = environment.ElementUnderPointer();
    // The range test relies on the key kinds being numbered in one run from key press to key up.
    if (!element || kind < kEventKeyPress || kind > kEventKeyUp)
        return false;
    ScriptEventData data;
    data.kind = kind;
    // The same element serves as target, default element and first owner, and the positions keep
    // the defaults of the event data.
    data.target = data.defaultElement = data.firstOwner = element;
    data.keyCode = keyCode;
    data.shift = shift;
    data.ctrl = ctrl;
    return FireElementEvent(environment, data, std::move(watch));
}

// Window events skip the event task: the handler is read as a property of the window and called
// without arguments in a plain script task.
bool DomScriptHost::FireWindowEvent(DomEnvironment& environment, int kind, ScriptTask::EndWatch watch)
{
    const EventRow* row = GetEventRow(kind);
    if (!row || !environment.IsEnabled() || !environment.Window())
        return false;
    // This has to come before the property is read below, because compiling puts the handlers of
    // BODY and FRAMESET onto the window. Read first, a load handler given only as an attribute
    // would not be found.
    if (kind == kEventLoad)
        CompileHandlers(environment);
    ES_HostValue handler;
    environment.Window()->GetProperty(row->name, &handler);
    // Any value that is not an object counts as no handler, so a page that set the property to a
    // number or a string gets no task.
    if (handler.tag != ES_HostValue::HV_OBJECT)
        return false;
    ES_Object* function = handler.value.object;
    ScriptContextRecord* context = environment.NewRecord(nullptr, 3);
    if (!context)
        return false;
    // No task holds the record yet, so a call that can't be set up has to give it back here.
    if (!environment.CallRecord(context, function, 0, nullptr)) {
        environment.DeleteRecord(context);
        return false;
    }
    auto* task = new ScriptTask(environment, context);
    task->due = 0;
    task->SetEndWatch(std::move(watch));
    environment.Scheduler().AddTask(task, true);
    return true;
}

// Compiles the text and queues its run. True means only that the run is queued; the result is to
// be read in the watch, while the ended task is at hand.
bool DomScriptHost::Evaluate(DomEnvironment& environment, const char* text, size_t length, ScriptTask::EndWatch watch)
{
    ES_Program* program = environment.CompileEngineProgram(text, length);
    if (!program)
        return false;
    ScriptContextRecord* context = environment.NewRecord(nullptr, 3);
    // The program must stay alive while its context runs, so it is deleted at once only on this
    // path, where no task was made.
    if (!context || !environment.StartRecord(context, program)) {
        environment.DeleteRecord(context);
        environment.DeleteEngineProgram(program);
        return false;
    }
    // The program goes with the task's end: the watch reads the result first.
    auto* task = new ScriptTask(environment, context);
    task->due = 0;
    // The environment is captured by reference and must outlive the task. The program is deleted
    // whether or not a watch was given.
    task->SetEndWatch([watch = std::move(watch), program, &environment](ScriptTask& ended, int result) {
        if (watch)
            watch(ended, result);
        environment.DeleteEngineProgram(program);
    });
    environment.Scheduler().AddTask(task, true);
    return true;
}

// Packs the loose values into event data for a caller that knows only the general environment
// type. No watch is passed, so the caller learns whether the event was queued but not how it
// ended.
bool DomScriptHost::SendElementEvent(ScriptEnvironment* environment, int kind, HtmlElement* related,
                                     HtmlElement* target, HtmlElement* defaultElement, HtmlElement* firstOwner,
                                     int screenX, int screenY, int clientX, int clientY, bool shift, bool ctrl)
{
    DomEnvironment* page = EnvironmentOf(environment);
    if (!page)
        return false;
    ScriptEventData data;
    data.kind = kind;
    data.related = related;
    data.target = target;
    data.defaultElement = defaultElement;
    data.firstOwner = firstOwner;
    data.screenX = screenX;
    data.screenY = screenY;
    data.clientX = clientX;
    data.clientY = clientY;
    data.shift = shift;
    data.ctrl = ctrl;
    return FireElementEvent(*page, data, nullptr);
}

void DomScriptHost::SendKeyEvent(ScriptEnvironment* environment, int kind, int keyCode, bool shift, bool ctrl)
{
    if (DomEnvironment* page = EnvironmentOf(environment))
        FireKeyEvent(*page, kind, keyCode, shift, ctrl, nullptr);
}

// The result is dropped, so a window without a handler for the kind looks the same to the caller
// as one whose handler was queued.
void DomScriptHost::SendWindowEvent(ScriptEnvironment* environment, int kind)
{
    if (DomEnvironment* page = EnvironmentOf(environment))
        FireWindowEvent(*page, kind, nullptr);
}

void DomScriptHost::ClearScheduler(ScriptEnvironment* environment)
{
    if (DomEnvironment* page = EnvironmentOf(environment))
        page->Scheduler().Clear();
}

void DomScriptHost::DropElements(ScriptEnvironment* environment)
{
    if (DomEnvironment* page = EnvironmentOf(environment))
        page->DropElements();
}

bool DomScriptHost::RunsUnfinishedScript(ScriptEnvironment* environment)
{
    DomEnvironment* page = EnvironmentOf(environment);
    // A page without an environment of this class counts as having no unfinished script.
    return page && page->Scheduler().HasUnfinishedRun();
}
