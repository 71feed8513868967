// core/messages/MessageHandler.cpp
// Receives posted messages: handles a few itself, offers the rest to its window, then to its registry.
#include "core/messages/MessageHandler.h"

#include "core/messages/DelayedMessageHandler.h"
#include "core/containers/ListElement.h"
#include "core/dialogs/MessageBoxContext.h"
#include "core/dialogs/MessageBoxRequest.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageEvent.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/MessageTarget.h"
#include "core/messages/NetworkHooks.h"
#include "core/messages/NewWindowRequest.h"
#include "core/messages/WindowHooks.h"
#include "core/messages/WindowListHooks.h"

#include <QCoreApplication>
#include <QPointer>

// One registration of a target: a message number and the par1 it wants (0 for any).
class CallbackRegistration : public ListElement {
public:
    CallbackRegistration(uint16_t msg, quintptr id) : msg(msg), id(id) {}
    // Set instead of deleting the registration, because a running dispatch may be standing on it
    // or may have noted it as its next step.
    bool removed = false;
    uint16_t msg;
    quintptr id;
};

// A registered target with its registrations, oldest first.
class CallbackTarget : public ListElement {
public:
    explicit CallbackTarget(MessageTarget* target) : target(target) {}
    ~CallbackTarget() override { registrations.Clear(); }
    // Not owned, and called through a plain pointer: a target must have its registrations marked
    // removed before it is destroyed.
    MessageTarget* target;
    LinkedList registrations;
};

namespace {

MessageHandler* g_globalHandler = nullptr;

CallbackRegistration* AsRegistration(ListElement* e)
{
    return static_cast<CallbackRegistration*>(e);
}

}  // namespace

MessageHandler::MessageHandler(WindowHooks* owner) : m_owner(owner)
{
}

MessageHandler::~MessageHandler()
{
    // Existing() rather than Instance(), so that destroying a handler does not create the list
    // just to cancel nothing. The cancelled messages are still deleted by the list, not here.
    if (DelayedMessageHandler* delayed = DelayedMessageHandler::Existing())
        delayed->CancelAll(this);
    m_targetIndex.clear();
    m_callbackTargets.Clear();
    m_boxRequests.Clear();
    // Global() then answers null instead of a dangling pointer, and PostMessage ignores a null
    // handler.
    if (g_globalHandler == this)
        g_globalHandler = nullptr;
}

MessageHandler* MessageHandler::Global()
{
    return g_globalHandler;
}

void MessageHandler::SetGlobal(MessageHandler* handler)
{
    // Only the pointer is stored: the caller keeps ownership, and a handler set earlier is not
    // deleted.
    g_globalHandler = handler;
}

bool MessageHandler::event(QEvent* event)
{
    // The cast below is unchecked, so an event of this type sent to a handler must be a
    // MessageEvent.
    if (event->type() == MessageEvent::kType) {
        auto* message = static_cast<MessageEvent*>(event);
        // Marked before the dispatch because OpenInNewWindow deletes the request in par2.
        // Otherwise the event's destructor would delete it a second time.
        message->SetDelivered();
        DispatchMessage(message->Msg(), message->Par1(), message->Par2());
        return true;
    }
    if (event->type() == QEvent::Timer) {
        if (NetworkHooks* hooks = NetworkHooks::Installed()) {
            hooks->ProcessCommDeletes();
            hooks->DispatchCommEvents();
            hooks->StartWaitingConnections(0);
        }
        return false;
    }
    return false;
}

void MessageHandler::DispatchMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    // The messages listed here end in this switch. Neither the owner window nor the registered
    // callbacks see them from this function, even when no hooks are installed.
    switch (msg) {
    case MSG_URL_AUTHENTICATE:
        if (NetworkHooks* hooks = NetworkHooks::Installed())
            hooks->ProcessAuthentication();
        return;
    case MSG_TRIM_CACHE:
        if (NetworkHooks* hooks = NetworkHooks::Installed())
            hooks->CheckCacheSize();
        return;
    case MSG_OPEN_URL_IN_NEW_WINDOW:
        OpenInNewWindow(par2);
        return;
    case MSG_SHOW_MESSAGE_BOX:
        ShowQueuedMessageBox(par1);
        return;
    default:
        break;
    }
    if (m_owner) {
        // The window may close itself, and this handler with it, while it handles the message.
        QPointer<MessageHandler> alive(this);
        // True from the window means it took the message, and the registry is not asked. The alive
        // test comes second because the handler can only vanish during that call.
        if (m_owner->HandleMessage(msg, par1, par2) || !alive)
            return;
    }
    DispatchToCallbacks(msg, par1, par2);
}

void MessageHandler::OpenInNewWindow(quintptr par2)
{
    // This function takes over the request: par2 must be 0 or a NewWindowRequest made with new,
    // and it must not be used by the sender after delivery.
    auto* request = reinterpret_cast<NewWindowRequest*>(par2);
    if (!request)
        return;
    if (WindowListHooks* windows = WindowListHooks::Installed()) {
        if (WindowHooks* window = windows->OpenNewWindow()) {
            if (request->WindowName())
                window->SetName(request->WindowName());
            request->OpenIn(window);
        }
    }
    // Reached also when no window could be opened, so the request is freed on every path.
    delete request;
}

// Targets are walked by when their entry was made, and each target's registrations are called
// together. If A registers, then B, then A again, all for one message, the calls go to B, then A's
// second registration, then A's first. Registrations appended during the walk lie behind it and
// wait for the next message.
void MessageHandler::DispatchToCallbacks(uint16_t msg, quintptr par1, quintptr par2)
{
    // A callback may destroy this handler (closing its window); the walk then stops.
    QPointer<MessageHandler> alive(this);
    // A callback can dispatch again on this handler. The inner walk then runs at depth 2 and
    // deletes nothing, so the predecessors noted by the outer walk stay valid.
    ++m_dispatchDepth;
    // Walk newest to oldest, noting each predecessor first, so that the walk survives
    // the deletion of the current entry. Only the outermost dispatch deletes.
    ListElement* prevTarget = nullptr;
    for (ListElement* t = m_callbackTargets.Last(); t; t = prevTarget) {
        prevTarget = t->PrevElement();
        auto* entry = static_cast<CallbackTarget*>(t);
        // Clearing out a target takes two outermost dispatches: one deletes its marked
        // registrations, and the next finds the list empty and drops the entry. Until then
        // SetCallback can reuse the entry through the index.
        if (entry->registrations.Empty()) {
            if (m_dispatchDepth == 1) {
                m_targetIndex.erase(entry->target);
                entry->Unlink();
                delete entry;
            }
            continue;
        }
        ListElement* prevRegistration = nullptr;
        for (ListElement* r = entry->registrations.Last(); r; r = prevRegistration) {
            prevRegistration = r->PrevElement();
            CallbackRegistration* registration = AsRegistration(r);
            // Tested at the moment of the call, so a registration removed by an earlier callback
            // of this same message is no longer called.
            if (registration->removed) {
                if (m_dispatchDepth == 1) {
                    registration->Unlink();
                    delete registration;
                }
                continue;
            }
            // An id of 0 accepts any par1. With id 7, a message with par1 7 is delivered and one
            // with par1 8 is passed over.
            if (registration->msg == msg && (registration->id == 0 || registration->id == par1)) {
                entry->target->HandleCallback(msg, par1, par2);
                // The depth is left alone here, since the counter went away with the handler.
                if (!alive)
                    return;
            }
        }
    }
    --m_dispatchDepth;
}

CallbackTarget* MessageHandler::FindTarget(const MessageTarget* target) const
{
    const auto found = m_targetIndex.find(target);
    return found == m_targetIndex.end() ? nullptr : found->second;
}

void MessageHandler::SetCallback(MessageTarget* target, uint16_t msg, quintptr id)
{
    if (!target)
        return;
    CallbackTarget* entry = FindTarget(target);
    if (!entry) {
        entry = new CallbackTarget(target);
        entry->AppendTo(&m_callbackTargets);
        // List and index must agree: every entry is put into both here and taken out of both when
        // a dispatch drops it.
        m_targetIndex[target] = entry;
    }
    (new CallbackRegistration(msg, id))->AppendTo(&entry->registrations);
    target->NoteHandler(this);
}

void MessageHandler::SetCallbackList(MessageTarget* target, quintptr id, const uint16_t* messages, int count)
{
    if (!messages)
        return;
    for (int i = 0; i < count; ++i)
        SetCallback(target, messages[i], id);
}

// Compares the id exactly, without the dispatch's rule for 0. A target registered with id 0
// receives par1 5, yet asking here for id 5 answers false.
bool MessageHandler::HasCallback(const MessageTarget* target, uint16_t msg, quintptr id) const
{
    CallbackTarget* entry = FindTarget(target);
    if (!entry)
        return false;
    for (ListElement* r = entry->registrations.First(); r; r = r->NextElement()) {
        CallbackRegistration* registration = AsRegistration(r);
        if (!registration->removed && registration->msg == msg && registration->id == id)
            return true;
    }
    return false;
}

// Marks every match, duplicates included. A target that registers again afterwards gets a new,
// live registration beside the marked one.
template <typename Match>
void MessageHandler::MarkRemoved(const MessageTarget* target, Match match)
{
    CallbackTarget* entry = FindTarget(target);
    if (!entry)
        return;
    for (ListElement* r = entry->registrations.First(); r; r = r->NextElement()) {
        CallbackRegistration* registration = AsRegistration(r);
        if (match(*registration))
            registration->removed = true;
    }
}

void MessageHandler::RemoveCallback(const MessageTarget* target, uint16_t msg, quintptr id)
{
    MarkRemoved(target, [=](const CallbackRegistration& r) { return r.msg == msg && r.id == id; });
}

void MessageHandler::RemoveCallbacksForMessage(const MessageTarget* target, uint16_t msg)
{
    MarkRemoved(target, [=](const CallbackRegistration& r) { return r.msg == msg; });
}

void MessageHandler::RemoveCallbacksForId(const MessageTarget* target, quintptr id)
{
    MarkRemoved(target, [=](const CallbackRegistration& r) { return r.id == id; });
}

void MessageHandler::RemoveCallbacks(const MessageTarget* target)
{
    MarkRemoved(target, [](const CallbackRegistration&) { return true; });
}

int MessageHandler::RegistrationCount(const MessageTarget* target) const
{
    CallbackTarget* entry = FindTarget(target);
    return entry ? entry->registrations.Count() : 0;
}

// --- Message-box queue ------------------------------------------------------

quintptr MessageHandler::QueueMessageBox(int type, const char* text1, const char* text2, int textId, uint16_t replyMsg)
{
    // Counted up before use, so the first serial is 1. The posted message carries this number and
    // not a pointer, so one that arrives after its request was deleted simply finds nothing.
    quintptr serial = ++m_lastBoxSerial;
    (new MessageBoxRequest(type, text1, text2, textId, replyMsg, serial))->AppendTo(&m_boxRequests);
    PostMessage(this, MSG_SHOW_MESSAGE_BOX, serial, 0);
    return serial;
}

quintptr MessageHandler::QueueErrorBox(MessageBoxContext* context, const char* source, const char* message,
                                       uint16_t replyMsg)
{
    quintptr serial = ++m_lastBoxSerial;
    // The source goes in as the first text and the message as the second. ShowMessageBoxRequest
    // hands them to the script error box the other way round.
    auto* request = new MessageBoxRequest(MessageBoxRequest::ScriptErrorBox, source, message, 0, replyMsg, serial);
    request->SetContext(context);
    request->AppendTo(&m_boxRequests);
    PostMessage(this, MSG_SHOW_MESSAGE_BOX, serial, 0);
    return serial;
}

quintptr MessageHandler::GetRequestContext(quintptr serial, bool mark)
{
    for (ListElement* e = m_boxRequests.First(); e; e = e->NextElement()) {
        auto* request = static_cast<MessageBoxRequest*>(e);
        if (request->Serial() != serial)
            continue;
        // A request marked before its box was shown never appears: the next walk in
        // ShowQueuedMessageBox deletes it as finished, and no reply is posted for it.
        if (mark)
            request->SetFinished();
        return reinterpret_cast<quintptr>(request->Context());
    }
    return 0;
}

// Deletes finished requests and shows the one with this serial. With request 1 finished and 2 and
// 3 waiting, serial 2 deletes 1, shows 2, then walks again from the front past 2 and leaves 3. The
// message for 3 later deletes 2.
void MessageHandler::ShowQueuedMessageBox(quintptr serial)
{
    // Showing a box runs a nested event loop, in which other boxes of this handler
    // may be shown and finished requests deleted; so nothing is kept across a box,
    // and the list is walked afresh afterwards.
    // The request just shown stays until the next box message, like every finished one.
    MessageBoxRequest* shownNow = nullptr;
    ListElement* next = nullptr;
    for (ListElement* e = m_boxRequests.First(); e; e = next) {
        next = e->NextElement();
        auto* request = static_cast<MessageBoxRequest*>(e);
        if (request == shownNow)
            continue;
        // A request whose box is still open further up the call stack is kept, because that call
        // goes on using it when the box closes.
        if (request->IsFinished() && !request->IsShowing()) {
            request->Unlink();
            delete request;
            continue;
        }
        if (!shownNow && request->Serial() == serial && !request->IsShowing()) {
            QPointer<MessageHandler> alive(this);
            ShowMessageBoxRequest(request);
            if (!alive)
                return;
            shownNow = request;
            // The successor noted above may have been deleted while the box was open, so the walk
            // restarts at the front. It cannot show a second box, since shownNow is now set.
            next = m_boxRequests.First();
        }
    }
}

void MessageHandler::ShowMessageBoxRequest(MessageBoxRequest* request)
{
    MessageBoxService* boxes = MessageBoxService::Instance();
    int type = request->Type();
    if (type != MessageBoxRequest::InfoBox && type != MessageBoxRequest::AlertBox &&
        type != MessageBoxRequest::OkCancelBox && type != MessageBoxRequest::YesNoCancelBox &&
        type != MessageBoxRequest::ScriptErrorBox)
        return;  // an unknown kind shows nothing and stays unfinished

    // Keep what the box needs: the request may be deleted while the box is open
    // (by this handler's destructor); it is looked up again by serial afterwards.
    const quintptr serial = request->Serial();
    const uint16_t replyMsg = request->ReplyMsg();
    request->SetShowing(true);
    QPointer<MessageHandler> alive(this);
    int result = 0;
    // Without a service the result stays 0, but the request is still finished and its reply still
    // posted, so a sender waiting for the answer gets one.
    if (boxes) {
        switch (type) {
        case MessageBoxRequest::InfoBox:
            boxes->InfoBox(m_owner, request->TextId(), request->Text1(), request->Text2());
            // This box gives no answer to evaluate, so the reply reports the OK result.
            result = MessageBoxService::ResultOk;
            break;
        case MessageBoxRequest::AlertBox:
            result = boxes->MessageBox(m_owner, 0, 0, 0x2030, request->Text1(), request->Text2());
            break;
        case MessageBoxRequest::OkCancelBox:
            result = boxes->OkCancelBox(m_owner, request->TextId(), request->Text1());
            break;
        case MessageBoxRequest::YesNoCancelBox:
            result = boxes->YesNoCancelBox(m_owner, request->TextId(), request->Text1(), request->Text2());
            break;
        case MessageBoxRequest::ScriptErrorBox: {
            result = boxes->ScriptErrorBox(m_owner, request->Text2(), request->Text1());
            break;
        }
        }
    }
    if (!alive)
        return;
    // The request is still listed: only this walk deletes a request being shown.
    request->SetShowing(false);
    request->SetFinished();
    // For a script error box a nonzero result means that the scripts are to stop. The context is
    // fetched only now, because it may have gone away while the box was open.
    if (type == MessageBoxRequest::ScriptErrorBox && result) {
        if (MessageBoxContext* context = request->Context())
            context->DisableScripts();
    }
    // Posted and not dispatched, so the receiver runs after this call has returned. The serial
    // tells it which of its boxes was answered.
    if (replyMsg)
        PostMessage(this, replyMsg, serial, static_cast<quintptr>(result));
}

void PostMessage(MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2)
{
    if (!handler)
        return;
    // Qt owns the event from here and deletes it after delivery, or undelivered when the handler
    // is destroyed first.
    QCoreApplication::postEvent(handler, new MessageEvent(msg, par1, par2));
}
