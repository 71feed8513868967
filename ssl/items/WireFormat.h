// ssl/items/WireFormat.h
// Big-endian writers and resumable readers for SSL wire fields, bounded copying and wiping.
#pragma once

#include <cstddef>
#include <cstdint>

uint8_t* WriteUint16(uint8_t* destination, uint32_t value);
uint8_t* WriteUint24(uint8_t* destination, uint32_t value);
uint8_t* WriteUint32(uint8_t* destination, uint32_t value);
uint8_t* WriteSequenceNumber(uint8_t* destination, uint64_t value);

// Resumable readers: a decoder keeps one step counter per message and gives each field a base
// step. At step == base the field starts; it is complete once step has reached base + 2.
const uint8_t* ReadUint16Step(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                              uint32_t& counter);
const uint8_t* ReadUint24Step(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                              uint32_t& counter);
const uint8_t* ReadUint32Step(const uint8_t* source, uint32_t& remaining, uint32_t& value, int32_t& step, int32_t base,
                              uint32_t& counter);
const uint8_t* ReadByteStep(const uint8_t* source, uint32_t& remaining, uint8_t& value, int32_t& step, int32_t base);

// Copies min(remaining, limit - position) bytes to buffer + position and advances both.
const uint8_t* CopyBounded(const uint8_t* source, uint32_t& remaining, uint8_t* buffer, uint32_t& position,
                           uint32_t limit);

// Zeroes the bytes so the compiler cannot drop it, then frees the array (new[]).
void WipeAndFree(uint8_t* buffer, size_t length);
// Zeroes bytes in a way the compiler keeps.
void WipeSecret(void* buffer, size_t length);
