// ssl/crypto/SSLRandomSource.cpp
// Random bytes from the random pool.
#include "ssl/crypto/SSLRandomSource.h"

#include "ssl/crypto/RandomPool.h"

// Draws from the random pool; for non-zero output it fills the buffer once, then redraws only the
// zero bytes, one at a time, until each differs from zero or a draw fails.
bool SSLRandomSource::GetRandomBytes(uint8_t* buffer, size_t count)
{
    return RandomPool::GetRandomBytes(buffer, count);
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
