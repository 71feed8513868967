// fuzz/fuzz_sslv2messages.cpp
// Any bytes as one SSL 2.0 handshake record's contents, fed in pieces: a valid message writes back to what it read.
#include "fuzz/FuzzInput.h"
#include "ssl/handshake/SSLv2HandshakeMessage.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 40000)
        return 0;
    // The first byte gives the piece size, the rest is the record's contents.
    const uint32_t piece = data[0] % 16 + 1;
    ++data;
    --size;
    SSLv2HandshakeMessage message;
    message.ExpectLength(static_cast<uint32_t>(size));
    size_t at = 0;
    do {
        uint32_t count = static_cast<uint32_t>(size - at < piece ? size - at : piece);
        uint32_t remaining = count;
        message.Decode(data + at, remaining);
        if (remaining != 0)
            std::abort();
        at += count;
    } while (at < size);
    if (!message.Finished())
        std::abort();
    if (!message.Valid())
        return 0;
    // What was read writes out again and reads back to the same bytes.
    SSLByteVector written;
    message.EncodeToVector(written);
    SSLv2HandshakeMessage again;
    again.ExpectLength(written.Length());
    uint32_t remaining = written.Length();
    again.Decode(written.Bytes(), remaining);
    if (!again.Valid() || again.GetType() != message.GetType())
        std::abort();
    SSLByteVector rewritten;
    again.EncodeToVector(rewritten);
    if (!rewritten.Equal(written))
        std::abort();
    return 0;
}
