// ssl/items/SSLDataItem.cpp
// Default decoding, encoding and validity of SSL wire items.
#include "ssl/items/SSLDataItem.h"

#include "ssl/items/WireFormat.h"
#include "ssl/vectors/SSLByteVector.h"

#include <cstring>
#include <new>

// Gives fixed-size items their wire behaviour through one data pointer, a size and a read
// position. Decode may be called repeatedly with fragments until the position reaches the size,
// and the vector helpers go through the virtual Size, Encode and Decode, so self-encoding items
// can use them too.
void SSLDataItem::DecodeFinished()
{
}

uint32_t SSLDataItem::Size() const
{
    return m_size;
}

const uint8_t* SSLDataItem::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (!m_data)
        return source;
    // A complete item starts over, even when remaining is 0, which leaves it unfinished. With size
    // 2 and one byte per call, the position goes 2, 0, 1, then 2.
    if (m_readPosition >= m_size)
        m_readPosition = 0;
    source = CopyBounded(source, remaining, m_data, m_readPosition, m_size);
    if (m_readPosition >= m_size)
        DecodeFinished();
    return source;
}

uint8_t* SSLDataItem::Encode(uint8_t* destination) const
{
    if (!m_data || Size() == 0)
        return destination;
    std::memcpy(destination, m_data, Size());
    return destination + Size();
}

uint8_t* SSLDataItem::EncodeToBuffer(uint32_t& size) const
{
    const uint32_t length = Size();
    // At least one byte is requested, so an empty item still yields an array to free.
    uint8_t* buffer = new (std::nothrow) uint8_t[length ? length : 1];
    if (!buffer) {
        size = 0;
        return nullptr;
    }
    Encode(buffer);
    size = length;
    return buffer;
}

bool SSLDataItem::Finished() const
{
    if (m_data)
        return m_readPosition >= m_size;
    return m_decodeState == 0;
}

bool SSLDataItem::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    return Finished();
}

void SSLDataItem::DecodeFromVector(const SSLByteVector& vector)
{
    uint32_t remaining = vector.Length();
    Decode(vector.Bytes(), remaining);
}

void SSLDataItem::EncodeToVector(SSLByteVector& vector) const
{
    vector.Resize(Size());
    // A flag raised before the resize also prevents encoding.
    if (!vector.IsRaised())
        Encode(vector.Bytes());
    else
        vector.Resize(0);
}

void SSLDataItem::AppendToVector(SSLByteVector& vector) const
{
    const uint32_t old = vector.Length();
    vector.Resize(old + Size());
    if (!vector.IsRaised())
        Encode(vector.Bytes() + old);
}
