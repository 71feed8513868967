// ssl/items/SSLCompressionList.cpp
// Lookup and bounded slots of the compression method list.
#include "ssl/items/SSLCompressionList.h"

bool SSLCompressionList::Contains(uint32_t code) const
{
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_codes[i] == code)
            return true;
    return false;
}

uint32_t& SSLCompressionList::Item(uint32_t index)
{
    if (index < m_count)
        return m_codes[index];
    s_overrun = true;
    s_scratch = 0;
    return s_scratch;
}
