// ssl/seams/SslDigestContext.cpp
// Resetting, feeding and finishing a Digest authentication hash through the SSL digest adaptors.
#include "ssl/seams/SslDigestContext.h"

void SslDigestContext::Reset()
{
    m_holder->Init();
}

void SslDigestContext::Update(std::string_view text)
{
    m_holder->Update(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

bool SslDigestContext::Final(uint8_t* output)
{
    if (!m_holder.Valid())
        return false;
    m_holder->Final(output);
    return !m_holder.Error();
}
