// ssl/store/CertificateImport.cpp
// Reading certificate files, the installer core, and the import into a committed editing copy of the store.
#include "ssl/store/CertificateImport.h"

#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/store/CertificateBundle.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The certificate-question modes whose texts ask for an install and for a missing signer.
constexpr int kAskAuthorityInstall = 1;
constexpr int kAskPersonalInstall = 2;
constexpr int kAskSignerMissing = 8;
constexpr int kAskPemInstall = 9;

// Remarks about an issuer or root that was not found. ImportCertificates lets the user accept
// these in the personal and PEM modes.
constexpr uint32_t kIssuerBits = kInstallPersonalIssuerMissing | kInstallAuthorityIssuerMissing | kInstallNoRoot;
// Results that make ImportCertificates throw its editing copy away. A missing issuer or a subject
// clash is not among them, so such an import can still be committed.
constexpr uint32_t kFailingBits = kInstallExpired | kInstallIssuerExpired | kInstallKeyHasCertificate |
    kInstallStoreUnusable | kInstallVerifyFailed | kInstallOutOfOrder;
constexpr uint16_t kExpired = 45;
constexpr uint16_t kOutOfOrder = 298;

std::unique_ptr<SSLCertificate> Load(const SSLByteVector& der)
{
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    certificate->SetCertificate(der);
    return certificate;
}

// A stored certificate, verified alone so that it has a top to check against its issuer.
std::unique_ptr<SSLCertificate> LoadVerified(const SSLByteVector& der)
{
    std::unique_ptr<SSLCertificate> certificate = Load(der);
    SSLAlertValue alert;
    certificate->VerifyChain(alert);
    return certificate;
}

std::string DisplayName(SSLCertificate& certificate, uint32_t n)
{
    SSLVectorList16 parts;
    certificate.GetSubjectParts(n, parts);
    std::string name;
    SecurityManager::MakeDisplayName(parts, name);
    return name;
}

// The certificate's DER, kind, subject and nickname into an entry.
void FillEntry(SSLCertificateEntry& entry, SSLCertificate& certificate, uint32_t n)
{
    SSLByteVector der, subject;
    certificate.GetEncoded(n, der);
    certificate.GetSubjectName(n, subject);
    entry.certificate.Assign(der);
    entry.subject.Assign(subject);
    entry.certificateType = static_cast<uint16_t>(certificate.GetCertificateType(n));
    entry.nickname.AssignString(DisplayName(certificate, n).c_str());
    entry.ResetCertificate();
}

// Walks up from a stored issuer through the store's authorities; the remark bits, or kFailed.
constexpr uint32_t kFailed = 0xFFFFFFFFu;
// Each round looks up the issuer of the current certificate by name, verifies against it and then
// continues from the issuer. When a signer is missing or expired, info receives the certificate
// whose issuer was being checked.
uint32_t WalkStoredIssuers(SecurityManager& manager, SSLCertificateEntry& first, SSLCertificateInfo& info)
{
    uint32_t bits = 0;
    std::unique_ptr<SSLCertificate> current = LoadVerified(first.certificate);
    // A loop of cross-signed authorities ends once every entry could have been passed.
    for (uint32_t steps = 0; steps <= manager.EntryCount(false); ++steps) {
        if (current->Count() == 0 || current->IsSelfSigned(0))
            return bits;
        SSLByteVector issuerName;
        current->GetIssuerName(0, issuerName);
        SSLCertificateEntry* issuer = FindCACertificate(manager, issuerName);
        if (!issuer) {
            current->GetInfo(0, info);
            return bits | kInstallNoRoot;
        }
        SSLAlertValue alert;
        const int verified = current->VerifyIssuer(issuer->certificate, alert);
        // The alert is tested before the result, because an expired certificate can verify and
        // still leave its alert.
        if (alert.description == kExpired) {
            current->GetInfo(0, info);
            return bits | kInstallIssuerExpired;
        }
        if (!verified)
            return kFailed;
        current = LoadVerified(issuer->certificate);
    }
    return bits | kInstallNoRoot;
}

// The question shows the name of the chain's last certificate, or the subject in info when no
// certificate is given. True means the user agreed.
bool Ask(int mode, SSLCertificate* certificate, const SSLCertificateInfo* info)
{
    CertificateQuestionInfo question;
    question.mode = mode;
    std::string name;
    if (certificate && certificate->Count() > 0)
        name = DisplayName(*certificate, certificate->Count() - 1);
    else if (info)
        SecurityManager::MakeDisplayName(info->subjectParts, name);
    question.title = name;
    return CertificateQuestion::AskInstalled(question);
}

bool EndsWithPem(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII path bytes.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pem";
}

// The first CERTIFICATE or X509 CERTIFICATE block of PEM bytes.
bool FirstPemCertificate(const std::vector<uint8_t>& bytes, SSLCertificateChain& chain)
{
    // The memory BIO reads directly from bytes without copying, so the vector must stay unchanged
    // until BIO_free.
    BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    bool found = false;
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* body = nullptr;
    long length = 0;
    // Blocks of other kinds, such as a private key ahead of the certificate, are read and skipped.
    // Each successful read allocates three buffers, freed in the same round whether or not the
    // block was wanted.
    while (bio && !found && PEM_read_bio(bio, &name, &header, &body, &length) == 1) {
        if (std::strcmp(name, "CERTIFICATE") == 0 || std::strcmp(name, "X509 CERTIFICATE") == 0) {
            chain.Resize(1);
            chain.Item(0).AssignBytes(body, static_cast<uint32_t>(length));
            found = chain.Count() == 1;
        }
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_free(body);
    }
    BIO_free(bio);
    // Reaching the end of the PEM data leaves an error in OpenSSL's queue; it is cleared so that
    // later calls do not mistake it for their own.
    ERR_clear_error();
    return found;
}

// The size is measured by seeking to the end. An empty file counts as read and gives no bytes,
// which leaves the decision to the caller.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // The size limit is checked before the vector grows, so an oversized file costs no memory.
    ok = ok && size >= 0 && size <= kMaxCertificateFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

}  // namespace

bool AddAuthorityForRun(const SSLByteVector& der, bool warn, bool deny)
{
    SecurityManager* manager = SecurityManager::LiveOrCreate();
    if (!manager)
        return false;
    manager->LoadStore(SecurityManager::AuthorityFile);
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    if (!certificate)
        return false;
    certificate->SetCertificate(der);
    if (certificate->Count() != 1)
        return false;
    // Everything that can fail comes before this allocation, so no return path has to delete the
    // entry.
    auto* entry = new SSLCertificateEntry();
    FillEntry(*entry, *certificate, 0);
    entry->warn = warn ? 1 : 0;
    entry->deny = deny ? 1 : 0;
    entry->forRunOnly = true;
    manager->AddAuthority(entry);
    return true;
}

bool AddAuthorityOption(const std::string& option)
{
    std::string path = option;
    bool warn = false;
    bool deny = false;
    // Suffixes are stripped from the end in either order: "ca.pem:warn:deny" loses ":deny", then
    // ":warn", and leaves "ca.pem" with both flags set. The size test keeps at least one character
    // of path, so ":warn" alone is taken as a file name.
    for (;;) {
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ":warn") == 0) {
            warn = true;
            path.resize(path.size() - 5);
        } else if (path.size() > 5 && path.compare(path.size() - 5, 5, ":deny") == 0) {
            deny = true;
            path.resize(path.size() - 5);
        } else {
            break;
        }
    }
    // A variable rather than a constant argument, because ReadCertificateFile takes the mode by
    // reference and may change it.
    uint32_t mode = 1;
    SSLCertificateChain chain;
    if (!ReadCertificateFile(path, mode, chain) || chain.Count() == 0)
        return false;
    // The first failure ends the loop; certificates added before it stay in the manager.
    for (uint32_t i = 0; i < chain.Count(); ++i)
        if (!AddAuthorityForRun(chain.Item(i), warn, deny))
            return false;
    return true;
}

// A linear search over the authorities that returns the first entry with this exact encoded
// subject. The entry stays the manager's, so callers may change it in place but must unlink it
// before deleting it.
SSLCertificateEntry* FindCACertificate(SecurityManager& manager, const SSLByteVector& subject)
{
    for (uint32_t n = 0; SSLCertificateEntry* entry = manager.FindEntry(false, n); ++n)
        if (entry->subject.Equal(subject))
            return entry;
    return nullptr;
}

SSLCertificateEntry* FindPrivateKeyByKeyId(SecurityManager& manager, const SSLByteVector& keyId)
{
    // A key id of another length, the empty one included, matches nothing. This keeps entries
    // without a key id from being taken for a match.
    if (keyId.Length() != 20)
        return nullptr;
    for (uint32_t n = 0; SSLCertificateEntry* entry = manager.FindEntry(true, n); ++n)
        if (entry->keyId.Equal(keyId))
            return entry;
    return nullptr;
}

// Writes straight into the manager given. Some failing results, such as an expired issuer, come
// back only after entries have been written, so the caller must work on a copy that it can drop,
// as ImportCertificates does.
uint32_t InstallCertificates(SecurityManager& manager, uint32_t mode, const SSLCertificateChain& chain, bool warn,
                             bool deny, bool ignoreMissingIssuer, SSLCertificateInfo& info)
{
    info.Clear();
    if (manager.SSLUnavailable())
        return kInstallStoreUnusable;
    if (chain.Count() == 0)
        return kInstallEmptyChain;
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    certificate->SetChain(chain);
    // A differing count means that some item of the chain did not decode.
    if (certificate->Count() != chain.Count())
        return kInstallVerifyFailed;
    SSLAlertValue alert;
    const int verified = certificate->VerifyChain(alert);
    // An expired certificate verifies with its alert; it still fails the install.
    if (alert.description == kExpired)
        return kInstallExpired;
    if (!verified)
        return alert.description == kOutOfOrder ? kInstallOutOfOrder : kInstallVerifyFailed;

    SSLByteVector keyId;
    certificate->GetPublicKeyFingerprint(0, keyId);
    // In PEM mode the store decides: if it holds the private key of the first certificate, the
    // chain is installed as personal, otherwise as an authority. Personal mode insists on a key
    // and fails further down without one.
    const bool personal =
        mode == kInstallPersonal || (mode == kInstallPem && FindPrivateKeyByKeyId(manager, keyId) != nullptr);

    uint32_t bits = 0;
    // Index 0 is the certificate being installed and the last index is the one nearest the root.
    // Only a top that is not self-signed needs an issuer from the store.
    const uint32_t top = certificate->Count() - 1;
    if (!certificate->IsSelfSigned(top)) {
        SSLByteVector issuerName;
        certificate->GetIssuerName(top, issuerName);
        if (SSLCertificateEntry* issuer = FindCACertificate(manager, issuerName)) {
            SSLAlertValue issuerAlert;
            const int issuerVerified = certificate->VerifyIssuer(issuer->certificate, issuerAlert);
            // An expired issuer is recorded and the walk goes on, so the result can carry further
            // remarks. Any other failed verification ends the install before anything is written.
            if (issuerAlert.description == kExpired) {
                bits |= kInstallIssuerExpired;
                Load(issuer->certificate)->GetInfo(0, info);
            } else if (!issuerVerified) {
                return kInstallVerifyFailed;
            }
            const uint32_t walked = WalkStoredIssuers(manager, *issuer, info);
            if (walked == kFailed)
                return kInstallVerifyFailed;
            bits |= walked;
        } else if (!ignoreMissingIssuer) {
            bits |= personal ? kInstallPersonalIssuerMissing : kInstallAuthorityIssuerMissing;
            certificate->GetInfo(top, info);
        }
    }

    if (personal) {
        SSLCertificateEntry* key = FindPrivateKeyByKeyId(manager, keyId);
        // Returned before any entry is touched, together with the issuer remarks collected so far.
        if (!key)
            return bits | kInstallNoMatchingKey;
        SSLByteVector der;
        certificate->GetEncoded(0, der);
        // A key may receive its own certificate again, byte for byte, but not a different one. The
        // repeated run in ImportCertificates depends on this.
        if (key->certificate.Length() > 0 && !key->certificate.Equal(der))
            return bits | kInstallKeyHasCertificate;
        FillEntry(*key, *certificate, 0);
    }

    // In a personal install certificate 0 is already stored with its key, so only the certificates
    // above it go to the authority list.
    for (uint32_t n = personal ? 1 : 0; n < certificate->Count(); ++n) {
        SSLByteVector subject, der;
        certificate->GetSubjectName(n, subject);
        certificate->GetEncoded(n, der);
        SSLCertificateEntry* entry = FindCACertificate(manager, subject);
        // An authority install overwrites a stored entry only for its first certificate. For a
        // chain of three, certificates 1 and 2 leave existing entries alone and merely report a
        // clash when the bytes differ. A personal install updates them all.
        const bool updateInPlace = personal || n == 0;
        if (entry && !updateInPlace) {
            if (!entry->certificate.Equal(der))
                bits |= kInstallSubjectClash;
            continue;
        }
        const bool made = entry == nullptr;
        if (made)
            entry = new SSLCertificateEntry();
        FillEntry(*entry, *certificate, n);
        const bool last = n == top;
        // Only the last certificate takes the caller's flags. In a chain of three, certificates 0
        // and 1 get warn 1 and deny 0, and certificate 2 gets what was asked for. An updated entry
        // loses its former flags in the same way.
        entry->warn = last ? (warn ? 1 : 0) : 1;
        entry->deny = last ? (deny ? 1 : 0) : 0;
        // Only a new entry is handed to the manager; an updated one is already in its list, and
        // adding it twice would break the ownership.
        if (made)
            manager.AddAuthority(entry);
    }
    return bits;
}

int SetUpSecurityPassword()
{
    // Remembers whether an editing copy was already open. Such a copy is neither committed nor
    // dropped here, since its changes belong to whoever opened it; a copy made only for this call
    // is finished here.
    const bool existed = SecurityManager::EditCopy() != nullptr;
    if (!CreateSecurityEditCopy())
        return 0;
    SecurityManager& manager = *SecurityManager::EditCopy();
    if (manager.SSLUnavailable() || !manager.EnsurePassword()) {
        if (!existed)
            DropSecurityEditCopy();
        return 0;
    }
    if (!existed)
        CommitSecurityEditCopy();
    return 1;
}

CertificateInstallOutcome ImportCertificates(uint32_t mode, const SSLCertificateChain& chain, bool warn, bool deny)
{
    // From here each return must first drop or commit the import's own copy and then call restore,
    // otherwise the copy set aside would not become current again.
    CertificateInstallOutcome outcome;
    outcome.read = true;
    // The import's own editing copy; an editing copy of the settings pages is kept aside meanwhile.
    SecurityManager* aside = SecurityManager::EditCopy();
    SecurityManager::SetEditCopy(nullptr);
    // The pointer is captured by value, so restore brings back the earlier copy, or null if there
    // was none.
    auto restore = [aside]() { SecurityManager::SetEditCopy(aside); };
    if (!CreateSecurityEditCopy()) {
        restore();
        return outcome;
    }
    SecurityManager& manager = *SecurityManager::EditCopy();
    if (manager.SSLUnavailable() || !manager.AuthoritiesLoaded() || !manager.PersonalLoaded()) {
        outcome.bits = kInstallStoreUnusable;
        DropSecurityEditCopy();
        restore();
        return outcome;
    }
    // Only these modes can attach a certificate to a private key, so only they ask for a password,
    // and only when the store has no password check yet.
    const bool personalModes = mode == kInstallPersonal || mode == kInstallPem;
    if (personalModes && !manager.HasPasswordCheck() && !manager.EnsurePassword()) {
        DropSecurityEditCopy();
        restore();
        return outcome;
    }
    SSLCertificateInfo info;
    uint32_t bits = InstallCertificates(manager, mode, chain, warn, deny, false, info);
    // One question about the missing signer; accepting it also accepts a root that is not reached.
    if (personalModes && (bits & kIssuerBits) && !(bits & kFailingBits)) {
        outcome.asked = true;
        if (!Ask(kAskSignerMissing, nullptr, &info)) {
            outcome.bits = bits;
            DropSecurityEditCopy();
            restore();
            return outcome;
        }
        // The second run meets entries the first one already wrote into the same copy. Equal bytes
        // pass its checks, so the key is not reported as taken. Its result replaces the first one.
        bits = InstallCertificates(manager, mode, chain, warn, deny, true, info);
    }
    outcome.bits = bits;
    // A missing key is tested separately because it fails only the modes that can install a
    // personal certificate.
    const bool failed = (bits & kFailingBits) || (personalModes && (bits & kInstallNoMatchingKey));
    if (failed) {
        DropSecurityEditCopy();
    } else {
        // Remarks that do not fail the import remain in outcome.bits, so a committed import can
        // still report a missing issuer or a subject clash.
        CommitSecurityEditCopy();
        outcome.committed = true;
    }
    restore();
    return outcome;
}

bool ReadCertificateFile(const std::string& path, uint32_t& mode, SSLCertificateChain& chain)
{
    // Emptied first, so a failed read does not leave certificates from an earlier call in the
    // chain.
    chain.Resize(0);
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes))
        return false;
    // The file name can turn any mode into PEM mode, and the caller sees the change. PEM
    // recognised only by its first bytes is decoded as PEM below but leaves the mode as it was.
    if (mode == kInstallPem || EndsWithPem(path))
        mode = kInstallPem;
    bool pem = mode == kInstallPem;
    if (!pem && bytes.size() >= 11) {
        pem = true;
        const char* begin = "-----BEGIN";
        // Ten characters are compared without regard to case, and the size test above ensures that
        // they exist.
        for (int i = 0; i < 10 && pem; ++i)
            pem = std::tolower(bytes[static_cast<size_t>(i)]) == std::tolower(static_cast<unsigned char>(begin[i]));
    }
    // PEM input gives one certificate at most, and there is no second attempt at reading it as
    // DER.
    if (pem)
        return FirstPemCertificate(bytes, chain);
    if (bytes.empty())
        return false;
    const unsigned char* cursor = bytes.data();
    // A single DER certificate is tried before the bundle formats. d2i_X509 leaves cursor behind
    // what it used, so trailing bytes are not stored: of a 900-byte file with an 850-byte
    // certificate, 850 bytes go into the chain.
    if (X509* single = d2i_X509(nullptr, &cursor, static_cast<long>(bytes.size()))) {
        X509_free(single);
        chain.Resize(1);
        chain.Item(0).AssignBytes(bytes.data(), static_cast<uint32_t>(cursor - bytes.data()));
        return chain.Count() == 1;
    }
    // The failed attempt is expected for a bundle, so its OpenSSL errors are removed before the
    // next format is tried.
    ERR_clear_error();
    CertificateContainer container;
    const uint8_t* position = bytes.data();
    if (!DecodeContainerOrSignedData(container, position, bytes.size()))
        return false;
    // A bundle may hold no certificates; the result is then true with an empty chain, which the
    // callers have to handle. InstallCertificates answers it with kInstallEmptyChain.
    chain.Resize(static_cast<uint32_t>(container.certificates.size()));
    // Resize gives no result here, so comparing the counts is what detects a chain that could not
    // grow to the needed size.
    if (chain.Count() != container.certificates.size())
        return false;
    for (size_t i = 0; i < container.certificates.size(); ++i)
        chain.Item(static_cast<uint32_t>(i))
            .AssignBytes(container.certificates[i].data(), static_cast<uint32_t>(container.certificates[i].size()));
    return true;
}

CertificateInstallOutcome InstallCertificateFile(uint32_t mode, const char* path, bool warn, bool deny)
{
    CertificateInstallOutcome outcome;
    SecurityManager* live = SecurityManager::LiveOrCreate();
    if (!live || live->SSLUnavailable() || !path)
        return outcome;
    SSLCertificateChain chain;
    // Reading may switch mode to PEM, so the question is chosen only afterwards and matches the
    // mode that is then installed.
    if (!ReadCertificateFile(path, mode, chain))
        return outcome;
    std::unique_ptr<SSLCertificate> shown(SSLGlobals::CertificatePrototype()->CreateEmpty());
    shown->SetChain(chain);
    const int question = mode == kInstallPersonal ? kAskPersonalInstall
        : mode == kInstallPem                     ? kAskPemInstall
                                                  : kAskAuthorityInstall;
    if (!Ask(question, shown.get(), nullptr)) {
        // A refusal is told apart from an unreadable file: read is true because the file was
        // decoded, and declined says that the user stopped it. The store has not been touched.
        outcome.read = true;
        outcome.asked = true;
        outcome.declined = true;
        return outcome;
    }
    outcome = ImportCertificates(mode, chain, warn, deny);
    // Set after the assignment, because ImportCertificates returns a fresh outcome that knows only
    // of its own question about a missing signer.
    outcome.asked = true;
    return outcome;
}
