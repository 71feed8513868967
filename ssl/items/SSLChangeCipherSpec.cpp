// ssl/items/SSLChangeCipherSpec.cpp
// Encoding and decoding of the change-cipher-spec byte.
#include "ssl/items/SSLChangeCipherSpec.h"

// Writes and checks a single byte without keeping any decode state. With nothing remaining, Decode
// returns unchanged; a wrong byte is consumed before the alert is raised.
uint8_t* SSLChangeCipherSpec::Encode(uint8_t* destination) const
{
    *destination++ = 1;
    return destination;
}

const uint8_t* SSLChangeCipherSpec::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (remaining == 0)
        return source;
    const uint8_t byte = *source++;
    --remaining;
    if (byte != 1)
        RaiseAlert(2, 47);
    return source;
}
