// comm/decoders/TransferDecoderChain.h
// The decoders of a "Transfer-Encoding" other than chunked, which a request reads its body through.
#pragma once

#include "core/containers/LinkedList.h"

#include <cstddef>

class ContentDecoder;
class DecoderSource;

// Owned by the request that reads through it. The request's connection is the source; the
// chain keeps its input in its decoders' own buffers, apart from the request's buffer of
// decoded bytes, so raw bytes never overwrite decoded ones.
class TransferDecoderChain {
public:
    TransferDecoderChain() = default;
    ~TransferDecoderChain();
    TransferDecoderChain(const TransferDecoderChain&) = delete;
    TransferDecoderChain& operator=(const TransferDecoderChain&) = delete;

    // Adds the decoder for one coding (a name of ContentDecoder::LookupCoding). Identity
    // and chunked add nothing; an unknown coding adds a failed decoder. True while no decoder
    // of the chain has failed.
    bool AddCoding(const char* name);
    bool AddCoding(int coding);
    // Decodes up to size bytes into out, pulling raw bytes from the source.
    size_t Read(char* out, size_t size, DecoderSource& source);

    bool IsEmpty() const { return m_decoders.Empty(); }
    bool Failed() const;
    // The decoded data has come to its end (also after a failure).
    bool Finished() const;
    void Clear() { m_decoders.Clear(); }

private:
    ContentDecoder* First() const;

    LinkedList m_decoders;
};
