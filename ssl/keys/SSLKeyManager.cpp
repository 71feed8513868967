// ssl/keys/SSLKeyManager.cpp
// The defaults of the key managers.
#include "ssl/keys/SSLKeyManager.h"

void SSLKeyManager::GetSecret(int, SSLByteVector& output)
{
    output.Resize(0);
}
