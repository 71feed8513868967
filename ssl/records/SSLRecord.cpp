// ssl/records/SSLRecord.cpp
// Record decoding and encoding, and the protect and unprotect steps shared by every record format.
#include "ssl/records/SSLRecord.h"

#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/items/WireFormat.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLMac.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <new>

SSLRecord::SSLRecord()
{
    m_computedMac.SetParent(this);
}

SSLRecord::~SSLRecord()
{
    // Both pointers are null unless a protect or unprotect run was left unfinished; finished
    // records have already been handed to the caller.
    delete m_output;
    delete m_plain;
    WipeSecret(m_padding, sizeof m_padding);
}

// Can be called repeatedly as bytes arrive. Progress is kept in m_decodeStep and m_readPosition,
// and once the step is done or failed, further calls take nothing and answer `source` unchanged.
const uint8_t* SSLRecord::Decode(const uint8_t* source, uint32_t& remaining)
{
    if (m_decodeStep == DecodeHeaderBytes) {
        bool complete = false;
        uint32_t length = 0;
        source = DecodeHeader(source, remaining, complete, length);
        if (!complete)
            return source;
        if (length > MaximumBody()) {
            // Refused on its header alone: nothing is allocated for the body.
            m_decodeStep = DecodeFailed;
            RaiseAlert(2, 47);
            return source;
        }
        m_bodyExpected = length;
        // A failed Resize shows only in the status, so it is checked before the body step copies
        // into Bytes().
        Resize(length);
        if (IsRaised()) {
            m_decodeStep = DecodeFailed;
            return source;
        }
        m_readPosition = 0;
        m_decodeStep = length == 0 ? DecodeDone : DecodeBody;
    }
    if (m_decodeStep == DecodeBody) {
        // Takes no more than this record still needs. With a 10-byte body of which 4 bytes have
        // arrived and 20 more on offer, it takes 6 and leaves 14 for whatever follows.
        const uint32_t take = std::min(remaining, m_bodyExpected - m_readPosition);
        if (take > 0) {
            std::memcpy(Bytes() + m_readPosition, source, take);
            m_readPosition += take;
            source += take;
            remaining -= take;
        }
        if (m_readPosition == m_bodyExpected)
            m_decodeStep = DecodeDone;
    }
    return source;
}

uint8_t* SSLRecord::Encode(uint8_t* destination) const
{
    // No room is checked here: the destination must hold the header and the whole body.
    destination = EncodeHeader(destination, Length());
    return EncodeData(destination);
}

uint8_t* SSLRecord::EncodeToBuffer(uint32_t& size) const
{
    size = 0;
    // A length the header cannot announce gives null and a size of 0 instead of a record with a
    // wrong length.
    if (!HeaderFits(Length()))
        return nullptr;
    return SSLSecretVector16::EncodeToBuffer(size);
}

bool SSLRecord::Valid(SSLAlertValue* out) const
{
    if (Error(out))
        return false;
    // A read position other than zero in the header step means that a header was begun and not
    // completed.
    if (m_decodeStep == DecodeHeaderBytes && m_readPosition != 0) {
        if (out)
            *out = {511, 80};
        return false;
    }
    if (Length() > MaximumBody() || !HeaderFits(Length())) {
        if (out)
            *out = {2, 47};
        return false;
    }
    return true;
}

// Runs before a protect or unprotect, after it and on each failure. The pointers are set to null
// because a later call, or the destructor, deletes them again.
void SSLRecord::ClearWork()
{
    delete m_output;
    m_output = nullptr;
    delete m_plain;
    m_plain = nullptr;
    m_computedMac.Resize(0);
    m_outputPosition = m_inputPosition = m_plainLength = m_totalLength = m_paddingLength = 0;
    m_macSize = 0;
    WipeSecret(m_padding, sizeof m_padding);
}

// Carries an alert from the cipher or the MAC over to this record, where the caller looks for it.
// A null object counts as no failure.
bool SSLRecord::CopyFailure(const SSLErrorStatus* object)
{
    SSLAlertValue alert;
    if (!object || !object->Error(&alert))
        return false;
    RaiseAlertValue(alert);
    return true;
}

// Must come before the first ProtectStep of each record. It drops any half-finished work, and
// since success and failure both clear the flag, the next record needs a new call.
void SSLRecord::BeginProtect()
{
    ClearWork();
    m_protectBegun = true;
}

// Null means either that more steps are needed or that the run failed; the record's status tells
// which. The body is encrypted at most `maximum` bytes per call, with the MAC before it or behind
// it depending on m_macFirst, and the padding last.
SSLRecord* SSLRecord::ProtectStep(SSLCipherSpec& spec, uint32_t maximum)
{
    if (!m_protectBegun)
        return nullptr;
    SSLSymmetricCipher* cipher = spec.Cipher();
    SSLMac* mac = spec.Mac();
    auto fail = [&]() -> SSLRecord* {
        ClearWork();
        m_protectBegun = false;
        return nullptr;
    };
    if (!cipher) {
        RaiseAlert(511, 80);
        return fail();
    }
    if (maximum == 0)
        maximum = kDefaultStep;
    // No output record yet means the first step: sizes, padding and MAC are settled once here, and
    // later steps only continue the encryption.
    if (!m_output) {
        m_plainLength = Length();
        m_macSize = mac ? mac->DigestSize() : 0;
        m_paddingLength = 0;
        m_totalLength = cipher->RoundUpToBlocks(m_plainLength + m_macSize);
        m_output = CreateProtectedRecord();
        if (!m_output) {
            RaiseAlert(511, 336);
            return fail();
        }
        m_output->SetParent(this);
        const uint32_t block = cipher->InputBlockSize();
        // With a 5-byte body, a 20-byte MAC and 16-byte blocks, a rounded total of 32 leaves 7
        // bytes to ask FillPadding for. The total is then computed again from its answer, which
        // need not be the length asked for.
        if (block > 1) {
            m_paddingLength = m_output->FillPadding(static_cast<uint8_t>(m_totalLength - m_plainLength - m_macSize),
                                                    block, m_padding);
            m_totalLength = m_plainLength + m_macSize + m_paddingLength;
        }
        // A body the header cannot announce never leaves: the receiver would cut it.
        if (!m_output->HeaderFits(m_totalLength)) {
            RaiseAlert(511, 336);
            return fail();
        }
        m_output->Resize(m_totalLength);
        if (m_output->IsRaised())
            return fail();
        m_output->SetContentType(GetContentType());
        m_output->SetVersion(GetVersion());
        cipher->BeginEncrypt();
        if (mac) {
            // The MAC covers the whole body at once, whatever `maximum` is. It is given the
            // padding as well, so m_padding has to be filled before this call.
            mac->ComputeMac(spec.SequenceNumber(), GetVersion(), static_cast<uint8_t>(GetContentType()), m_plainLength,
                            Bytes(), m_padding, m_paddingLength, m_computedMac);
            // The length must agree because m_macSize bytes are read from m_computedMac later and
            // were counted in the total. A general alert is raised only if the MAC left none of
            // its own.
            if (CopyFailure(mac) || m_computedMac.Length() != m_macSize) {
                if (!IsRaised())
                    RaiseAlert(511, 80);
                return fail();
            }
            if (m_macFirst) {
                uint32_t produced = 0;
                cipher->EncryptUpdate(m_computedMac.Bytes(), m_macSize, m_output->Bytes() + m_outputPosition, produced);
                m_outputPosition += produced;
            }
        }
    }
    // Input and output positions advance separately, since a block cipher may hold back part of a
    // block and produce fewer bytes than it was given.
    const uint32_t count = std::min(maximum, m_plainLength - m_inputPosition);
    if (count > 0) {
        uint32_t produced = 0;
        cipher->EncryptUpdate(Bytes() + m_inputPosition, count, m_output->Bytes() + m_outputPosition, produced);
        m_inputPosition += count;
        m_outputPosition += produced;
    }
    if (CopyFailure(cipher))
        return fail();
    // More body is left, so m_output and the positions stay in place for the next call.
    if (m_inputPosition < m_plainLength)
        return nullptr;
    uint32_t produced = 0;
    if (m_macSize > 0 && !m_macFirst) {
        cipher->EncryptUpdate(m_computedMac.Bytes(), m_macSize, m_output->Bytes() + m_outputPosition, produced);
        m_outputPosition += produced;
    }
    if (m_paddingLength > 0) {
        cipher->EncryptUpdate(m_padding, m_paddingLength, m_output->Bytes() + m_outputPosition, produced);
        m_outputPosition += produced;
    }
    cipher->EncryptFinal(m_output->Bytes() + m_outputPosition, produced, 0);
    m_outputPosition += produced;
    if (CopyFailure(cipher))
        return fail();
    // The output was sized for m_totalLength, so a shorter result would leave bytes in it that the
    // cipher never wrote.
    if (m_outputPosition != m_totalLength) {
        RaiseAlert(511, 80);
        return fail();
    }
    // Only a finished record uses up a sequence number; the failure paths leave it as it was.
    spec.SetSequenceNumber(spec.SequenceNumber() + 1);
    SSLRecord* output = m_output;
    // Cleared before ClearWork, which would otherwise delete the record being returned. The parent
    // link goes too, because the caller may keep the result longer than this record.
    m_output = nullptr;
    output->SetParent(nullptr);
    ClearWork();
    m_protectBegun = false;
    return output;
}

void SSLRecord::BeginUnprotect()
{
    ClearWork();
    m_unprotectBegun = true;
}

// Works in steps like ProtectStep, with one difference in the result: a record with a wrong MAC is
// still returned, empty and with the alert on it, so the caller must check the status of what it
// gets. Null means more steps or a failure raised on this record.
SSLRecord* SSLRecord::UnprotectStep(SSLCipherSpec& spec, uint32_t maximum)
{
    if (!m_unprotectBegun)
        return nullptr;
    SSLSymmetricCipher* cipher = spec.Cipher();
    SSLMac* mac = spec.Mac();
    auto fail = [&]() -> SSLRecord* {
        ClearWork();
        m_unprotectBegun = false;
        return nullptr;
    };
    if (!cipher) {
        RaiseAlert(511, 80);
        return fail();
    }
    if (maximum == 0)
        maximum = kDefaultStep;
    // A stream cipher counts as blocks of one byte, which makes the remainder checks below pass
    // for any length.
    const uint32_t block = cipher->IsBlockCipher() ? cipher->InputBlockSize() : 1;
    if (!m_plain) {
        m_totalLength = Length();
        // A block cipher's body is whole blocks, at least one; anything else cannot be
        // decrypted, and the library is not asked to.
        if (block > 1 && (m_totalLength == 0 || m_totalLength % block != 0)) {
            RaiseAlert(2, 21);
            return fail();
        }
        m_plain = CreatePlainRecord();
        if (!m_plain) {
            RaiseAlert(511, 336);
            return fail();
        }
        m_plain->SetParent(this);
        m_plain->Resize(m_totalLength);
        if (m_plain->IsRaised())
            return fail();
        cipher->BeginDecrypt();
    }
    const uint32_t count = std::min(maximum, m_totalLength - m_inputPosition);
    if (count > 0) {
        uint32_t produced = 0;
        cipher->DecryptUpdate(Bytes() + m_inputPosition, count, m_plain->Bytes() + m_outputPosition, produced);
        m_inputPosition += count;
        m_outputPosition += produced;
    }
    if (CopyFailure(cipher))
        return fail();
    if (m_inputPosition < m_totalLength)
        return nullptr;
    uint32_t produced = 0;
    cipher->DecryptFinal(m_plain->Bytes() + m_outputPosition, produced, 0);
    m_outputPosition += produced;
    if (CopyFailure(cipher))
        return fail();
    m_plainLength = m_outputPosition;
    // Padding is still part of the text at this point, so the decrypted length has to equal the
    // encrypted one.
    if (m_plainLength != m_totalLength || m_plainLength % block != 0) {
        RaiseAlert(2, 21);
        return fail();
    }
    m_macSize = mac ? mac->DigestSize() : 0;
    m_plain->SetContentType(GetContentType());
    m_plain->SetVersion(GetVersion());
    bool badMac = false;
    // Some record formats carry padding even without a block cipher, hence the second condition.
    // CheckPadding may change `padding`, which starts from the record's own value.
    if (block > 1 || HasPadding()) {
        uint32_t padding = m_plain->PaddingLength();
        switch (m_plain->CheckPadding(m_plainLength, block, m_macSize, padding)) {
        case PaddingVerdict::Good:
            break;
        case PaddingVerdict::BadMac:
            // Reported exactly like a wrong MAC, and the MAC is still computed below, so that
            // neither the alert nor the time taken tells a padding fault from a MAC fault.
            badMac = true;
            padding = 0;
            break;
        case PaddingVerdict::Malformed:
            RaiseAlert(511, 47);
            return fail();
        }
        m_paddingLength = padding;
        m_plainLength -= padding;
    }
    uint8_t* body = m_plain->Bytes();
    if (mac && m_macSize > 0) {
        uint32_t dataLength = 0;
        // Too short to hold a MAC. With the MAC in front this ends the run; otherwise it is
        // treated as a wrong MAC, which is computed over no data.
        if (m_plainLength < m_macSize) {
            if (m_macFirst) {
                RaiseAlert(511, 47);
                return fail();
            }
            badMac = true;
        } else {
            dataLength = m_plainLength - m_macSize;
        }
        if (m_macFirst && dataLength == 0 && !badMac) {
            // An SSL 2.0 record carries data behind its MAC.
            RaiseAlert(511, 47);
            return fail();
        }
        const uint8_t* data = m_macFirst ? body + m_macSize : body;
        mac->ComputeMac(spec.SequenceNumber(), GetVersion(), static_cast<uint8_t>(GetContentType()), dataLength, data,
                        body + m_plainLength, m_paddingLength, m_computedMac);
        if (CopyFailure(mac))
            return fail();
        // Continuing the 32-byte example: 7 bytes of padding leave 25, the data is the first 5
        // bytes and the received MAC starts at offset 5.
        const uint8_t* received = m_macFirst ? body : body + dataLength;
        // badMac is tested first because a body shorter than the MAC would make the comparison
        // read past its end. CRYPTO_memcmp takes the same time wherever the bytes differ.
        if (badMac || m_computedMac.Length() != m_macSize ||
            CRYPTO_memcmp(m_computedMac.Bytes(), received, m_macSize) != 0) {
            m_plain->RaiseAlert(2, 20);
            dataLength = 0;
        } else if (m_macFirst) {
            // The data moves to the front over the MAC. The two areas can overlap, which memmove
            // allows and memcpy does not.
            std::memmove(body, body + m_macSize, dataLength);
        }
        m_plainLength = dataLength;
    } else if (badMac) {
        m_plain->RaiseAlert(2, 20);
        m_plainLength = 0;
    }
    // Wiped before Resize, while the old length still covers these bytes: the MAC, the padding
    // and, after a wrong MAC, the rejected data. In the 32-byte example that is 27 bytes, or all
    // 32 if the MAC is wrong.
    if (m_totalLength > m_plainLength)
        WipeSecret(body + m_plainLength, m_totalLength - m_plainLength);
    m_plain->Resize(m_plainLength);
    // A record with a wrong MAC uses up its sequence number as well; the runs that end in fail()
    // do not.
    spec.SetSequenceNumber(spec.SequenceNumber() + 1);
    SSLRecord* plain = m_plain;
    m_plain = nullptr;
    plain->SetParent(nullptr);
    ClearWork();
    m_unprotectBegun = false;
    return plain;
}
