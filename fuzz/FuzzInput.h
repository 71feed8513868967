// fuzz/FuzzInput.h
// Small helpers that fuzz targets share: splitting an input into parts, and a private scratch folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The input split at NUL bytes into at most `count` texts (the last takes the rest), so one
// input can drive several arguments; missing parts are empty.
inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (parts.size() + 1 < count) {
        size_t nul = rest.find('\0');
        if (nul == std::string_view::npos)
            break;
        parts.emplace_back(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    parts.emplace_back(rest);
    parts.resize(count);
    return parts;
}

// Piece sizes for feeding an input in chunks: taken from the input's first byte, so that
// libFuzzer explores chunkings as it explores contents. Sizes run from 1 to 64.
class ChunkSizes {
public:
    explicit ChunkSizes(uint8_t seed) : m_state(seed | 1u) {}
    size_t Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return 1 + (m_state >> 16) % 64;
    }

private:
    uint32_t m_state;
};

// A private folder made once per process (mkdtemp, 0700, in /dev/shm when it exists) and
// removed at exit.
const std::string& ScratchFolder();

}  // namespace fuzz
