// ssl/records/SSLv3Record.h
// The SSL 3.0 and TLS 1.0 record: content type, version and a two-byte length before the body.
#pragma once

#include "ssl/records/SSLRecord.h"

class SSLv3Record : public SSLRecord {
public:
    uint32_t HeaderSize() const override { return 5; }
    const uint8_t* DecodeHeader(const uint8_t* source, uint32_t& remaining, bool& complete,
                                uint32_t& bodyLength) override;
    uint8_t* EncodeHeader(uint8_t* destination, uint32_t bodyLength) const override;
    bool HeaderFits(uint32_t bodyLength) const override { return bodyLength <= 0xFFFF; }
    SSLRecord* CreateProtectedRecord() const override;
    SSLRecord* CreatePlainRecord() const override;
    // n bytes of n - 1, n the shortfall or a whole block when there is none.
    uint32_t FillPadding(uint8_t shortfall, uint32_t blockSize, uint8_t* buffer) override;
    uint32_t PaddingLength() const override;
    // TLS 1.0: every padding byte holds the length byte. SSL 3.0: the padding is shorter than a
    // block. Either way padding and MAC must fit the body.
    PaddingVerdict CheckPadding(uint32_t plainLength, uint32_t blockSize, uint32_t macSize,
                                uint32_t& padding) const override;

private:
    int m_headerStep = 0;
    uint8_t m_header[5] = {};
};
