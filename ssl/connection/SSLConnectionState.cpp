// ssl/connection/SSLConnectionState.cpp
// Making and ending a connection state.
#include "ssl/connection/SSLConnectionState.h"

#include "ssl/keys/SSLKeyManager.h"
#include "ssl/sessions/SSLSession.h"

// Builds a state that owns a read and a write cipher spec, each with this state as parent. Specs
// move between states through TakeSpec and SetSpec, which keep the parent pointer in step with the
// owner.
SSLConnectionState::SSLConnectionState()
    : m_read(std::make_unique<SSLCipherSpec>()),
      m_write(std::make_unique<SSLCipherSpec>())
{
    m_read->SetParent(this);
    m_write->SetParent(this);
}

SSLConnectionState::~SSLConnectionState()
{
    SSLSession::Release(session);
}

void SSLConnectionState::SetKeyManager(SSLKeyManager* manager)
{
    m_keyManager.reset(manager);
    if (manager)
        manager->SetParent(this);
}

std::unique_ptr<SSLCipherSpec> SSLConnectionState::TakeSpec(bool write)
{
    std::unique_ptr<SSLCipherSpec> spec = std::move(write ? m_write : m_read);
    // Cleared because the taken spec may outlive this state.
    if (spec)
        spec->SetParent(nullptr);
    return spec;
}

void SSLConnectionState::SetSpec(bool write, std::unique_ptr<SSLCipherSpec> spec)
{
    if (spec)
        spec->SetParent(this);
    (write ? m_write : m_read) = std::move(spec);
}
