// ssl/items/SSLDataItem.h
// A field that goes on the wire or into a store file: decoded piecemeal, encoded into a buffer.
#pragma once

#include "ssl/items/SSLErrorStatus.h"

#include <cstdint>

class SSLByteVector;

// A fixed-size item keeps its bytes inside itself and points data at them; items that encode
// themselves leave data null and replace Size, Decode and Encode.
class SSLDataItem : public SSLErrorStatus {
public:
    SSLDataItem() = default;
    // A fixed-size item; fresh, it counts as finished.
    explicit SSLDataItem(uint32_t size) : m_size(size), m_readPosition(size) {}
    SSLDataItem(const SSLDataItem& other) : SSLErrorStatus(other), m_size(other.m_size), m_readPosition(other.m_size) {}
    SSLDataItem& operator=(const SSLDataItem&) { return *this; }

    // Called by the default Decode once the last byte of a fixed-size item has arrived.
    virtual void DecodeFinished();
    virtual uint32_t Size() const;
    // Consumes what the item still needs from source and lowers remaining by it.
    virtual const uint8_t* Decode(const uint8_t* source, uint32_t& remaining);
    virtual uint8_t* Encode(uint8_t* destination) const;
    // A new array (delete[]) of Size bytes holding the encoding; null with size 0 on failure.
    virtual uint8_t* EncodeToBuffer(uint32_t& size) const;
    virtual bool Finished() const;
    virtual bool Valid(SSLAlertValue* out = nullptr) const;

    void DecodeFromVector(const SSLByteVector& vector);
    void EncodeToVector(SSLByteVector& vector) const;
    void AppendToVector(SSLByteVector& vector) const;

    int32_t DecodeState() const { return m_decodeState; }

protected:
    void SetData(uint8_t* data) { m_data = data; }
    uint8_t* Data() const { return m_data; }

    uint32_t m_size = 0;
    uint8_t* m_data = nullptr;
    uint32_t m_readPosition = 0;
    int32_t m_decodeState = 0;
};
