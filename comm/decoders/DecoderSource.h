// comm/decoders/DecoderSource.h
// Where the last decoder of a chain takes its input from: a connection, a data reader, a buffer.
#pragma once

#include <cstddef>

// The raw bytes under a decoder chain.
class DecoderSource {
public:
    virtual ~DecoderSource() = default;
    // Copies up to size bytes into out and answers how many; sets finished once no byte will
    // ever follow.
    virtual size_t ReadSource(char* out, size_t size, bool& finished) = 0;
};
