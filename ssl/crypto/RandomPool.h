// ssl/crypto/RandomPool.h
// The random pool: seeding the library generator from "tlrand.dat" and other entropy, and random bytes.
#pragma once

#include <cstddef>
#include <cstdint>

class SSLByteVector;
class SSLRandom;

// The process-wide pool; the SSL code takes every random byte from here.
class RandomPool {
public:
    // First call only: mixes in "tlrand.dat" of the user directory and the pool.
    static void ReadRandomSeed();
    // Mixes the filled part of the pool into the generator.
    static void FlushRandomPool();
    // Mixes in the file's status record and its bytes in pieces of at most 1024.
    static void SeedFromFile(const char* directory, const char* name);
    // Writes 1024 generator bytes to "tlrand.dat" (0600, replaced whole) when the pool was started;
    // false when the write failed (the old file stays).
    static bool WriteRandomSeed();
    // Flushes, writes the seed file and releases the pool; false when the seed file could not be written.
    static bool CloseRandomPool();
    static void AddEntropy(const void* bytes, size_t length);
    // The time in seconds into the first 4 bytes (big-endian), 28 random bytes after it.
    static void FillHelloRandom(SSLRandom& random);
    static void AddClockAndTimeEntropy();
    // False when the generator failed (the buffer is then zeroed).
    static bool GetRandomBytes(uint8_t* output, size_t count);
    // Resizes to count when count is non-zero, then fills the whole vector.
    static void GetRandomVector(SSLByteVector& vector, uint32_t count);
    // Mixes in the status of every "*.*" file of the cache directory and the 32 newest files whole.
    static void SeedFromCacheFiles();
    // Whether the pool was started (and not closed since).
    static bool RandomPoolStarted();
};
