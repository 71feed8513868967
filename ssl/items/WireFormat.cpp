// ssl/items/WireFormat.cpp
// Big-endian writers and resumable readers for SSL wire fields, bounded copying and wiping.
#include "ssl/items/WireFormat.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace {

// Writes integers high byte first and reads them back from input that may stop in mid-field.
// Writers return the position after the field, and bytes above the width are dropped: 0x10005 in
// two bytes gives 00 05. Readers keep their progress in the caller's step and counter, so both
// must survive between calls.
uint8_t* WriteBigEndian(uint8_t* destination, uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        *destination++ = static_cast<uint8_t>(value >> (8 * i));
    return destination;
}

const uint8_t* ReadStep(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                        uint32_t& counter, uint32_t width)
{
    // Entering a field moves to base + 1 even without input, so the value is cleared just once.
    if (step == base) {
        value = 0;
        counter = width;
        step = base + 1;
    }
    // Any other step consumes nothing, so a decoder can call its readers in sequence. For bytes 01
    // and 02 in separate calls, the value is 1 with counter 1, then 258 with step base + 2.
    while (remaining > 0 && step == base + 1) {
        value = (value << 8) | *source++;
        --remaining;
        if (--counter == 0)
            step = base + 2;
    }
    return source;
}

}  // namespace

uint8_t* WriteUint16(uint8_t* destination, uint32_t value)
{
    return WriteBigEndian(destination, value, 2);
}

uint8_t* WriteUint24(uint8_t* destination, uint32_t value)
{
    return WriteBigEndian(destination, value, 3);
}

uint8_t* WriteUint32(uint8_t* destination, uint32_t value)
{
    return WriteBigEndian(destination, value, 4);
}

uint8_t* WriteSequenceNumber(uint8_t* destination, uint64_t value)
{
    return WriteBigEndian(destination, value, 8);
}

const uint8_t* ReadUint16Step(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                              uint32_t& counter)
{
    return ReadStep(source, remaining, value, step, base, counter, 2);
}

const uint8_t* ReadUint24Step(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                              uint32_t& counter)
{
    return ReadStep(source, remaining, value, step, base, counter, 3);
}

const uint8_t* ReadUint32Step(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                              uint32_t& counter)
{
    return ReadStep(source, remaining, value, step, base, counter, 4);
}

const uint8_t* ReadByteStep(const uint8_t* source, uint32_t& remaining, uint8_t& value, int32_t& step, int32_t base)
{
    // A byte cannot be split, so base + 1 is treated like base; completion still lands on base +
    // 2, as for wider fields.
    if (remaining > 0 && (step == base || step == base + 1)) {
        value = *source++;
        --remaining;
        step = base + 2;
    }
    return source;
}

const uint8_t* CopyBounded(const uint8_t* source, uint32_t& remaining, uint8_t* buffer, uint32_t& position,
                           uint32_t limit)
{
    // This test also keeps limit - position from wrapping below zero. With position 3, limit 10
    // and 20 remaining, 7 bytes are copied and 13 remain.
    if (remaining == 0 || position >= limit)
        return source;
    const uint32_t count = std::min(remaining, limit - position);
    std::memcpy(buffer + position, source, count);
    position += count;
    remaining -= count;
    return source + count;
}

void WipeAndFree(uint8_t* buffer, size_t length)
{
    if (!buffer)
        return;
    // Wiping must come before the free, and length must not exceed the array's size.
    OPENSSL_cleanse(buffer, length);
    delete[] buffer;
}

void WipeSecret(void* buffer, size_t length)
{
    if (buffer && length)
        OPENSSL_cleanse(buffer, length);
}
