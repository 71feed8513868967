// dom/window/HistoryObject.cpp
// The window's history object: class "History", the current address, and the back, forward and go methods of its prototype.
#include "dom/window/HistoryObject.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/PrototypeObject.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

using host_arguments::HostOf;
using host_arguments::Is;

// Maps script access to a page's history onto the page's document manager. Reads, moves and
// reloads all begin with Manager(), which withholds the manager from a running script that may not
// reach the page, so callers need only a null test. Moves are posted to the window as messages,
// while a reload calls the manager directly.
DocumentManager* HistoryObject::Manager() const
{
    FramesDocument* page = GetEnvironment() ? GetEnvironment()->GetDocument() : nullptr;
    if (!page || !ScriptOrigin::RunningMayReach(page))
        return nullptr;
    return page->GetDocManager();
}

int HistoryObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    DocumentManager* manager = Manager();
    if (!manager || !Is(name, "current"))
        return 0;
    const Url& url = manager->GetCurrentURL();
    // An empty address is passed on as an empty text instead of ending without an answer.
    return host_arguments::AnswerText(m_text, url.IsEmpty() ? "" : url.GetNameWithAnchor(URL_NAME_MASKED), result);
}

int HistoryObject::PutName(const char*, const ES_HostValue*, ES_Object*, void*)
{
    return ES_HOST_PUT_ACCEPTED;
}

void HistoryObject::Move(int steps)
{
    DocumentManager* manager = Manager();
    Window* window = manager ? manager->GetWindow() : nullptr;
    // The steps are widened as a signed number before the unsigned cast, so -1 keeps its sign bits
    // and can be cast back unchanged.
    if (MessageHandler* handler = window ? window->GetMessageHandler() : nullptr)
        PostMessage(handler, MSG_HISTORY_MOVE, 0, static_cast<quintptr>(static_cast<qintptr>(steps)));
}

void HistoryObject::Reload()
{
    if (DocumentManager* manager = Manager())
        manager->Reload(true, false);
}

void HistoryObject::AddMethods(PrototypeObject& prototype)
{
    prototype.AddMethod("back", nullptr, [](ES_Object* thisObject, ES_HostValue*, int, ES_HostValue*, void*) {
        if (HistoryObject* history = HostOf<HistoryObject>(thisObject))
            history->Move(-1);
        return 0;
    });
    prototype.AddMethod("forward", nullptr, [](ES_Object* thisObject, ES_HostValue*, int, ES_HostValue*, void*) {
        if (HistoryObject* history = HostOf<HistoryObject>(thisObject))
            history->Move(1);
        return 0;
    });
    prototype.AddMethod("go", "-", [](ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
        HistoryObject* history = HostOf<HistoryObject>(thisObject);
        if (!history)
            return 0;
        // Without arguments go() reloads. A number moves by that many steps, so go(-2) posts -2,
        // and an argument of another type does nothing.
        if (count == 0)
            history->Reload();
        else if (arguments[0].tag == ES_HostValue::HV_NUMBER)
            history->Move(host_arguments::ClampedInt(arguments[0].value.number));
        return 0;
    });
}
