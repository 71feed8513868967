// ssl/store/SSLCertificateEntry.cpp
// Reading, writing and copying store entries, and their parsed certificates.
#include "ssl/store/SSLCertificateEntry.h"

#include "ssl/certs/SSLCertificate.h"
#include "ssl/suites/SSLGlobals.h"

#include <new>

namespace {

// Low byte first on every host: the bytes 34 12 give 0x1234. A short read leaves the value as it
// was.
bool ReadNative16(std::FILE* file, uint16_t& value)
{
    uint8_t bytes[2];
    if (std::fread(bytes, 1, 2, file) != 2)
        return false;
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

void WriteNative16(std::FILE* file, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

}  // namespace

SSLCertificateEntry::SSLCertificateEntry() = default;
SSLCertificateEntry::~SSLCertificateEntry() = default;

// The caller owns the copy and links it into a list itself; the copy parses its certificate anew
// on first use.
std::unique_ptr<SSLCertificateEntry> SSLCertificateEntry::Copy() const
{
    std::unique_ptr<SSLCertificateEntry> copy(new (std::nothrow) SSLCertificateEntry());
    if (!copy)
        return nullptr;
    copy->nickname.Assign(nickname);
    copy->subject.Assign(subject);
    copy->certificateType = certificateType;
    copy->certificate.Assign(certificate);
    copy->keySalt.Assign(keySalt);
    copy->encryptedKey.Assign(encryptedKey);
    copy->keyId.Assign(keyId);
    copy->warn = warn;
    copy->deny = deny;
    copy->builtIn = builtIn;
    return copy;
}

// The order of the fields must match Write. After false the fields before the failing one are
// already overwritten, so the entry should be discarded.
bool SSLCertificateEntry::Read(std::FILE* file, bool personal, uint32_t version)
{
    if (!ReadNative16(file, certificateType) || !nickname.ReadBlock(file) || !subject.ReadBlock(file) ||
        !certificate.ReadBlock(file))
        return false;
    if (personal)
        return keySalt.ReadBlock(file) && encryptedKey.ReadBlock(file) && keyId.ReadBlock(file);
    if (!ReadNative16(file, warn) || !ReadNative16(file, deny))
        return false;
    // Records of version 0x03000000 end after deny; reading a third flag there would swallow two
    // bytes of whatever follows. The flag then keeps its value, 0 in a new entry.
    if (version != 0x03000000 && !ReadNative16(file, builtIn))
        return false;
    return true;
}

void SSLCertificateEntry::Write(std::FILE* file, bool personal) const
{
    WriteNative16(file, certificateType);
    nickname.WriteBlock(file);
    subject.WriteBlock(file);
    certificate.WriteBlock(file);
    if (personal) {
        keySalt.WriteBlock(file);
        encryptedKey.WriteBlock(file);
        keyId.WriteBlock(file);
    } else {
        WriteNative16(file, warn);
        WriteNative16(file, deny);
        // Written without regard to a version, so the file must carry one other than 0x03000000
        // for Read to consume these bytes.
        WriteNative16(file, builtIn);
    }
}

SSLCertificate* SSLCertificateEntry::Certificate()
{
    // The entry keeps ownership; the pointer is good until ResetCertificate or the entry's end.
    if (m_parsed)
        return m_parsed.get();
    const SSLCertificate* prototype = SSLGlobals::CertificatePrototype();
    if (!prototype || certificate.Length() == 0)
        return nullptr;
    std::unique_ptr<SSLCertificate> parsed(prototype->CreateEmpty());
    if (!parsed)
        return nullptr;
    parsed->SetCertificate(certificate);
    // Anything but exactly one certificate is refused and not cached, so the next call parses
    // again.
    if (parsed->Count() != 1)
        return nullptr;
    m_parsed = std::move(parsed);
    return m_parsed.get();
}

void SSLCertificateEntry::ResetCertificate()
{
    m_parsed.reset();
}
