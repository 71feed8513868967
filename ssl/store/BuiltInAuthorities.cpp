// ssl/store/BuiltInAuthorities.cpp
// Installing the built-in root certificates: new roots, built-in marks and same-key replacements.
#include "ssl/store/BuiltInAuthorities.h"

#include "ssl/certs/SSLCertificate.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <memory>
#include <string>

namespace {

// The roots the table names are all expired and no longer published, so the program carries
// none of their bytes: each row is skipped as one that does not decode.
const BuiltInAuthorityRow kRows[] = {
    {nullptr, 0, 1, 1, false, nullptr, 0x03010001},
    {nullptr, 0, 1, 1, false, nullptr, 0x03010001},
    {nullptr, 0, 1, 1, false, nullptr, 0x03010001},
    {nullptr, 0, 0, 0, false, nullptr, 0x03010001},
    {nullptr, 0, 0, 0, false, nullptr, 0x03010001},
    {nullptr, 0, 0, 0, true, nullptr, 0x03010003},
    {nullptr, 0, 1, 0, false, "TC TrustCenter, Germany, Class 0 CA", 0x03010001},
    {nullptr, 0, 0, 0, false, "TC TrustCenter, Germany, Class 1 CA", 0x03010001},
    {nullptr, 0, 0, 0, false, "TC TrustCenter, Germany, Class 2 CA", 0x03010001},
    {nullptr, 0, 0, 0, false, "TC TrustCenter, Germany, Class 3 CA", 0x03010001},
    {nullptr, 0, 0, 0, false, "TC TrustCenter, Germany, Class 4 CA", 0x03010001},
    {nullptr, 0, 0, 0, true, nullptr, 0x03010003},
    {nullptr, 0, 0, 0, false, nullptr, 0x03010001},
};

// Decoding failure is not reported here; callers look at Count() to learn whether the bytes gave a
// certificate. The caller owns the result.
std::unique_ptr<SSLCertificate> Load(const SSLByteVector& der)
{
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    certificate->SetCertificate(der);
    return certificate;
}

// Only the result 1 counts as verified; the alert is dropped because callers need just yes or no.
bool VerifiesAlone(SSLCertificate& certificate)
{
    SSLAlertValue alert;
    return certificate.VerifyChain(alert) == 1;
}

// Both self-signed certificates sign each other: the same subject and the same key.
bool SameKey(const SSLByteVector& stored, const SSLByteVector& builtIn)
{
    std::unique_ptr<SSLCertificate> a = Load(stored), b = Load(builtIn);
    // Each side must be exactly one certificate that verifies by itself before the two are
    // compared.
    if (a->Count() != 1 || b->Count() != 1 || !VerifiesAlone(*a) || !VerifiesAlone(*b))
        return false;
    if (a->IsSelfSigned(0) && b->IsSelfSigned(0)) {
        SSLAlertValue alert;
        // Fresh objects are loaded for the cross check: forward holds the built-in certificate and
        // is checked with the stored one as issuer, backward the other way round. Both directions
        // must give 1.
        std::unique_ptr<SSLCertificate> forward = Load(builtIn), backward = Load(stored);
        // Each gets its top from a verification of its own first.
        forward->VerifyChain(alert);
        backward->VerifyChain(alert);
        return forward->VerifyIssuer(stored, alert) == 1 && backward->VerifyIssuer(builtIn, alert) == 1;
    }
    return true;
}

}  // namespace

const BuiltInAuthorityRow* BuiltInAuthorityTable(size_t& count)
{
    // The count comes from the array itself, so adding or removing a row needs no other change
    // here.
    count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

int InstallBuiltInCAs(SecurityManager& manager, uint32_t afterVersion)
{
    size_t count = 0;
    const BuiltInAuthorityRow* rows = BuiltInAuthorityTable(count);
    return InstallBuiltInCAs(manager, afterVersion, rows, count);
}

int InstallBuiltInCAs(SecurityManager& manager, uint32_t afterVersion, const BuiltInAuthorityRow* rows, size_t count)
{
    int added = 0;
    for (size_t i = 0; rows && i < count; ++i) {
        const BuiltInAuthorityRow& row = rows[i];
        // Zero switches the version filter off. Otherwise only later rows pass: with afterVersion
        // 0x03010001, a row of 0x03010001 is skipped and one of 0x03010003 goes on.
        if (afterVersion != 0 && row.version <= afterVersion)
            continue;
        if (!row.der || row.length == 0)
            continue;
        SSLByteVector der;
        der.AssignBytes(row.der, row.length);
        std::unique_ptr<SSLCertificate> certificate = Load(der);
        // Bytes that do not decode to exactly one certificate are passed over without ending the
        // run, so one bad row does not block the rows behind it.
        if (certificate->Count() != 1)
            continue;
        SSLByteVector subject;
        certificate->GetSubjectName(0, subject);
        uint16_t warn = row.warn, deny = row.deny;
        if (SSLCertificateEntry* stored = FindCACertificate(manager, subject)) {
            // The same bytes are already stored: the entry only gains the built-in mark. Its warn
            // and deny flags stay as they are, and it does not count as added.
            if (stored->certificate.Equal(der)) {
                stored->builtIn = 1;
                continue;
            }
            // Another certificate with the same subject stays in place unless the row allows
            // replacement and SameKey agrees.
            if (!row.replace || !SameKey(stored->certificate, der))
                continue;
            // The stored flags win over the row's, so a replacement keeps the trust settings
            // already in force. They must be copied out before the entry is deleted below.
            warn = stored->warn;
            deny = stored->deny;
            // The old entry leaves the list before its successor is added, so a later
            // FindCACertificate for this subject cannot return the freed entry.
            stored->Unlink();
            delete stored;
        }
        auto* entry = new SSLCertificateEntry();
        entry->certificate.Assign(der);
        entry->certificateType = static_cast<uint16_t>(certificate->GetCertificateType(0));
        entry->warn = warn;
        entry->deny = deny;
        entry->builtIn = 1;
        entry->subject.Assign(subject);
        std::string name;
        if (row.name) {
            name = row.name;
        } else {
            // Without a fixed name in the row, the display name is built from the parts of the
            // certificate's subject.
            SSLVectorList16 parts;
            certificate->GetSubjectParts(0, parts);
            SecurityManager::MakeDisplayName(parts, name);
        }
        entry->nickname.AssignString(name.c_str());
        // The manager's list takes the entry over; it is not deleted here.
        manager.AddAuthority(entry);
        // A replacement counts like a new root, because it also ends in a new entry.
        ++added;
    }
    return added;
}
