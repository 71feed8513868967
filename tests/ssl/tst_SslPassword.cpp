// tests/ssl/tst_SslPassword.cpp
// The security password: its construction against python3 and openssl, prompts, cache modes, changes, the random pool.
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/store/PasswordCipher.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityPassword.h"
#include "tests/ssl/StoreFixture.h"

#include <sys/stat.h>

#include <memory>

namespace {

using ssltest::Bytes;
using ssltest::Hex;

// Drives the password code of a SecurityManager with a scripted user: passwords.answers supplies
// the replies in order, passwords.asked records the number of each prompt shown, and a script that
// has run out acts as a cancel. Tests about stored keys first call StoreTwoKeys, which leaves two
// encrypted entries in the store and an empty script, and then load a manager of their own to read
// them back. KeyLoads is the probe for whether a key can be decrypted with what the user typed or
// the cache holds. Time moves only where a test sets SecurityClock, so the order of clock changes
// and timeout checks matters.
SSLSecretVector Secret(const std::string& text)
{
    SSLSecretVector vector;
    vector.AssignString(text.c_str());
    return vector;
}

class Password : public ssltest::StoreFixture {
protected:
    // Two RSA keys as personal entries under the password "first"; in mode 1 the second
    // key asks for the password again.
    void StoreTwoKeys()
    {
        // The first key needs two answers, because no password exists yet and a new one is entered
        // twice (21320, 21283). The second key takes the third answer through 21280.
        passwords.answers = {"first", "first", "first"};
        auto manager = Load();
        for (int i = 0; i < 2; ++i) {
            const std::string pem = m_home.Path("key" + std::to_string(i) + ".pem");
            const std::string der = m_home.Path("key" + std::to_string(i) + ".der");
            ssltest::Openssl({"genrsa", "-out", pem, "1024"});
            // The key goes in as a traditional RSA DER structure, not as a PKCS#8 wrapper, which
            // newer openssl releases write unless told otherwise.
            ssltest::Openssl({"rsa", "-in", pem, "-traditional", "-outform", "DER", "-out", der});
            const Bytes bytes = ssltest::ReadAll(der);
            ASSERT_FALSE(bytes.empty());
            SSLSecretVector privateKey;
            privateKey.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
            SSLByteVector keyId;
            keyId.Resize(20);
            // Fills the id with 1 for the first key and 2 for the second, so the two entries have
            // different key ids.
            keyId.Wipe(static_cast<uint8_t>(i + 1));
            ASSERT_TRUE(manager->StorePersonalKey(privateKey, keyId, ("key " + std::to_string(i)).c_str()));
        }
        EXPECT_EQ(passwords.asked, (std::vector<int> {21320, 21283, 21280}));
        // Clears the record and the script so that callers count only the prompts they cause
        // themselves. A failed ASSERT above leaves just this helper, and the calling test would
        // still go on.
        passwords.asked.clear();
        passwords.answers.clear();
    }
    // Gives false both for a missing entry and for a key that could not be decrypted, so a refused
    // or cancelled prompt shows up as false. The length of 1024 ties the result to the keys
    // StoreTwoKeys generated.
    bool KeyLoads(SecurityManager& manager, uint32_t n)
    {
        SSLCertificateEntry* entry = manager.FindEntry(true, n);
        std::unique_ptr<SSLPublicKey> key(entry ? manager.LoadPrivateKeyOfEntry(*entry) : nullptr);
        return key && key->KeyBits() == 1024;
    }
};

TEST_F(Password, TheConstructionMatchesPythonAndOpenssl)
{
    // 128 bytes fill sixteen DES blocks exactly, so the encryption must add a whole padding block
    // and give 136 bytes.
    const Bytes plaintext = ssltest::Pattern(128, 3);
    SSLSecretVector p;
    p.AssignBytes(plaintext.data(), 128);
    SSLSecretVector ciphertext, salt;
    const SSLSecretVector password = Secret("pass phrase");
    ASSERT_TRUE(PasswordCipher::Encrypt(p, password, PasswordCipher::kPasswordCheckText, ciphertext, salt));
    const std::string path = m_home.Write("plain", plaintext);
    // The reference sees just the password, the check text and the plaintext. Its salt can match
    // only if the salt follows from these inputs and is not drawn at random.
    const std::string reference = ssltest::Python(
        {"password-key", Hex(password.Bytes(), password.Length()), PasswordCipher::kPasswordCheckText, path});
    // The reply is 16 hex digits of salt, 48 of key and 16 of IV, each followed by one character.
    // That puts the key at 17 and the IV at 17 + 48 + 1 = 66, the offsets used below.
    ASSERT_EQ(reference.size(), 16u + 1 + 48 + 1 + 16 + 1);
    EXPECT_EQ(Hex(salt.Bytes(), salt.Length()), reference.substr(0, 16));
    const std::string expected = ssltest::OpensslBytes(
        {"enc", "-des-ede3-cbc", "-K", reference.substr(17, 48), "-iv", reference.substr(66, 16), "-in", path}, m_home);
    EXPECT_EQ(Hex(ciphertext.Bytes(), ciphertext.Length()), expected);
    SSLSecretVector back;
    EXPECT_EQ(PasswordCipher::Decrypt(ciphertext, salt, password, PasswordCipher::kPasswordCheckText, back), 0);
    EXPECT_TRUE(back.Equal(p));
    // At this point back still holds the plaintext of the successful call. A failed decryption has
    // to empty it, so no caller can take old data for a result.
    EXPECT_EQ(PasswordCipher::Decrypt(ciphertext, salt, Secret("wrong"), PasswordCipher::kPasswordCheckText, back), -1);
    EXPECT_EQ(back.Length(), 0u);
    // The check text takes part in the construction: with the right password but the text for
    // private keys, the same ciphertext is refused.
    EXPECT_EQ(PasswordCipher::Decrypt(ciphertext, salt, password, PasswordCipher::kPrivateKeyCheckText, back), -1);
}

TEST_F(Password, SettingTheFirstPasswordStoresACheckValue)
{
    passwords.answers = {"secret", "secret"};
    auto manager = Load();
    EXPECT_TRUE(manager->EnsurePassword());
    EXPECT_EQ(passwords.asked, (std::vector<int> {21320, 21283}));
    EXPECT_TRUE(manager->CheckPassword(Secret("secret")));
    // The comparison is case-sensitive.
    EXPECT_FALSE(manager->CheckPassword(Secret("Secret")));
    const Bytes file = StoreFile("tlcert.dat");
    // Version, an 8-byte salt block, a 136-byte ciphertext block (128 bytes and a padding block), no entries.
    ASSERT_EQ(file.size(), 4u + 4 + 8 + 4 + 136 + 4);
    // Four version bytes, then the salt length 8. The salt fills offsets 8 to 15, so the
    // ciphertext length follows at 16, where 0x88 is 136.
    EXPECT_EQ(Hex(Bytes(file.begin(), file.begin() + 8)), "0300010300000008");
    EXPECT_EQ(Hex(Bytes(file.begin() + 16, file.begin() + 20)), "00000088");
    // Setting the first password leaves no edit copy open behind it.
    EXPECT_EQ(SecurityManager::EditCopy(), nullptr);
}

TEST_F(Password, DifferentEntriesOrACancelMakeNoPassword)
{
    passwords.answers = {"one", "two"};
    auto manager = Load();
    EXPECT_FALSE(manager->EnsurePassword());
    // One answer for two prompts: the second prompt finds the script empty and counts as
    // cancelled.
    passwords.answers = {"one"};
    EXPECT_FALSE(manager->EnsurePassword());
    EXPECT_FALSE(manager->HasPasswordCheck());
    // The file holds the version, two empty blocks for salt and ciphertext, and an entry count of
    // zero. Neither failed attempt may leave half a check value behind.
    EXPECT_EQ(Hex(StoreFile("tlcert.dat")),
              "03000103"
              "00000000"
              "00000000"
              "00000000");
}

TEST_F(Password, ModeOneAsksAtEveryUse)
{
    StoreTwoKeys();
    auto manager = Load();
    // The wrong answer is followed by 21284, which asks again for the same key. The third answer
    // belongs to the second key, as mode 1 keeps nothing between uses.
    passwords.answers = {"wrong", "first", "first"};
    EXPECT_TRUE(KeyLoads(*manager, 0));
    EXPECT_TRUE(KeyLoads(*manager, 1));
    EXPECT_EQ(passwords.asked, (std::vector<int> {21280, 21284, 21280}));
    EXPECT_FALSE(manager->HasCachedKey());
    passwords.asked.clear();
    // With the script empty the prompt is cancelled, and a cancel ends the attempt without the
    // 21284 retry that a wrong password gets.
    EXPECT_FALSE(KeyLoads(*manager, 0));
    EXPECT_EQ(passwords.asked, (std::vector<int> {21280}));
}

TEST_F(Password, ModeTwoForgetsAfterTheLifetime)
{
    StoreTwoKeys();
    auto manager = Load();
    manager->SetPasswordMode(2);
    passwords.answers = {"first"};
    EXPECT_TRUE(KeyLoads(*manager, 0));
    SecurityClock::Set(1000000000 + 4 * 60);
    // Four minutes in, the second key still opens from the cache. This use does not extend the
    // lifetime: the password is gone 61 seconds later.
    EXPECT_TRUE(KeyLoads(*manager, 1));
    EXPECT_EQ(passwords.asked.size(), 1u);
    // The limit is inclusive: at exactly 300 seconds the key is kept, at 301 it is dropped.
    SecurityClock::Set(1000000000 + 5 * 60);
    manager->ForgetPasswordIfDue();
    EXPECT_TRUE(manager->HasCachedKey());
    SecurityClock::Set(1000000000 + 5 * 60 + 1);
    manager->ForgetPasswordIfDue();
    EXPECT_FALSE(manager->HasCachedKey());
}

TEST_F(Password, ModeZeroKeepsThePasswordAndACommitCarriesIt)
{
    StoreTwoKeys();
    SecurityManager* live = SecurityManager::LiveOrCreate();
    live->SetPasswordMode(0);
    passwords.answers = {"first"};
    EXPECT_TRUE(KeyLoads(*live, 0));
    SecurityClock::Set(1000000000 + 86400);
    // A whole day passes the five minutes of mode 2 many times over, yet in mode 0 the timeout
    // check must leave the key alone.
    CheckSecurityPasswordTimeout();
    EXPECT_TRUE(live->HasCachedKey());
    ASSERT_TRUE(CreateSecurityEditCopy());
    SecurityManager::EditCopy()->SetPasswordMode(2);
    EXPECT_TRUE(CommitSecurityEditCopy());
    // The live manager is fetched again after the commit, and the pointer taken before it is not
    // used any more. The cached key must have come along, so the second key opens and the prompt
    // count stays at one.
    ASSERT_NE(SecurityManager::Live(), nullptr);
    EXPECT_TRUE(SecurityManager::Live()->HasCachedKey());
    EXPECT_TRUE(KeyLoads(*SecurityManager::Live(), 1));
    EXPECT_EQ(passwords.asked.size(), 1u);
}

TEST_F(Password, AWrongOldPasswordChangesNothing)
{
    StoreTwoKeys();
    const Bytes before = StoreFile("tlcert.dat");
    auto manager = Load();
    // Mode 0 keeps the unlocked key. The script is used up by UnlockPrivateKeys, so the last
    // KeyLoads can succeed only from the cache, which the refused change must not have cleared.
    manager->SetPasswordMode(0);
    passwords.answers = {"first"};
    ASSERT_TRUE(manager->UnlockPrivateKeys());
    EXPECT_FALSE(manager->ChangePassword(Secret("nope"), Secret("second")));
    EXPECT_TRUE(manager->HasCachedKey());
    EXPECT_TRUE(manager->CheckPassword(Secret("first")));
    EXPECT_EQ(StoreFile("tlcert.dat"), before);
    EXPECT_TRUE(KeyLoads(*manager, 0));
}

TEST_F(Password, AChangeReencryptsEveryKey)
{
    StoreTwoKeys();
    {
        auto manager = Load();
        ASSERT_TRUE(CreateSecurityEditCopy());
        SecurityManager* copy = SecurityManager::EditCopy();
        SSLSecretVector oldPassword, newPassword;
        // "bad" is refused as the old password and leads to 21284, "first" is accepted, and the
        // new password is then entered twice.
        passwords.answers = {"bad", "first", "second", "second"};
        ASSERT_TRUE(AskPasswordChange(21281, 21282, 21283, oldPassword, newPassword, true));
        EXPECT_EQ(passwords.asked, (std::vector<int> {21281, 21284, 21282, 21283}));
        EXPECT_TRUE(copy->ChangePassword(oldPassword, newPassword));
        // The copy is dropped and not committed, yet the manager loaded below knows the new
        // password. ChangePassword has therefore written the store itself.
        DropSecurityEditCopy();
    }
    auto manager = Load();
    EXPECT_TRUE(manager->CheckPassword(Secret("second")));
    EXPECT_FALSE(manager->CheckPassword(Secret("first")));
    passwords.asked.clear();
    // The old password now fails for the keys too, so both were encrypted anew and not just the
    // check value.
    passwords.answers = {"first", "second", "second"};
    EXPECT_TRUE(KeyLoads(*manager, 0));
    EXPECT_TRUE(KeyLoads(*manager, 1));
    EXPECT_EQ(passwords.asked, (std::vector<int> {21280, 21284, 21280}));
}

TEST_F(Password, WithoutAPromptEveryPromptIsCancelled)
{
    // Without an installed prompt a request returns false, as a cancel does, so EnsurePassword
    // fails instead of waiting or crashing.
    PasswordPrompt::Install(nullptr);
    SSLSecretVector out;
    EXPECT_FALSE(PromptPassword(21280, out));
    auto manager = Load();
    EXPECT_FALSE(manager->EnsurePassword());
    EXPECT_STREQ(PasswordPromptText(21284), "Wrong password, please enter the correct security password");
    // An unknown prompt number gives an empty string and not a null pointer, so callers can use
    // the text directly.
    EXPECT_STREQ(PasswordPromptText(1), "");
}

TEST_F(Password, TheRandomPoolWritesItsSeedFile)
{
    SSLByteVector vector;
    vector.Resize(5);
    // A length of 0 means "fill the vector as it is" and keeps its 5 bytes, while any other
    // length, such as 40 below, resizes it first.
    RandomPool::GetRandomVector(vector, 0);
    EXPECT_EQ(vector.Length(), 5u);
    RandomPool::GetRandomVector(vector, 40);
    EXPECT_EQ(vector.Length(), 40u);
    EXPECT_TRUE(RandomPool::RandomPoolStarted());
    // The seed file needs its folder in place before the pool is closed. With -p an existing
    // folder is no error.
    ASSERT_EQ(std::system(("mkdir -p '" + StorePath("") + "'").c_str()), 0);
    EXPECT_TRUE(RandomPool::CloseRandomPool());
    const Bytes first = StoreFile("tlrand.dat");
    EXPECT_EQ(first.size(), 1024u);
    struct stat status;
    ASSERT_EQ(::stat(StorePath("tlrand.dat").c_str(), &status), 0);
    // The seed file is readable and writable by its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A closed pool writes nothing until it starts again, which reads the file back in.
    EXPECT_TRUE(RandomPool::CloseRandomPool());
    EXPECT_EQ(StoreFile("tlrand.dat"), first);
    uint8_t bytes[32];
    // Asking for bytes starts the closed pool again. The next close must then write a different
    // seed, or two runs could begin from the same state.
    EXPECT_TRUE(RandomPool::GetRandomBytes(bytes, sizeof bytes));
    EXPECT_TRUE(RandomPool::CloseRandomPool());
    EXPECT_NE(StoreFile("tlrand.dat"), first);
}

}  // namespace
