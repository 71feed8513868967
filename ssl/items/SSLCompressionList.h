// ssl/items/SSLCompressionList.h
// Up to 255 compression method codes; the security manager's default holds method 0 alone.
#pragma once

#include "ssl/items/SSLDataItem.h"

class SSLCompressionList : public SSLDataItem {
public:
    static constexpr uint32_t kMaximum = 255;

    void Resize(uint32_t count) { m_count = count > kMaximum ? kMaximum : count; }
    uint32_t Count() const { return m_count; }
    bool Contains(uint32_t code) const;
    // The slot of an index below the count; any other index gets a scratch slot and sets the
    // process-wide overrun flag.
    uint32_t& Item(uint32_t index);
    static bool Overran() { return s_overrun; }

private:
    uint32_t m_count = 0;
    uint32_t m_codes[kMaximum] = {};
    static inline uint32_t s_scratch = 0;
    static inline bool s_overrun = false;
};
