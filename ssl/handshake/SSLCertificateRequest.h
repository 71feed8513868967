// ssl/handshake/SSLCertificateRequest.h
// The CertificateRequest body: the certificate types the server takes and the authorities it names.
#pragma once

#include "ssl/items/SSLCompositeItem.h"
#include "ssl/vectors/SSLVectorList.h"

class SSLCertificateRequest : public SSLCompositeItem {
public:
    static constexpr uint32_t kInvalidType = 511;

    SSLCertificateRequest();

    uint32_t Size() const override { return 1 + m_count + m_names.Size(); }
    uint8_t* Encode(uint8_t* destination) const override;
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    bool Finished() const override { return m_step == 0; }
    // Every type in 1-6 and the names valid; a decode in progress or a bad type is {511, 80}.
    bool Valid(SSLAlertValue* out = nullptr) const override;
    void ResetError() override;

    void Resize(uint32_t typeCount, uint32_t nameCount);
    uint32_t TypeCount() const { return m_count; }
    // The type at index, or 511 past the count.
    uint32_t Type(uint32_t index) const { return index < m_count ? m_types[index] : kInvalidType; }
    void SetType(uint32_t index, uint32_t type);
    SSLVectorList16& Names() { return m_names; }
    const SSLVectorList16& Names() const { return m_names; }

private:
    static uint32_t TypeFromByte(uint8_t byte) { return byte >= 1 && byte <= 6 ? byte : kInvalidType; }

    uint32_t m_count = 0;
    uint32_t m_types[255] = {};
    SSLVectorList16 m_names;
    // 0 idle, 1 count, 2 types, 3 names.
    int m_step = 0;
    uint32_t m_typesRead = 0;
};
