// comm/sockets/ProtocolLayer.cpp
// A communication layer that stands on another one, its sink, and passes requests down to it.
#include "comm/sockets/ProtocolLayer.h"

// Forwards the downcalls of a layer stack one step down to the sink this layer owns, so a call
// made at the top travels until some layer handles it itself. Two pointers tie neighbours
// together, m_sink downwards and the sink's upper layer upwards, and the constructor, destructor,
// SetSink and DetachSink change them as a pair. A sink that is given up goes through DropLayer,
// which deletes it at once or leaves it to deferred deletion when its code is still running.
ProtocolLayer::ProtocolLayer(MessageHandler* handler, CommLayer* upper, CommLayer* sink)
    : CommLayer(handler, upper),
      m_sink(sink)
{
    if (m_sink)
        m_sink->SetUpperLayer(this);
}

ProtocolLayer::~ProtocolLayer()
{
    // Both links are cut before the sink is dropped. A sink that outlives this object through
    // EndComm would otherwise make its upcalls into freed memory.
    if (CommLayer* sink = m_sink) {
        m_sink = nullptr;
        sink->SetUpperLayer(nullptr);
        DropLayer(sink);
    }
}

void ProtocolLayer::DropLayer(CommLayer* layer)
{
    if (layer->SafeToDelete())
        delete layer;
    else
        layer->EndComm();
}

void ProtocolLayer::ChangeMessageHandler(MessageHandler* handler)
{
    CommLayer::ChangeMessageHandler(handler);
    if (m_sink)
        m_sink->ChangeMessageHandler(handler);
}

void ProtocolLayer::SetCallbacks(MessageTarget* object, MessageTarget*)
{
    if (m_sink)
        m_sink->SetCallbacks(object, this);
}

int ProtocolLayer::Load()
{
    return m_sink ? m_sink->Load() : 1;
}

int ProtocolLayer::ConnectionEstablished()
{
    return m_sink ? m_sink->ConnectionEstablished() : 1;
}

void ProtocolLayer::SendData(char* buffer, size_t length)
{
    if (m_sink)
        m_sink->SendData(buffer, length);
    else
        delete[] buffer;
}

size_t ProtocolLayer::ReadData(char* buffer, size_t size)
{
    return m_sink ? m_sink->ReadData(buffer, size) : 0;
}

int ProtocolLayer::GetSecurityLevel()
{
    return m_sink ? m_sink->GetSecurityLevel() : 0;
}

const char* ProtocolLayer::GetSecurityText()
{
    return m_sink ? m_sink->GetSecurityText() : nullptr;
}

void ProtocolLayer::CloseConnection()
{
    if (m_sink)
        m_sink->CloseConnection();
}

bool ProtocolLayer::IsFlagSet()
{
    return m_sink && m_sink->IsFlagSet();
}

bool ProtocolLayer::Closed()
{
    return !m_sink || m_sink->Closed();
}

void ProtocolLayer::Stop()
{
    if (m_sink)
        m_sink->Stop();
}

void ProtocolLayer::SetConnectedProgressCode(int code)
{
    if (m_sink)
        m_sink->SetConnectedProgressCode(code);
}

void ProtocolLayer::SetConnectingProgressCode(int code)
{
    if (m_sink)
        m_sink->SetConnectingProgressCode(code);
}

// The question goes down the whole stack, so one busy layer at the bottom holds back the deletion
// of the layers above it.
bool ProtocolLayer::SafeToDelete()
{
    return CommLayer::SafeToDelete() && (!m_sink || m_sink->SafeToDelete());
}

// The search starts here and goes down, never up: asked with the id of its upper layer, a layer
// answers false.
bool ProtocolLayer::HasId(uint32_t id)
{
    if (id == GetId())
        return true;
    return m_sink && m_sink->HasId(id);
}

void ProtocolLayer::SetFlag(int value)
{
    if (m_sink)
        m_sink->SetFlag(value);
}

bool ProtocolLayer::GetFlag()
{
    return !m_sink || m_sink->GetFlag();
}

void ProtocolLayer::SetSink(CommLayer* sink)
{
    if (CommLayer* old = m_sink) {
        m_sink = nullptr;
        old->SetUpperLayer(nullptr);
        // Setting the present sink again must not delete it: in that case the links are only cut
        // and made anew.
        if (old != sink)
            DropLayer(old);
    }
    m_sink = sink;
    if (m_sink)
        m_sink->SetUpperLayer(this);
}

// Ownership passes to the caller, since the destructor no longer finds a sink to drop. Null comes
// back when there was none.
CommLayer* ProtocolLayer::DetachSink()
{
    CommLayer* sink = m_sink;
    m_sink = nullptr;
    if (sink)
        sink->SetUpperLayer(nullptr);
    return sink;
}
