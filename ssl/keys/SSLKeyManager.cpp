// ssl/keys/SSLKeyManager.cpp
// The defaults of the key managers.
#include "ssl/keys/SSLKeyManager.h"

SSLByteVector* SSLKeyManager::CreateRecord(int) const
{
    return nullptr;
}

void SSLKeyManager::GetSecret(int, SSLByteVector& output)
{
    output.Resize(0);
}
