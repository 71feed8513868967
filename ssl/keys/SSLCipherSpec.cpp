// ssl/keys/SSLCipherSpec.cpp
// The owned objects of one direction's protection state.
#include "ssl/keys/SSLCipherSpec.h"

#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLMac.h"

// Owns a cipher and a MAC, deleting each when replaced or at destruction, and becomes their parent
// so their alerts travel here.
SSLCipherSpec::~SSLCipherSpec()
{
    delete m_cipher;
    delete m_mac;
}

void SSLCipherSpec::SetCipher(SSLSymmetricCipher* cipher)
{
    // Setting the same object again must not delete it.
    if (cipher == m_cipher)
        return;
    delete m_cipher;
    m_cipher = cipher;
    if (m_cipher)
        m_cipher->SetParent(this);
}

void SSLCipherSpec::SetMac(SSLMac* mac)
{
    if (mac == m_mac)
        return;
    delete m_mac;
    m_mac = mac;
    if (m_mac)
        m_mac->SetParent(this);
}
