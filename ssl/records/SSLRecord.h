// ssl/records/SSLRecord.h
// One SSL record: its body, its header on the wire, and the resumable protect and unprotect steps.
#pragma once

#include "core/containers/ListElement.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

class SSLCipherSpec;

// The bytes of the vector are the record body (wiped before release). Decode reads the
// header, then exactly the body it announces; Encode writes both. The protect and unprotect
// operations keep their progress here, so a caller can do a record a few kilobytes at a time.
class SSLRecord : public SSLSecretVector16, public ListElement {
public:
    static constexpr uint32_t kPlainMaximum = 16384;
    static constexpr uint32_t kProtectedMaximum = 18432;
    static constexpr uint32_t kDefaultStep = 2048;

    // What a padding check found: fine, a fault the peer learns of as a bad MAC, or a record
    // that cannot be taken apart at all.
    enum class PaddingVerdict {
        Good,
        BadMac,
        Malformed
    };

    SSLRecord();
    SSLRecord(const SSLRecord&) = delete;
    SSLRecord& operator=(const SSLRecord&) = delete;
    ~SSLRecord() override;

    uint32_t Size() const override { return HeaderSize() + Length(); }
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    uint8_t* Encode(uint8_t* destination) const override;
    // Null (size 0) when the body does not fit the header.
    uint8_t* EncodeToBuffer(uint32_t& size) const override;
    bool Finished() const override { return m_decodeStep == DecodeDone; }
    bool Valid(SSLAlertValue* out = nullptr) const override;
    bool HeaderComplete() const { return m_decodeStep >= DecodeBody; }

    virtual uint32_t HeaderSize() const = 0;
    // Resumable: consumes header bytes; sets complete and the announced body length at the end.
    virtual const uint8_t* DecodeHeader(const uint8_t* source, uint32_t& remaining, bool& complete,
                                        uint32_t& bodyLength) = 0;
    virtual uint8_t* EncodeHeader(uint8_t* destination, uint32_t bodyLength) const = 0;
    virtual bool HeaderFits(uint32_t) const { return true; }
    virtual SSLRecord* CreateProtectedRecord() const = 0;
    virtual SSLRecord* CreatePlainRecord() const = 0;
    // Writes the padding into buffer (256 bytes) and answers its length.
    virtual uint32_t FillPadding(uint8_t shortfall, uint32_t blockSize, uint8_t* buffer) = 0;
    // The padding length of a decrypted body.
    virtual uint32_t PaddingLength() const = 0;
    virtual bool HasPadding() const { return false; }
    // Called on the decrypted record: checks its padding (plainLength bytes decrypted).
    virtual PaddingVerdict CheckPadding(uint32_t plainLength, uint32_t blockSize, uint32_t macSize,
                                        uint32_t& padding) const = 0;
    virtual uint32_t MaximumBody() const { return kPlainMaximum; }
    virtual void SetContentType(uint32_t type) { m_contentType = type; }
    virtual uint32_t GetContentType() const { return m_contentType; }
    virtual void SetVersion(const SSLProtocolVersion& version) { m_version = version; }
    virtual const SSLProtocolVersion& GetVersion() const { return m_version; }
    bool MacFirst() const { return m_macFirst; }

    void BeginProtect();
    // The protected record once the last step is done (the caller owns it); null while more
    // steps are needed and after a failure (then an alert is raised on this record).
    SSLRecord* ProtectStep(SSLCipherSpec& spec, uint32_t maximum);
    void BeginUnprotect();
    // The plaintext record (the caller owns it; it carries a bad-MAC alert when the check
    // failed); null while more steps are needed and after a failure.
    SSLRecord* UnprotectStep(SSLCipherSpec& spec, uint32_t maximum);
    bool Protecting() const { return m_protectBegun; }
    bool Unprotecting() const { return m_unprotectBegun; }

    bool Dispatched() const { return m_dispatched; }
    void SetDispatched(bool dispatched) { m_dispatched = dispatched; }

protected:
    enum DecodeStep {
        DecodeHeaderBytes = 0,
        DecodeBody = 1,
        DecodeDone = 2,
        DecodeFailed = 3
    };

    void ClearWork();
    bool CopyFailure(const SSLErrorStatus* object);

    SSLRecord* m_output = nullptr;
    SSLRecord* m_plain = nullptr;
    uint16_t m_macSize = 0;
    SSLSecretVector16 m_computedMac;
    uint32_t m_outputPosition = 0;
    uint32_t m_inputPosition = 0;
    uint32_t m_plainLength = 0;
    uint32_t m_totalLength = 0;
    uint32_t m_paddingLength = 0;
    bool m_unprotectBegun = false;
    bool m_protectBegun = false;
    bool m_dispatched = false;
    uint8_t m_padding[256] = {};
    uint32_t m_contentType = 23;
    SSLProtocolVersion m_version;
    bool m_macFirst = false;
    DecodeStep m_decodeStep = DecodeHeaderBytes;
    uint32_t m_bodyExpected = 0;
};
