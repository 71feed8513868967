// fuzz/fuzz_sslrecords.cpp
// Feeds any bytes in any pieces through the SSL 3.0/TLS and SSL 2.0 record decoders, then opens what decodes.
#include "fuzz/FuzzInput.h"
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLMac.h"
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"

#include <memory>

namespace {

// A spec keyed with fixed bytes for the n-th descriptor.
void KeySpec(SSLCipherSpec& spec, const SSLKeyManager& manager, int n)
{
    // A number without a descriptor leaves the spec as it was, with no cipher or MAC set.
    std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(n));
    if (!d)
        return;
    // Constant key bytes make a run depend on its input alone, so a failure can be replayed.
    static const uint8_t kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    // The descriptor is destroyed on return, so the spec gets a clone instead of the descriptor's
    // own cipher.
    spec.SetCipher(d->cipher->Clone());
    if (spec.Cipher()->KeyLength())
        spec.Cipher()->SetKey(kKey);
    // The IV starts 8 bytes into the 32-byte table, which leaves 24 bytes that may be read as IV.
    if (spec.Cipher()->IVLength())
        spec.Cipher()->SetIV(kKey + 8);
    spec.SetMac(manager.CreateMac());
    spec.Mac()->SetMacDigest(d->digest);
    spec.Mac()->SetMacSecret(kKey, 20);
}

// Decodes records one after the other from the input in pieces, opening each that finishes.
void Records(const SSLKeyManager& manager, int protection, int suite, const uint8_t* data, uint32_t size, uint8_t seed)
{
    SSLCipherSpec spec;
    KeySpec(spec, manager, suite);
    fuzz::ChunkSizes pieces(seed);
    std::unique_ptr<SSLRecord> record;
    while (size > 0) {
        // A record that still needs bytes is kept across passes; a new one is made only after the
        // last was finished.
        if (!record)
            record.reset(manager.CreateRecord(protection));
        uint32_t chunk = static_cast<uint32_t>(pieces.Next());
        if (chunk > size)
            chunk = size;
        // Decode lowers chunk to the number of bytes it left unused. If 10 are given and 3 remain,
        // 7 were used, and the returned pointer has to be data + 7.
        const uint32_t given = chunk;
        const uint8_t* next = record->Decode(data, chunk);
        if (next != data + (given - chunk) || record->Capacity() > SSLRecord::kProtectedMaximum + 64)
            __builtin_trap();
        data = next;
        size -= given - chunk;
        if (record->Error())
            return;
        if (!record->Finished()) {
            // An unfinished record that used nothing would be offered the same bytes forever, so
            // the run ends here.
            if (given == chunk)
                return;
            continue;
        }
        if (protection) {
            record->BeginUnprotect();
            std::unique_ptr<SSLRecord> plain;
            // Between 1 and 97 bytes are opened per step; a seed of 200 gives 1 + 6 = 7.
            const uint32_t step = 1 + seed % 97;
            // Ends with a plain record or when unprotecting stops without one, so plain may still
            // be null afterwards.
            while (!plain && record->Unprotecting())
                plain.reset(record->UnprotectStep(spec, step));
            // Opening a record removes protection and never adds bytes, so a longer plain record
            // is a failure.
            if (plain && plain->Length() > record->Length())
                __builtin_trap();
        } else {
            uint32_t encoded = 0;
            std::unique_ptr<uint8_t[]> bytes(record->EncodeToBuffer(encoded));
            // The encoder may return no buffer; when it returns one, the length it reports has to
            // agree with the record's own size.
            if (bytes && encoded != record->Size())
                __builtin_trap();
        }
        record.reset();
    }
}

}  // namespace

// Byte 0 seeds the piece sizes, byte 1 picks the key manager and suites, and the rest goes through
// three separate passes: unprotected, protected and SSL 2.0. A mode of 0x8D (141) has the top bit
// set, so it uses v3 with suite 1, then the SSL 2.0 pass with 10 + 3 = 13.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = InitSSLGlobals();
    if (!ready || size < 2 || size > 1 << 20)
        return 0;
    const uint8_t seed = data[0];
    const uint8_t mode = data[1];
    const uint8_t* body = data + 2;
    const uint32_t length = static_cast<uint32_t>(size - 2);
    SSLv2KeyManager v2;
    SSLv3KeyManager v3;
    TLS1KeyManager tls;
    // Descriptors 0-9 are SSL 3.0/TLS suites, 10-15 SSL 2.0 kinds.
    const int suite = mode % 10;
    Records(mode & 0x80 ? static_cast<const SSLKeyManager&>(v3) : tls, 0, suite, body, length, seed);
    Records(mode & 0x80 ? static_cast<const SSLKeyManager&>(v3) : tls, 1, suite, body, length, seed);
    Records(v2, 1, 10 + mode % 6, body, length, seed);
    return 0;
}
