// ssl/records/SSLv2Record.h
// The SSL 2.0 record: a two- or three-byte header, MAC first in the body, padding by the header.
#pragma once

#include "ssl/records/SSLRecord.h"

class SSLv2Record : public SSLRecord {
public:
    // A two-byte header announces up to 0x7FFF bytes, a three-byte one up to 0x3FFF.
    static constexpr uint32_t kShortHeaderMaximum = 0x7FFF;
    static constexpr uint32_t kLongHeaderMaximum = 0x3FFF;
    // The most plaintext one record carries, so that MAC and padding still fit a three-byte header.
    static constexpr uint32_t kPlainLimit = 16360;

    SSLv2Record();

    uint32_t HeaderSize() const override { return m_threeByteHeader ? 3 : 2; }
    const uint8_t* DecodeHeader(const uint8_t* source, uint32_t& remaining, bool& complete,
                                uint32_t& bodyLength) override;
    uint8_t* EncodeHeader(uint8_t* destination, uint32_t bodyLength) const override;
    bool HeaderFits(uint32_t bodyLength) const override;
    SSLRecord* CreateProtectedRecord() const override;
    SSLRecord* CreatePlainRecord() const override;
    // The header's padding length becomes the shortfall; n bytes of value n. Without padding
    // and escape the header keeps its form.
    uint32_t FillPadding(uint8_t shortfall, uint32_t blockSize, uint8_t* buffer) override;
    uint32_t PaddingLength() const override { return m_paddingLength8; }
    bool HasPadding() const override { return m_paddingLength8 != 0; }
    PaddingVerdict CheckPadding(uint32_t plainLength, uint32_t blockSize, uint32_t macSize,
                                uint32_t& padding) const override;
    // Any SSL 2.0 record may hold ciphertext.
    uint32_t MaximumBody() const override { return kProtectedMaximum; }
    // Content type and version are fixed.
    void SetContentType(uint32_t) override {}
    void SetVersion(const SSLProtocolVersion&) override {}

    bool ThreeByteHeader() const { return m_threeByteHeader; }
    void SetThreeByteHeader(bool threeByte) { m_threeByteHeader = threeByte; }
    bool Escape() const { return m_escape; }
    void SetEscape(bool escape) { m_escape = escape; }
    void SetHeaderPadding(uint8_t padding) { m_paddingLength8 = padding; }

private:
    uint16_t m_headerWord = 0;
    bool m_threeByteHeader = false;
    bool m_escape = false;
    uint8_t m_paddingLength8 = 0;
    int m_headerStep = 0;
};
