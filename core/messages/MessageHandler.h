// core/messages/MessageHandler.h
// Receives posted messages: handles a few itself, offers the rest to its window, then to its registry.
#pragma once

#include "core/containers/LinkedList.h"

#include <QObject>

#include <cstdint>
#include <unordered_map>

class MessageBoxContext;
class MessageBoxRequest;
class MessageTarget;
class WindowHooks;
class CallbackTarget;
class CallbackRegistration;

// There is one global handler (without a window) and one per window. Everything
// runs on the GUI thread.
class MessageHandler : public QObject {
public:
    explicit MessageHandler(WindowHooks* owner = nullptr);
    // Deletes the registry and the queued box requests, and cancels the delayed
    // messages still pending for this handler.
    ~MessageHandler() override;

    // The program's global handler, set up at start-up; null before that.
    static MessageHandler* Global();
    static void SetGlobal(MessageHandler* handler);

    WindowHooks* GetOwner() const { return m_owner; }

    bool event(QEvent* event) override;

    // Handles in place, else offers the message to the owner window, else to the registry.
    void DispatchMessage(uint16_t msg, quintptr par1, quintptr par2);
    // The same, for callers that deliver a message synchronously.
    void DispatchMessageDirect(uint16_t msg, quintptr par1, quintptr par2) { DispatchMessage(msg, par1, par2); }
    // Calls every live registration for the message, newest first.
    void DispatchToCallbacks(uint16_t msg, quintptr par1, quintptr par2);

    // Registers the target for msg; id 0 matches any par1, another id only that par1.
    // Registering twice gives two registrations (and two calls per message).
    void SetCallback(MessageTarget* target, uint16_t msg, quintptr id);
    // SetCallback for each number of the array, all with one id.
    void SetCallbackList(MessageTarget* target, quintptr id, const uint16_t* messages, int count);
    bool HasCallback(const MessageTarget* target, uint16_t msg, quintptr id) const;
    // The removals only mark registrations; the outermost dispatch deletes them.
    void RemoveCallback(const MessageTarget* target, uint16_t msg, quintptr id);
    void RemoveCallbacksForMessage(const MessageTarget* target, uint16_t msg);
    void RemoveCallbacksForId(const MessageTarget* target, quintptr id);
    void RemoveCallbacks(const MessageTarget* target);

    // Number of dispatches running on this handler (for the registry's deferred deletion).
    int DispatchDepth() const { return m_dispatchDepth; }
    // Number of registry entries (targets) kept, removed ones included until deleted.
    int CallbackTargetCount() const { return m_callbackTargets.Count(); }
    // Number of registrations kept for the target, removed ones included.
    int RegistrationCount(const MessageTarget* target) const;

    // Message boxes queued to be shown when this handler receives MSG_SHOW_MESSAGE_BOX.
    // Both return the request's serial. The answer is posted back to this handler as
    // (replyMsg, serial, result) when replyMsg is not 0.
    quintptr QueueMessageBox(int type, const char* text1, const char* text2, int textId, uint16_t replyMsg);
    // A script error box; the context, held weakly, is told to stop its scripts when
    // the user asks for that. A context that is gone by then is skipped.
    quintptr QueueErrorBox(MessageBoxContext* context, const char* source, const char* message, uint16_t replyMsg);
    // The context of the request with that serial (0 when none, or gone); `mark`
    // marks the request finished.
    quintptr GetRequestContext(quintptr serial, bool mark);
    void ShowQueuedMessageBox(quintptr serial);
    int QueuedBoxCount() const { return m_boxRequests.Count(); }

private:
    CallbackTarget* FindTarget(const MessageTarget* target) const;
    template <typename Match>
    void MarkRemoved(const MessageTarget* target, Match match);
    void OpenInNewWindow(quintptr par2);
    void ShowMessageBoxRequest(MessageBoxRequest* request);

    WindowHooks* m_owner = nullptr;
    LinkedList m_callbackTargets;
    // The entry of each target, so that finding one does not walk every target (a page's
    // loads register hundreds).
    std::unordered_map<const MessageTarget*, CallbackTarget*> m_targetIndex;
    int m_dispatchDepth = 0;
    quintptr m_lastBoxSerial = 0;
    LinkedList m_boxRequests;
};

// Queues the message to the handler; it is delivered later, in posting order,
// through the Qt event loop. A null handler gets nothing.
void PostMessage(MessageHandler* handler, uint16_t msg, quintptr par1, quintptr par2);

// A pointer (a record, a layer) as a message parameter.
inline quintptr Par(const void* p)
{
    return reinterpret_cast<quintptr>(p);
}
