// fuzz/fuzz_decoding.cpp
// Decodes any body through the content decoder chain and a transfer decoder chain, fed and read in random pieces.
#include "comm/decoders/ContentDecoder.h"
#include "comm/decoders/DecoderSource.h"
#include "comm/decoders/TransferDecoderChain.h"
#include "core/containers/LinkedList.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Hands out the body in pieces of random sizes, as a connection does.
class PieceSource : public DecoderSource {
public:
    PieceSource(const std::string& data, uint8_t seed) : m_data(data), m_chunks(seed) {}
    size_t ReadSource(char* out, size_t size, bool& finished) override
    {
        const size_t n = std::min({size, m_chunks.Next(), m_data.size() - m_at});
        std::memcpy(out, m_data.data() + m_at, n);
        m_at += n;
        if (m_at == m_data.size())
            finished = true;
        return n;
    }

private:
    const std::string& m_data;
    fuzz::ChunkSizes m_chunks;
    size_t m_at = 0;
};

// Reads until the chain stops giving bytes; the output is bounded so that a bomb ends.
template <typename ReadFn>
void Drain(uint8_t seed, ReadFn read)
{
    constexpr size_t kMaxOutput = 64u << 20;
    char buffer[4096];
    fuzz::ChunkSizes rooms(seed ^ 0x5A);
    size_t total = 0;
    int idle = 0;
    while (total < kMaxOutput && idle < 64) {
        const size_t room = rooms.Next() * 64;
        const size_t n = read(buffer, std::min(room, sizeof buffer));
        total += n;
        idle = n ? 0 : idle + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts: the coding value ("gzip, deflate" ...), then the body; the first byte of the
    // coding also picks the piece sizes.
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 2);
    const uint8_t seed = parts[0].empty() ? 0 : static_cast<uint8_t>(parts[0][0]);
    {
        LinkedList chain;
        ContentDecoder::CreateChain(chain, parts[0].c_str());
        if (!chain.Empty()) {
            PieceSource source(parts[1], seed);
            auto* first = static_cast<ContentDecoder*>(chain.First());
            Drain(seed,
                  [&](char* out, size_t room) { return ContentDecoder::ReadFromSource(first, out, room, &source); });
            ContentDecoder::ChainFailed(first);
        }
        chain.Clear();
    }
    {
        TransferDecoderChain chain;
        size_t start = 0;
        while (start <= parts[0].size()) {
            size_t comma = parts[0].find(',', start);
            if (comma == std::string::npos)
                comma = parts[0].size();
            std::string name = parts[0].substr(start, comma - start);
            name.erase(0, name.find_first_not_of(' '));
            chain.AddCoding(name.c_str());
            start = comma + 1;
        }
        if (!chain.IsEmpty()) {
            PieceSource source(parts[1], seed);
            Drain(seed, [&](char* out, size_t room) { return chain.Read(out, room, source); });
            chain.Failed();
            chain.Finished();
        }
    }
    return 0;
}
