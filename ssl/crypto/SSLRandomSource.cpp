// ssl/crypto/SSLRandomSource.cpp
// Random bytes from the crypto library's generator.
#include "ssl/crypto/SSLRandomSource.h"

#include <openssl/rand.h>

#include <cstring>

bool SSLRandomSource::GetRandomBytes(uint8_t* buffer, size_t count)
{
    if (!buffer)
        return false;
    while (count > 0) {
        const int piece = count > 0x10000 ? 0x10000 : static_cast<int>(count);
        if (RAND_bytes(buffer, piece) != 1) {
            std::memset(buffer, 0, count);
            return false;
        }
        buffer += piece;
        count -= static_cast<size_t>(piece);
    }
    return true;
}

bool SSLRandomSource::GetNonZeroRandomBytes(uint8_t* buffer, size_t count)
{
    if (!GetRandomBytes(buffer, count))
        return false;
    for (size_t i = 0; i < count; ++i) {
        while (buffer[i] == 0)
            if (!GetRandomBytes(buffer + i, 1))
                return false;
    }
    return true;
}
