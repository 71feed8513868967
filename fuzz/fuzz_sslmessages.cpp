// fuzz/fuzz_sslmessages.cpp
// Feeds any bytes in any pieces through one incoming handshake message after another, as the connection does.
#include "fuzz/FuzzInput.h"
#include "ssl/handshake/SSLHandshakeMessage.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    fuzz::ChunkSizes pieces(data[0]);
    const uint8_t* p = data + 1;
    uint32_t left = static_cast<uint32_t>(size - 1);
    SSLHandshakeMessage message;
    while (left > 0) {
        uint32_t chunk = static_cast<uint32_t>(pieces.Next());
        if (chunk > left)
            chunk = left;
        const uint32_t given = chunk;
        const uint8_t* next = message.Decode(p, chunk);
        const uint32_t used = given - chunk;
        if (next != p + used)
            __builtin_trap();
        // The body never holds more than the bytes it was given.
        if (message.Body() && message.BytesTaken() > size)
            __builtin_trap();
        p = next;
        left -= used;
        if (message.Error())
            break;
        if (message.Finished()) {
            if (message.Valid() && message.Size() != message.BodyLength() + 4 && message.GetType() != 1)
                __builtin_trap();
            message.CreateBody(SSLHandshakeMessage::kNoMessage);
        } else if (used == 0) {
            break;
        }
    }
    return 0;
}
