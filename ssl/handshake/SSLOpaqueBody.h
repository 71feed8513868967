// ssl/handshake/SSLOpaqueBody.h
// A handshake message body kept as its raw bytes, without a length prefix (24-bit and 16-bit kinds).
#pragma once

#include "ssl/items/SSLCompositeItem.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

// The header's length tells how many bytes to take; the storage grows as they arrive.
template <typename Vector>
class SSLOpaqueBodyKind : public SSLCompositeItem {
public:
    SSLOpaqueBodyKind()
    {
        m_bytes.SetNoPrefix(true);
        m_bytes.SetParent(this);
    }

    void ExpectLength(uint32_t length) override { m_bytes.BeginBareDecode(length); }
    uint32_t Size() const override { return m_bytes.Length(); }
    uint8_t* Encode(uint8_t* destination) const override { return m_bytes.EncodeData(destination); }
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override
    {
        return m_bytes.Decode(source, remaining);
    }
    bool Finished() const override { return m_bytes.Finished(); }
    bool Valid(SSLAlertValue* out = nullptr) const override { return !Error(out) && m_bytes.Valid(out); }
    void ResetError() override
    {
        SSLCompositeItem::ResetError();
        m_bytes.ResetError();
    }

    Vector& Bytes() { return m_bytes; }
    const Vector& Bytes() const { return m_bytes; }

private:
    Vector m_bytes;
};

using SSLOpaqueBody = SSLOpaqueBodyKind<SSLByteVector24>;
using SSLOpaqueBody16 = SSLOpaqueBodyKind<SSLByteVector16>;
