// comm/sockets/CommEvent.h
// The socket layer's list of pending events: connections waiting for a slot and pending deletions.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>
#include <ctime>

class SocketComm;

// Kinds of an event entry; 16 may be or-ed onto another kind.
enum CommEventKind : uint8_t {
    kCommEventWaiting = 1,      // waits for a free connection slot: SocketComm::Load again
    kCommEventSend = 2,         // SocketComm::SendPending
    kCommEventEstablished = 4,  // CommLayer::ConnectionEstablished
    kCommEventReceived = 8,     // CommLayer::ProcessReceivedData
    kCommEventDelete = 16,      // the layer's deletion is pending
    kCommEventDead = 32,        // no layer any more; unlinked at the next safe moment
};

// One entry of the global event list.
class CommEvent : public ListElement {
public:
    CommEvent(SocketComm* layer, uint8_t kind) : layer(layer), kind(kind), stamp(std::time(nullptr)) {}
    SocketComm* layer;
    uint8_t kind;
    time_t stamp;  // seconds since the epoch, taken when the entry is made
};

// Replaces the layer's live entry (a pending deletion stays) by a new one at the end.
void AddCommEvent(SocketComm* layer, int kind);
// Removes the layer's entries, or marks them dead while a deletion is in progress. With
// keepDeletion a pending deletion stays listed (only its other kinds go).
void RemoveCommEvents(SocketComm* layer, bool keepDeletion = false);
// Marks the layer's entries for deletion; appends a deletion entry when it has none.
void MarkCommEventsForDeletion(SocketComm* layer);
// The number of entries whose kind has a bit of the mask (mask 1: connections waiting
// for a slot).
int CountCommEvents(int mask);
// The 100 ms tick: deletions, then queued events, then one waiting connection.
void ProcessCommDeletes();
void DispatchCommEvents();
// Starts the oldest waiting connection that finds a slot; its Load result, or -1.
int StartWaitingConnections();
// At exit (called by the URL registry's destructor): deletions, then every entry freed
// and the final pass of the layers' deletion list.
void SocketCommCleanup();
// Called when the globals are destroyed; nothing to do.
int SocketCommShutdown();
