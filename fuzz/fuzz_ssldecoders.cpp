// fuzz/fuzz_ssldecoders.cpp
// Feeds any bytes in any pieces through every SSL decoder, the alert codec and the store's file blocks.
#include "fuzz/FuzzInput.h"
#include "ssl/items/SSLAlert.h"
#include "ssl/items/SSLChangeCipherSpec.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/items/SSLRandom.h"
#include "ssl/vectors/DecoderDump.h"
#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "ssl/vectors/SSLCipherIdList.h"

#include <cstdio>
#include <string>

namespace {

// Feeds the bytes in the pieces the seed picks, as many calls as the item takes.
void FeedInPieces(SSLDataItem& item, const uint8_t* data, uint32_t size, uint8_t seed)
{
    fuzz::ChunkSizes pieces(seed);
    while (size > 0) {
        uint32_t chunk = static_cast<uint32_t>(pieces.Next());
        if (chunk > size)
            chunk = size;
        const uint32_t given = chunk;
        const uint8_t* next = item.Decode(data, chunk);
        if (next != data + (given - chunk))
            __builtin_trap();  // the position must follow the bytes taken
        data = next;
        size -= given - chunk;
        if (chunk != 0)
            break;
    }
    SSLAlertValue alert;
    item.Valid(&alert);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const uint8_t seed = data[0];
    const uint8_t* body = data + 1;
    const uint32_t length = static_cast<uint32_t>(size - 1);

    static const char* const kinds[] = {"vector8", "vector16", "vector24",  "vector32", "ids",
                                        "kinds",   "chain",    "vectors16", "vectors24"};
    for (const char* kind : kinds) {
        DecoderDump::Run(kind, body, length, 0);
        DecoderDump::Run(kind, body, length, 1 + seed % 7);
    }

    SSLAlert alert;
    FeedInPieces(alert, body, length, seed);
    uint8_t encoded[2];
    alert.Encode(encoded);
    SSLChangeCipherSpec change;
    FeedInPieces(change, body, length, seed);
    SSLProtocolVersion version;
    FeedInPieces(version, body, length, seed);
    SSLRandom random;
    FeedInPieces(random, body, length, seed);
    SSLCertificateChain chain;
    FeedInPieces(chain, body, length, seed);
    SSLByteVector encodedChain;
    chain.EncodeToVector(encodedChain);

    // The same bytes as a file block of the security store.
    if (std::FILE* file = fmemopen(const_cast<uint8_t*>(body), length ? length : 1, "rb")) {
        SSLCipherIdList ids;
        ids.LoadFromFile(file);
        std::rewind(file);
        SSLByteVector16 vector;
        vector.ReadBlock(file);
        std::fclose(file);
    }
    return 0;
}
