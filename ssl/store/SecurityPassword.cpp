// ssl/store/SecurityPassword.cpp
// The password prompts, and the security manager's password checks, cache, changes and private keys.
#include "ssl/store/SecurityPassword.h"

#include "core/dialogs/MessageBoxService.h"
#include "core/prefs/Prefs.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/crypto/SecurityClock.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/PasswordPrompt.h"
#include "ssl/store/PasswordCipher.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "url/registry/UrlRegistry.h"

#include <QCoreApplication>

#include <vector>

namespace {

// Length of the random check plaintext. It is encrypted under the password to recognise it later,
// and is also part of the key for the private keys.
constexpr uint32_t kCheckPlaintextBytes = 128;

// The cached key's check plaintext: the bytes behind the password.
void MakeKey(const SSLByteVector& password, const SSLByteVector& checkPlaintext, SSLByteVector& key)
{
    // Private keys are encrypted under this longer key, not under the password alone: 10 password
    // bytes make a key of 138. The added bytes come from decrypting the check value, so a correct
    // password is needed first.
    key.Concatenate(password, checkPlaintext);
}

// Marks the manager as the editing copy for the prompts and restores the old mark on every way out.
class EditCopyMark {
public:
    // AskPasswordUntilCorrect tests against the marked manager, so a manager that prompts for
    // itself has to be marked meanwhile.
    explicit EditCopyMark(SecurityManager* manager) : m_old(SecurityManager::EditCopy())
    {
        SecurityManager::SetEditCopy(manager);
    }
    ~EditCopyMark() { SecurityManager::SetEditCopy(m_old); }

private:
    SecurityManager* m_old;
};

}  // namespace

// Unknown ids give an empty string, not null; PromptPassword reads the first character without a
// null test.
const char* PasswordPromptText(int textId)
{
    switch (textId) {
    case 21280:
        return "Please enter security password";
    case 21281:
        return "Please enter the old security password";
    case 21282:
        return "Please enter the new security password";
    case 21283:
        return "Please re-enter the new security password";
    case 21284:
        return "Wrong password, please enter the correct security password";
    case 21320:
        return "Please enter a security password";
    default:
        return "";
    }
}

bool PromptPassword(int textId, SSLByteVector& output)
{
    output.SetSecret(true);
    output.Resize(0);
    PasswordPrompt* prompt = PasswordPrompt::Installed();
    if (!prompt)
        return false;
    const char* text = PasswordPromptText(textId);
    // The prompt gets a pointer into this array, which therefore has to live until AskPassword
    // returns.
    const QByteArray label = *text ? QCoreApplication::translate("SSL6", text).toUtf8() : QByteArray();
    // Whatever was typed before a refusal is wiped, so false comes with an empty output.
    if (!prompt->AskPassword(textId, label.constData(), output)) {
        output.Wipe(0);
        output.Resize(0);
        return false;
    }
    return !output.Error();
}

bool AskPasswordUntilCorrect(int textId, SSLByteVector& output)
{
    SecurityManager* manager = SecurityManager::EditCopy();
    if (!PromptPassword(textId, output))
        return false;
    // Only a correct password or a refused prompt ends the loop. The marked manager decides what
    // is correct, so the mark must be set before the call.
    while (!manager || !manager->CheckPassword(output)) {
        if (!PromptPassword(21284, output))
            return false;
    }
    return true;
}

bool AskNewPassword(int firstId, int secondId, SSLByteVector& output)
{
    SSLSecretVector repeat;
    // A mismatch is not asked again; it ends like a cancelled prompt, with the output emptied.
    if (PromptPassword(firstId, output) && PromptPassword(secondId, repeat) && output.Equal(repeat))
        return true;
    output.Wipe(0);
    output.Resize(0);
    return false;
}

bool AskPasswordChange(int oldId, int newId, int repeatId, SSLByteVector& oldOutput, SSLByteVector& newOutput,
                       bool askOld)
{
    // Evaluated from left to right, so the new password is asked for only after the old one proved
    // correct. Without askOld the old output is left untouched on success.
    if ((!askOld || AskPasswordUntilCorrect(oldId, oldOutput)) && AskNewPassword(newId, repeatId, newOutput))
        return true;
    oldOutput.Wipe(0);
    oldOutput.Resize(0);
    newOutput.Wipe(0);
    newOutput.Resize(0);
    return false;
}

// The plaintext must be the one decrypted with this same password, otherwise no private key will
// decrypt. The time set here starts the lifetime that ForgetPasswordIfDue measures.
void SecurityManager::SetCachedKey(const SSLByteVector& password, const SSLByteVector& checkPlaintext)
{
    m_cachedKey.Wipe(0);
    MakeKey(password, checkPlaintext, m_cachedKey);
    m_cacheTime = SecurityClock::Now();
}

// False covers every nonzero result, including missing triple DES, so it does not by itself prove
// a wrong password.
bool SecurityManager::CheckPassword(const SSLByteVector& password)
{
    SSLSecretVector plaintext;
    return PasswordCipher::Decrypt(m_checkCiphertext, m_checkSalt, password, PasswordCipher::kPasswordCheckText,
                                   plaintext) == 0;
}

// Decrypts the check value itself instead of using CheckPassword, because the plaintext is needed
// for the cached key.
bool SecurityManager::UnlockPrivateKeys()
{
    if (HasCachedKey())
        return true;
    SSLSecretVector password;
    SSLSecretVector plaintext;
    if (!PromptPassword(21280, password))
        return false;
    for (;;) {
        const int result = PasswordCipher::Decrypt(m_checkCiphertext, m_checkSalt, password,
                                                   PasswordCipher::kPasswordCheckText, plaintext);
        if (result == 0)
            break;
        // Only -1 can be cured by another password; with -2 every answer would fail and the
        // prompts would not end.
        if (result != -1 || !PromptPassword(21284, password))
            return false;
    }
    SetCachedKey(password, plaintext);
    return true;
}

void SecurityManager::DecryptPrivateKey(const SSLByteVector& encryptedKey, const SSLByteVector& keySalt,
                                        SSLPublicKey* key)
{
    if (!key)
        return;
    if (!UnlockPrivateKeys()) {
        // The method returns nothing, so a failure is left in the key, where LoadPrivateKeyOfEntry
        // finds it through Error.
        key->RaiseAlert(511, 80);
        return;
    }
    SSLSecretVector der;
    const int result =
        PasswordCipher::Decrypt(encryptedKey, keySalt, m_cachedKey, PasswordCipher::kPrivateKeyCheckText, der);
    // Must come after the decryption, which uses the cached key. In mode 1 it empties that key, so
    // the next private key prompts again.
    ForgetPasswordIfDue();
    if (result == 0)
        key->LoadPrivateKeyDER(der);
    else
        key->RaiseAlert(511, 80);
}

SSLPublicKey* SecurityManager::LoadPrivateKeyOfEntry(SSLCertificateEntry& entry)
{
    SSLPublicKey* key = nullptr;
    if (SSLCertificate* certificate = entry.Certificate())
        key = certificate->GetPublicKey(0);
    else
        key = SSLPublicKey::NewOfKind(6);  // a generated key waiting for its certificate
    if (!key)
        return nullptr;
    DecryptPrivateKey(entry.encryptedKey, entry.keySalt, key);
    // The key is owned here until it is returned, so a failed one is deleted and not handed out
    // without its private part.
    if (key->Error()) {
        delete key;
        return nullptr;
    }
    key->SetPrivate(true);
    return key;
}

// After true the cached key is filled in every mode; the caller uses it first and then calls
// ForgetPasswordIfDue, as StorePersonalKey does.
bool SecurityManager::EnsurePassword()
{
    if (HasCachedKey())
        return true;
    EditCopyMark mark(this);
    SSLSecretVector password;
    if (!HasPasswordCheck()) {
        if (!AskNewPassword(21320, 21283, password))
            return false;
        // There is no old password yet, and ChangePassword looks at the old one only when a check
        // value exists.
        SSLSecretVector none;
        if (!ChangePassword(none, password)) {
            if (MessageBoxService* boxes = MessageBoxService::Instance())
                boxes->InfoBox(nullptr, 21285, nullptr, nullptr);
            return false;
        }
    } else if (!AskPasswordUntilCorrect(21280, password)) {
        return false;
    }
    // Decrypted once more because in mode 1 ChangePassword has already dropped the key it cached,
    // and AskPasswordUntilCorrect does not pass the plaintext on.
    SSLSecretVector plaintext;
    if (PasswordCipher::Decrypt(m_checkCiphertext, m_checkSalt, password, PasswordCipher::kPasswordCheckText,
                                plaintext) != 0)
        return false;
    SetCachedKey(password, plaintext);
    return true;
}

bool SecurityManager::ChangePassword(const SSLByteVector& oldPassword, const SSLByteVector& newPassword)
{
    LoadStore(PersonalFile);
    SSLSecretVector newPlaintext;
    RandomPool::GetRandomVector(newPlaintext, kCheckPlaintextBytes);
    // A short random vector is refused, as is a personal list that did not load, since its keys
    // could not be re-encrypted.
    if (!m_personalLoaded || newPlaintext.Length() != kCheckPlaintextBytes)
        return false;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->InvalidateSslSessions();
    // Made in locals; the members keep the old check value until all keys are converted.
    SSLSecretVector newCiphertext, newSalt;
    if (!PasswordCipher::Encrypt(newPlaintext, newPassword, PasswordCipher::kPasswordCheckText, newCiphertext, newSalt))
        return false;
    SSLSecretVector newKey;
    MakeKey(newPassword, newPlaintext, newKey);
    if (HasPasswordCheck()) {
        SSLSecretVector oldPlaintext;
        if (PasswordCipher::Decrypt(m_checkCiphertext, m_checkSalt, oldPassword, PasswordCipher::kPasswordCheckText,
                                    oldPlaintext) != 0)
            return false;
        SSLSecretVector oldKey;
        MakeKey(oldPassword, oldPlaintext, oldKey);
        // Every key is re-encrypted into temporaries first: the store changes only when all of
        // them could be, so a failure halfway loses no key.
        struct Changed {
            SSLSecretVector16 key;
            SSLByteVector16 salt;
        };
        std::vector<Changed> changed;
        for (ListElement* e = m_personal.First(); e; e = e->NextElement()) {
            auto* entry = static_cast<SSLCertificateEntry*>(e);
            SSLSecretVector der, key, salt;
            // The fresh random plaintext is part of the key, so every private key is converted
            // even when the password itself stays the same. One key that fails ends the change.
            if (PasswordCipher::Decrypt(entry->encryptedKey, entry->keySalt, oldKey,
                                        PasswordCipher::kPrivateKeyCheckText, der) != 0 ||
                !PasswordCipher::Encrypt(der, newKey, PasswordCipher::kPrivateKeyCheckText, key, salt))
                return false;
            changed.emplace_back();
            changed.back().key.Assign(key);
            changed.back().salt.Assign(salt);
            // Catches a copy that came out incomplete while the entries are still untouched.
            if (changed.back().key.Length() != key.Length() || changed.back().salt.Length() != salt.Length())
                return false;
        }
        // Both loops walk the unchanged list in the same order, so index i belongs to the same
        // entry in each.
        size_t i = 0;
        for (ListElement* e = m_personal.First(); e; e = e->NextElement(), ++i) {
            auto* entry = static_cast<SSLCertificateEntry*>(e);
            entry->encryptedKey.Wipe(0);
            entry->encryptedKey.Assign(changed[i].key);
            entry->keySalt.Assign(changed[i].salt);
        }
    }
    // The check value has to change together with the keys, because the key they are now encrypted
    // under contains its plaintext.
    m_checkCiphertext.Assign(newCiphertext);
    m_checkSalt.Assign(newSalt);
    m_cachedKey.Wipe(0);
    m_cachedKey.Assign(newKey);
    m_cacheTime = SecurityClock::Now();
    ForgetPasswordIfDue();
    // False from here means that the save failed; the memory already works with the new password.
    return SaveStore();
}

// Mode 1 forgets at once, mode 2 after the lifetime; in any other mode the key stays cached.
void SecurityManager::ForgetPasswordIfDue()
{
    if (m_passwordMode == 1) {
        m_cachedKey.Wipe(0);
        m_cachedKey.Resize(0);
    } else if (m_passwordMode == 2 && m_cacheTime != 0) {
        const Prefs* prefs = SecurityPreferences::Get();
        const long lifetime = prefs ? prefs->GetPasswordLifetime() : 5;
        // The lifetime is in minutes: with 5, a key cached at 1000 is kept up to 1300 and dropped
        // from 1301 on.
        if (m_cacheTime + lifetime * 60 < SecurityClock::Now()) {
            m_cachedKey.Wipe(0);
            m_cachedKey.Resize(0);
            // Zero means that no lifetime is running, so the registry is not told again on later
            // calls.
            m_cacheTime = 0;
            // Client certificates chosen under the password are not reused without it.
            if (UrlRegistry* registry = UrlRegistry::Current())
                registry->ForgetClientCertificates();
        }
    }
}

bool SecurityManager::StorePersonalKey(const SSLByteVector& privateKeyDer, const SSLByteVector& keyId,
                                       const char* nickname)
{
    LoadStore(PersonalFile);
    // Leaves a cached key behind for the encryption below; the prompts it may show come before
    // anything is allocated.
    if (!m_personalLoaded || !EnsurePassword())
        return false;
    auto* entry = new (std::nothrow) SSLCertificateEntry();
    if (!entry)
        return false;
    entry->keyId.Assign(keyId);
    SSLSecretVector key, salt;
    const bool encrypted =
        PasswordCipher::Encrypt(privateKeyDer, m_cachedKey, PasswordCipher::kPrivateKeyCheckText, key, salt);
    // Only after Encrypt, which needs the cached key, and on the failing path too, so mode 1 does
    // not keep the password.
    ForgetPasswordIfDue();
    if (!encrypted) {
        delete entry;
        return false;
    }
    entry->encryptedKey.Assign(key);
    entry->keySalt.Assign(salt);
    entry->nickname.AssignString(nickname);
    entry->certificateType = 1;
    // Appended only with its key encrypted and all fields set, so the list does not hold an
    // unfinished entry.
    entry->AppendTo(&m_personal);
    return SaveStore();
}
