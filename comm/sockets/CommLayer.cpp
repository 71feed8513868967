// comm/sockets/CommLayer.cpp
// The base of every communication object: upcalls, downcalls, the layer id and deferred deletion.
#include "comm/sockets/CommLayer.h"

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

namespace {

// One layer waiting for deletion. A deleted layer's entry stays (state Deleted, no layer)
// until no deletion is in progress, because a destructor may run the list itself while
// an outer walk holds the next entry.
class CommDeletionEntry : public ListElement {
public:
    enum State : uint8_t {
        Waiting = 1,
        Deleted = 2
    };
    explicit CommDeletionEntry(CommLayer* layer) : layer(layer) {}
    CommLayer* layer;
    State state = Waiting;
};

LinkedList g_deletions;
int g_deletionDepth = 0;
uint32_t g_nextId = 1;

CommDeletionEntry* Entry(ListElement* e)
{
    return static_cast<CommDeletionEntry*>(e);
}

}  // namespace

CommLayer::CommLayer(MessageHandler* handler, CommLayer* upper) : m_upper(upper), m_handler(handler)
{
    if (g_nextId == 0)
        g_nextId = 1;
    m_id = g_nextId++;
}

CommLayer::~CommLayer()
{
    if (MessageHandler* handler = HandlerOrGlobal())
        handler->RemoveCallbacks(this);
    // A layer deleted by its owner while it is still listed must not leave a dangling entry.
    for (ListElement* e = g_deletions.First(); e;) {
        CommDeletionEntry* entry = Entry(e);
        e = e->NextElement();
        if (entry->layer != this)
            continue;
        entry->layer = nullptr;
        entry->state = CommDeletionEntry::Deleted;
        if (g_deletionDepth == 0)
            delete entry;
    }
}

MessageHandler* CommLayer::HandlerOrGlobal() const
{
    return m_handler ? m_handler : MessageHandler::Global();
}

uint32_t CommLayer::GetUpperLayerId() const
{
    return m_upper ? m_upper->GetId() : 0;
}

void CommLayer::ChangeMessageHandler(MessageHandler* handler)
{
    if (m_handler && m_handler != handler)
        m_handler->RemoveCallbacks(this);
    m_handler = handler;
}

int CommLayer::Connected()
{
    return m_upper ? m_upper->Connected() : 1;
}

void CommLayer::RequestMoreData()
{
    if (!m_upper)
        return;
    DepthGuard guard(this);
    m_upper->RequestMoreData();
}

int CommLayer::ProcessReceivedData()
{
    if (!m_upper) {
        PostMessage(m_handler, MSG_COMM_DATA_READY, m_id, 0);
        return 0;
    }
    CommLayer* upper = m_upper;
    const bool fromSink = upper->GetSink() == this;
    DepthGuard guard(this);
    return fromSink ? upper->ProcessReceivedData() : upper->ProcessReceivedDataFromOther();
}

int CommLayer::ProcessReceivedDataFromOther()
{
    return ProcessReceivedData();
}

int CommLayer::GetSecurityLevel()
{
    return 0;
}

const char* CommLayer::GetSecurityText()
{
    return nullptr;
}

void CommLayer::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    if (!m_upper)
        return;
    DepthGuard guard(this);
    m_upper->SetProgressInformation(code, par1, par2);
}

void CommLayer::ConnectionClosed()
{
    if (!m_upper)
        return;
    DepthGuard guard(this);
    m_upper->ConnectionClosed();
}

void CommLayer::SetConnectedProgressCode(int)
{
}

void CommLayer::SetConnectingProgressCode(int)
{
}

bool CommLayer::SafeToDelete()
{
    return m_depth == 0;
}

void CommLayer::EndComm()
{
    DeleteLater();
}

CommLayer* CommLayer::GetSink()
{
    return nullptr;
}

bool CommLayer::HasId(uint32_t id)
{
    return id == m_id;
}

void CommLayer::DeleteLater()
{
    for (ListElement* e = g_deletions.First(); e; e = e->NextElement()) {
        if (Entry(e)->layer == this && Entry(e)->state != CommDeletionEntry::Deleted)
            return;
    }
    (new CommDeletionEntry(this))->AppendTo(&g_deletions);
}

void CommLayer::RunDeferredDeletes()
{
    RunDeletionList();
}

bool CommLayer::GetFlag()
{
    return false;
}

void CommLayer::RunDeletionList()
{
    for (ListElement* e = g_deletions.First(); e;) {
        CommDeletionEntry* entry = Entry(e);
        e = e->NextElement();
        if (entry->state == CommDeletionEntry::Waiting && entry->layer && entry->layer->SafeToDelete()) {
            entry->state = CommDeletionEntry::Deleted;
            CommLayer* layer = entry->layer;
            {
                DeletionScope scope;
                delete layer;
            }
            entry->layer = nullptr;
        }
        if (g_deletionDepth == 0 && entry->state == CommDeletionEntry::Deleted) {
            // The successor taken before may have been finished by a nested run; it stays
            // listed (nested runs never unlink), so the walk goes on safely.
            delete entry;
        }
    }
}

void CommLayer::FinalDeletionPass()
{
    RunDeletionList();
    while (ListElement* e = g_deletions.First())
        delete Entry(e);
}

int CommLayer::DeletionListCount()
{
    return g_deletions.Count();
}

void CommLayer::SetNextId(uint32_t id)
{
    g_nextId = id;
}

int CommLayer::DeletionDepth()
{
    return g_deletionDepth;
}

CommLayer::DeletionScope::DeletionScope()
{
    ++g_deletionDepth;
}

CommLayer::DeletionScope::~DeletionScope()
{
    --g_deletionDepth;
}
