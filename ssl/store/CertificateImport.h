// ssl/store/CertificateImport.h
// Installs certificate files and chains into the security store: authority and personal certificates.
#pragma once

#include <cstdint>
#include <string>

class SecurityManager;
class SSLByteVector;
class SSLCertificateChain;
class SSLCertificateEntry;
class SSLCertificateInfo;

// Install modes: authority certificates, a personal certificate, a PEM file (personal when a key
// matches its first certificate).
enum CertificateInstallMode : uint32_t {
    kInstallAuthority = 0,
    kInstallPersonal = 1,
    kInstallPem = 2
};

// The installer's result bits; 0 is installed without remarks.
enum CertificateInstallBits : uint32_t {
    kInstallNoMatchingKey = 1,
    kInstallVerifyFailed = 2,
    kInstallOutOfOrder = 4,
    kInstallPersonalIssuerMissing = 8,
    kInstallAuthorityIssuerMissing = 16,
    kInstallNoRoot = 32,
    kInstallSubjectClash = 64,
    kInstallIssuerExpired = 128,
    kInstallKeyHasCertificate = 256,
    kInstallStoreUnusable = 512,
    kInstallExpired = 1024,
    kInstallEmptyChain = 298
};

// A certificate file above this size is refused unread.
constexpr long kMaxCertificateFileSize = 4 * 1024 * 1024;

// What one install did: whether the file gave a chain, the last installer result and whether the
// store was committed.
struct CertificateInstallOutcome {
    bool read = false;
    bool asked = false;
    // The user said no to the install.
    bool declined = false;
    uint32_t bits = 0;
    bool committed = false;
};

SSLCertificateEntry* FindCACertificate(SecurityManager& manager, const SSLByteVector& subject);
// Adds certificate der as an authority of the live manager for this run only (never saved),
// with its warn and deny flags; false when it does not decode or no store can be loaded.
bool AddAuthorityForRun(const SSLByteVector& der, bool warn, bool deny);
// The tools' --authority FILE[:warn][:deny]: every certificate of the file added for the run.
bool AddAuthorityOption(const std::string& option);
SSLCertificateEntry* FindPrivateKeyByKeyId(SecurityManager& manager, const SSLByteVector& keyId);

// The installer core on a manager: the result bits; info gets the certificate a remark is about.
uint32_t InstallCertificates(SecurityManager& manager, uint32_t mode, const SSLCertificateChain& chain, bool warn,
                             bool deny, bool ignoreMissingIssuer, SSLCertificateInfo& info);

// The chain of a certificate file (PEM, DER, a bundle); false when none. The mode becomes the PEM
// mode for a ".pem" name.
bool ReadCertificateFile(const std::string& path, uint32_t& mode, SSLCertificateChain& chain);

// The chain into a new editing copy of the store, which becomes the live store when the install
// succeeds; issuer remarks of personal installs are asked through the certificate question.
CertificateInstallOutcome ImportCertificates(uint32_t mode, const SSLCertificateChain& chain, bool warn, bool deny);

// Reads the file, asks whether to install it (with the user's warn and deny choices for the top
// certificate) and imports it.
CertificateInstallOutcome InstallCertificateFile(uint32_t mode, const char* path, bool warn = false, bool deny = false);

// A security password for the editing copy's store (set up when it has none); 1 on success.
int SetUpSecurityPassword();
