// comm/sockets/CommEvent.cpp
// The socket layer's list of pending events: connections waiting for a slot and pending deletions.
#include "comm/sockets/CommEvent.h"

#include "comm/sockets/CommLayer.h"
#include "comm/sockets/SocketComm.h"
#include "core/containers/LinkedList.h"
#include "url/registry/ServerEntry.h"

namespace {

// Holds work for socket layers until it can be done: loading, sending, receiving or deleting.
// AddCommEvent gives a layer a fresh entry, DispatchCommEvents moves ready entries to a second
// list and runs them, and DeletePending deletes layers once they are safe to delete. While the
// deletion depth is above zero, RemoveFrom and DeletePending leave dead entries allocated, because
// a walk further up the stack may hold a pointer to the next one.
LinkedList g_events;
// Entries taken out of the list by DispatchCommEvents and not yet handled: removals and
// deletion marks must reach them too.
LinkedList g_dispatching;

CommEvent* Event(ListElement* e)
{
    return static_cast<CommEvent*>(e);
}

void RemoveFrom(LinkedList& list, SocketComm* layer, bool keepDeletion)
{
    for (ListElement* e = list.First(); e;) {
        CommEvent* event = Event(e);
        e = e->NextElement();
        if (event->layer != layer)
            continue;
        // A mixed kind such as 17 (waiting and delete) becomes 16: the work is dropped and the
        // deletion still happens.
        if (keepDeletion && (event->kind & kCommEventDelete)) {
            event->kind = kCommEventDelete;
            continue;
        }
        if (CommLayer::DeletionDepth() > 0) {
            event->kind = kCommEventDead;
            event->layer = nullptr;
        } else {
            delete event;
        }
    }
}

bool HasPendingDeletion(SocketComm* layer)
{
    for (LinkedList* list : {&g_events, &g_dispatching})
        for (ListElement* e = list->First(); e; e = e->NextElement())
            if (Event(e)->layer == layer && (Event(e)->kind & kCommEventDelete))
                return true;
    return false;
}

// Deletes the layers whose deletion is pending and safe, and unlinks dead entries when no
// deletion is in progress.
void DeletePending()
{
    for (ListElement* e = g_events.First(); e;) {
        CommEvent* event = Event(e);
        e = e->NextElement();
        if ((event->kind & kCommEventDelete) && event->layer && event->layer->SafeToDelete()) {
            SocketComm* layer = event->layer;
            // Marked dead before the delete, so a nested DeletePending does not delete the layer
            // again. The raised depth keeps this entry and the saved next one allocated meanwhile.
            event->kind = kCommEventDead;
            {
                CommLayer::DeletionScope scope;
                delete layer;
            }
            event->layer = nullptr;
        }
        if (event->kind == kCommEventDead && CommLayer::DeletionDepth() == 0)
            delete event;
    }
}

}  // namespace

void AddCommEvent(SocketComm* layer, int kind)
{
    if (HasPendingDeletion(layer))
        return;  // a layer on its way out is never started again
    // The old entry goes first, so work is not queued twice; the new one gets a fresh stamp and
    // thus a later turn.
    RemoveCommEvents(layer);
    (new CommEvent(layer, static_cast<uint8_t>(kind)))->AppendTo(&g_events);
}

void RemoveCommEvents(SocketComm* layer, bool keepDeletion)
{
    RemoveFrom(g_events, layer, keepDeletion);
    RemoveFrom(g_dispatching, layer, keepDeletion);
}

// Both lists are searched, since the layer may be waiting in a dispatch that is under way.
void MarkCommEventsForDeletion(SocketComm* layer)
{
    bool found = false;
    for (LinkedList* list : {&g_events, &g_dispatching}) {
        for (ListElement* e = list->First(); e; e = e->NextElement()) {
            if (Event(e)->layer == layer) {
                Event(e)->kind |= kCommEventDelete;
                found = true;
            }
        }
    }
    if (!found)
        (new CommEvent(layer, kCommEventDelete))->AppendTo(&g_events);
}

// Entries moved to g_dispatching are not counted, while a waiting entry also marked for deletion
// (17) still matches mask 1.
int CountCommEvents(int mask)
{
    int count = 0;
    for (ListElement* e = g_events.First(); e; e = e->NextElement())
        if (Event(e)->kind & mask)
            ++count;
    return count;
}

void ProcessCommDeletes()
{
    DeletePending();
    CommLayer::RunDeletionList();
}

void DispatchCommEvents()
{
    // Taking the ready entries out first bounds the pass: an event added by a handler lands in
    // g_events and waits for a later call. The exact comparison leaves a kind such as 17 for
    // DeletePending.
    for (ListElement* e = g_events.First(); e;) {
        CommEvent* event = Event(e);
        e = e->NextElement();
        const int kind = event->kind;
        if (event->layer &&
            (kind == kCommEventWaiting || kind == kCommEventSend || kind == kCommEventEstablished ||
             kind == kCommEventReceived))
            event->AppendTo(&g_dispatching);
    }
    // The front is read anew each round, because a handler may change the entries behind it.
    while (ListElement* e = g_dispatching.First()) {
        CommEvent* event = Event(e);
        SocketComm* layer = event->layer;
        const int kind = event->kind;
        if (kind & kCommEventDelete) {
            // Released while waiting here: back to the list for the deletion pass.
            event->kind = kCommEventDelete;
            event->AppendTo(&g_events);
            continue;
        }
        // The entry is freed before the handler runs, which may queue a new event for the same
        // layer; layer and kind were copied beforehand.
        delete event;
        if (!layer || kind == kCommEventDead)
            continue;
        // With the depth raised, events removed by a handler are marked dead instead of freed.
        CommLayer::DeletionScope scope;
        switch (kind) {
        case kCommEventWaiting:
            layer->Load();
            break;
        case kCommEventSend:
            layer->SendPending();
            break;
        case kCommEventEstablished:
            layer->ConnectionEstablished();
            break;
        case kCommEventReceived:
            layer->ProcessReceivedData();
            break;
        default:
            break;
        }
    }
    DeletePending();
}

int StartWaitingConnections()
{
    DeletePending();
    const int maxTotal = SocketComm::MaxConnectionsTotal();
    const int maxServer = SocketComm::MaxConnectionsServer();
    CommEvent* chosen = nullptr;
    if (SocketComm::OpenCount() < maxTotal) {
        for (ListElement* e = g_events.First(); e; e = e->NextElement()) {
            CommEvent* event = Event(e);
            if (!event->layer || (event->kind & (kCommEventDelete | kCommEventDead)))
                continue;
            // With a server maximum of 2, an entry whose server already has 2 connections is
            // passed over but stays listed, so a younger entry for another server can start first.
            const ServerEntry* server = event->layer->GetServerEntry();
            if (server && server->GetConnectionCount() >= maxServer)
                continue;
            // Stamps are whole seconds, and on a tie the entry nearer the front wins: of 100, 99
            // and 99 the second is chosen.
            if (!chosen || event->stamp < chosen->stamp)
                chosen = event;
        }
    }
    if (!chosen)
        return -1;
    SocketComm* layer = chosen->layer;
    // The entry is retired before Load, which may queue the layer again; inside a deletion it is
    // only marked, for a later sweep.
    if (CommLayer::DeletionDepth() == 0) {
        delete chosen;
    } else {
        chosen->kind = kCommEventDead;
        chosen->layer = nullptr;
    }
    CommLayer::DeletionScope scope;
    return layer->Load();
}

void SocketCommCleanup()
{
    ProcessCommDeletes();
    // Entries left over are freed without being handled, and their layers are not deleted by this
    // loop.
    while (ListElement* e = g_events.First())
        delete Event(e);
    CommLayer::FinalDeletionPass();
}

int SocketCommShutdown()
{
    return 0;
}
