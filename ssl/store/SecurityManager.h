// ssl/store/SecurityManager.h
// The security store in memory: protocols, cipher lists, certificates, private keys and the security password.
#pragma once

#include "core/containers/LinkedList.h"
#include "ssl/items/SSLErrorStatus.h"
#include "ssl/store/SSLCipherPreferences.h"
#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLVectorList.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

class SSLCertificate;
class SSLCertificateEntry;
class SSLCertificateInfo;
class SSLCipherDescriptor;
class SSLProtocolVersion;
class SSLPublicKey;

// One live manager is shared by every SSL connection through the reference count; at most one
// editing copy is changed by the preference pages and dialogs and then committed. The store
// lives in "tlssl.dat", "tlcert.dat" and "tlcacert.dat" of the user directory.
class SecurityManager : public SSLErrorStatus {
public:
    static constexpr uint32_t kStoreVersion = 0x03010003;
    enum StoreFiles {
        PersonalFile = 1,
        AuthorityFile = 2,
        BothFiles = 3
    };

    // With load set, the settings are read (LoadStore 0).
    explicit SecurityManager(bool load);
    SecurityManager(const SecurityManager&) = delete;
    SecurityManager& operator=(const SecurityManager&) = delete;
    ~SecurityManager() override;

    void AddReference() { ++m_references; }
    // Deletes the manager when the count drops below 1.
    void Release();
    int References() const { return m_references; }

    // The process-wide managers (null when none).
    static SecurityManager* Live();
    static SecurityManager* EditCopy();
    // The live manager, made and loaded when there is none.
    static SecurityManager* LiveOrCreate();
    // Marks a manager as the editing copy (null clears the mark) without owning it.
    static void SetEditCopy(SecurityManager* manager);

    // Reads the settings and the asked certificate files that are not loaded yet.
    void LoadStore(int files);
    // Writes every loaded file; false when a write failed (the old files stay) or no user
    // directory exists.
    bool SaveStore();

    SSLCipherDescriptor* GetDescriptor(const SSLProtocolVersion& version, uint32_t n) const;
    bool GetCipherName(const SSLProtocolVersion& version, uint32_t n, std::string& text, bool& enabled) const;
    void SetCiphers(const SSLProtocolVersion& version, uint32_t count, const uint32_t* positions);

    SSLCertificateEntry* FindEntry(bool personal, uint32_t n);
    bool GetEntryName(bool personal, uint32_t n, std::string& text);
    // The first non-empty of components 0, 2 ("2, 3" when 3 is set), 3, 1 when there are more
    // than four components.
    static void MakeDisplayName(const SSLVectorList16& components, std::string& text);
    SSLCertificate* GetEntryCertificate(bool personal, uint32_t n, uint16_t* first, uint16_t* second,
                                        SSLCertificateInfo* info);
    bool GetEntrySubjectNames(bool personal, uint32_t n, SSLVectorList16& list);
    bool GetEntryInfo(bool personal, uint32_t n, SSLCertificateInfo& info);
    void SetAuthorityFlags(uint32_t n, uint16_t warn, uint16_t deny);
    void DeleteEntry(bool personal, uint32_t n);
    uint32_t EntryCount(bool personal) const;
    // Appends an authority entry (the installer's step); it is written with the next save.
    void AddAuthority(SSLCertificateEntry* entry);

    static std::string StorePath(const char* directory, const char* name);

    // Security password.
    bool CheckPassword(const SSLByteVector& password);
    bool UnlockPrivateKeys();
    void DecryptPrivateKey(const SSLByteVector& encryptedKey, const SSLByteVector& keySalt, SSLPublicKey* key);
    // A new key (owned by the caller) with the entry's private key in it, or null.
    SSLPublicKey* LoadPrivateKeyOfEntry(SSLCertificateEntry& entry);
    bool EnsurePassword();
    bool ChangePassword(const SSLByteVector& oldPassword, const SSLByteVector& newPassword);
    void ForgetPasswordIfDue();
    // A private key (PKCS #1 DER) encrypted under the password into a new personal entry with the
    // nickname and key id, and the store saved; false changes nothing.
    bool StorePersonalKey(const SSLByteVector& privateKeyDer, const SSLByteVector& keyId, const char* nickname);
    bool HasCachedKey() const { return m_cachedKey.Length() > 0; }
    bool HasPasswordCheck() const { return m_checkCiphertext.Length() > 0; }

    // Settings.
    bool SSLv2Enabled() const { return m_ssl2; }
    bool SSLv3Enabled() const { return m_ssl3; }
    bool TLSv1Enabled() const { return m_tls1; }
    void SetProtocols(bool ssl2, bool ssl3, bool tls1);
    bool AnyProtocolEnabled() const { return m_anyProtocol; }
    bool SSLUnavailable() const { return m_unavailable; }
    // The public-key algorithm that certificates need could be set up.
    bool CertificatesAvailable() const { return m_certificatesAvailable; }
    uint16_t PasswordMode() const { return m_passwordMode; }
    void SetPasswordMode(uint16_t mode) { m_passwordMode = mode; }
    uint32_t StoreVersion() const { return m_storeVersion; }
    const SSLCipherPreferences& Settings() const { return *(m_override ? m_override : m_default); }
    bool SettingsLoaded() const { return m_settingsLoaded; }
    bool AuthoritiesLoaded() const { return m_authoritiesLoaded; }
    bool PersonalLoaded() const { return m_personalLoaded; }

private:
    friend bool CommitSecurityEditCopy();
    SSLCipherPreferences& MutableSettings() { return *(m_override ? m_override : m_default); }
    void SetUpSettings();
    void DefaultSettings();
    // 0 read, 1 missing, 2 unreadable or damaged.
    int ReadSettings(std::FILE* file, bool& writeBack);
    bool ReadCertificateFile(std::FILE* file, bool personal, bool& addBuiltIns);
    bool WriteSettings();
    bool WriteCertificateFile(bool personal);
    uint32_t DescriptorCount(int major) const;
    void SetCachedKey(const SSLByteVector& password, const SSLByteVector& checkPlaintext);

    int m_references = 1;
    SSLCipherPreferences* m_override = nullptr;
    SSLCipherPreferences* m_default = nullptr;
    SSLCipherPreferences m_own;
    LinkedList m_personal;
    LinkedList m_authorities;
    LinkedList m_descriptors;
    SSLCipherIdList m_allIds;
    SSLv2CipherKindList m_allKinds;
    bool m_ssl2 = false;
    bool m_ssl3 = true;
    bool m_tls1 = true;
    bool m_anyProtocol = true;
    bool m_certificatesAvailable = false;
    bool m_tripleDesAvailable = false;
    bool m_unavailable = true;
    uint16_t m_passwordMode = 1;
    SSLSecretVector m_checkCiphertext;
    SSLSecretVector m_checkSalt;
    SSLSecretVector m_cachedKey;
    uint32_t m_storeVersion = 0;
    time_t m_cacheTime = 0;
    bool m_settingsLoaded = false;
    bool m_authoritiesLoaded = false;
    bool m_personalLoaded = false;
    bool m_descriptorsBuilt = false;
};

// An editing copy: true when one exists or a new one was made and loaded with both files.
bool CreateSecurityEditCopy();
// The editing copy replaces the live manager (the cached password carries over when both modes
// keep it) and is saved; false when the save failed.
bool CommitSecurityEditCopy();
void CheckSecurityPasswordTimeout();
void DestroySecurityManager();
// Without an editing copy (a failed commit is not possible then): drops the editing copy.
void DropSecurityEditCopy();
