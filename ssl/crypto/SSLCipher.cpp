// ssl/crypto/SSLCipher.cpp
// A library cipher context used record after record, with whole blocks given to the library.
#include "ssl/crypto/SSLCipher.h"

#include "ssl/crypto/CipherSteps.h"
#include "ssl/crypto/LibraryErrors.h"
#include "ssl/items/WireFormat.h"
#include "ssl/vectors/SSLByteVector.h"

#include <openssl/objects.h>

#include <cstring>
#include <new>

// Runs one OpenSSL cipher over a series of records, with the library's padding switched off and
// the last block padded or unpadded by the final calls. The context is made by the first SetKey or
// SetIV; before that, updates and finals produce no bytes. Bytes that do not fill a block wait in
// m_pending for the next update or the final call, and a new direction, key or IV drops them.
// Library errors become alerts through CheckLibrary, so a caller must look at the alert state, not
// at the returned pointer.
SSLCipher::SSLCipher(const EVP_CIPHER* cipher)
{
    if (cipher && EVP_CIPHER_up_ref(const_cast<EVP_CIPHER*>(cipher)) == 1)
        m_cipher = const_cast<EVP_CIPHER*>(cipher);
    else
        SetAlert(511, 80);
}

SSLCipher::~SSLCipher()
{
    // The library cleanses a context when it frees it.
    EVP_CIPHER_CTX_free(m_context);
    // The waiting bytes can be plaintext of an unfinished encryption.
    WipeSecret(m_pending, sizeof m_pending);
    EVP_CIPHER_free(m_cipher);
}

void SSLCipher::CheckLibrary()
{
    switch (DrainLibraryErrors()) {
    case LibraryErrorKind::None:
        break;
    case LibraryErrorKind::BadDecrypt:
        RaiseAlert(2, 21);
        break;
    case LibraryErrorKind::Other:
        RaiseAlert(511, 80);
        break;
    }
}

bool SSLCipher::EnsureContext()
{
    if (m_context)
        return true;
    if (!m_cipher)
        return false;
    m_context = EVP_CIPHER_CTX_new();
    if (!m_context) {
        RaiseAlert(511, 80);
        return false;
    }
    EVP_CipherInit_ex(m_context, m_cipher, nullptr, nullptr, nullptr, m_encrypt);
    // With its own padding on, the library would pad or strip the last block itself, which the
    // final calls do here by mode.
    EVP_CIPHER_CTX_set_padding(m_context, 0);
    CheckLibrary();
    return true;
}

bool SSLCipher::IsBlockCipher() const
{
    return InputBlockSize() > 1;
}

int SSLCipher::CipherKind() const
{
    if (!m_cipher)
        return 0;
    switch (EVP_CIPHER_get_nid(m_cipher)) {
    case NID_rc4:
        return 1;
    case NID_rc2_cbc:
        return 2;
    case NID_des_cbc:
        return 3;
    case NID_des_ede3_cbc:
        return 4;
    case NID_idea_cbc:
        return 5;
    default:
        // A cipher outside these five gets the same answer as a missing one, so 0 does not prove
        // that there is no encryption.
        return 0;
    }
}

void SSLCipher::SetDirection(int encrypt)
{
    m_pendingCount = 0;
    // Without a context the direction is only noted, and EnsureContext applies it later. An
    // unchanged direction leaves the context alone, so chaining runs on from record to record.
    if (!m_context || encrypt == m_encrypt) {
        m_encrypt = encrypt;
        return;
    }
    m_encrypt = encrypt;
    if (!IsBlockCipher()) {
        // A stream cipher runs the same way in both directions; its state goes on.
        return;
    }
    // Turning a chained block cipher round keeps the chaining value: the library would go
    // back to the IV it was first given.
    uint8_t iv[EVP_MAX_IV_LENGTH];
    const int ivLength = EVP_CIPHER_CTX_get_iv_length(m_context);
    const bool haveIv = ivLength > 0 && ivLength <= EVP_MAX_IV_LENGTH &&
        EVP_CIPHER_CTX_get_updated_iv(m_context, iv, static_cast<size_t>(ivLength)) == 1;
    EVP_CipherInit_ex(m_context, nullptr, nullptr, nullptr, haveIv ? iv : nullptr, encrypt);
    EVP_CIPHER_CTX_set_padding(m_context, 0);
    WipeSecret(iv, sizeof iv);
    CheckLibrary();
}

void SSLCipher::BeginEncrypt()
{
    SetDirection(1);
}

void SSLCipher::BeginDecrypt()
{
    SetDirection(0);
}

uint8_t* SSLCipher::Update(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t& outputLength,
                           bool decrypt)
{
    outputLength = 0;
    if (!m_context || inputLength == 0)
        return output;
    const int block = EVP_CIPHER_CTX_get_block_size(m_context);
    // A stream cipher needs no whole blocks, so its input goes straight through and m_pending is
    // not used.
    if (block <= 1) {
        int written = 0;
        EVP_CipherUpdate(m_context, output, &written, input, static_cast<int>(inputLength));
        CheckLibrary();
        outputLength = static_cast<uint32_t>(written > 0 ? written : 0);
        return output + outputLength;
    }
    // The bytes to hand on now: whole blocks, keeping back a partial block, and in
    // decryption the last whole block too, for the final call to unpad.
    const uint64_t total = uint64_t(m_pendingCount) + inputLength;
    // With blocks of 8, 3 bytes pending and 13 new ones, the total is 16. Encryption keeps 0 and
    // gives 16; decryption keeps 8 and gives 8, because that last block may hold the padding.
    uint64_t keep = total % block;
    if (decrypt && keep == 0)
        keep = block;
    uint64_t give = total - keep;
    uint8_t* out = output;
    if (give > 0 && m_pendingCount > 0) {
        // Since give is a multiple of the block, there is always enough input to complete the
        // pending one. In decryption a whole block may be pending: fill is then 0, and the held
        // block goes out now that more input follows it.
        const int fill = block - m_pendingCount;
        std::memcpy(m_pending + m_pendingCount, input, static_cast<size_t>(fill));
        int written = 0;
        EVP_CipherUpdate(m_context, out, &written, m_pending, block);
        out += written > 0 ? written : 0;
        input += fill;
        inputLength -= static_cast<uint32_t>(fill);
        give -= static_cast<uint64_t>(block);
        m_pendingCount = 0;
    }
    if (give > 0) {
        int written = 0;
        EVP_CipherUpdate(m_context, out, &written, input, static_cast<int>(give));
        out += written > 0 ? written : 0;
        input += give;
        inputLength -= static_cast<uint32_t>(give);
    }
    // What is left brings the pending count to keep, which is at most one block and so fits the
    // buffer.
    if (inputLength > 0) {
        std::memcpy(m_pending + m_pendingCount, input, inputLength);
        m_pendingCount += static_cast<int>(inputLength);
    }
    CheckLibrary();
    outputLength = static_cast<uint32_t>(out - output);
    // Points just past the output, so the caller can pass it to the next update or to the final
    // call.
    return out;
}

uint8_t* SSLCipher::EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t& outputLength)
{
    return Update(input, inputLength, output, outputLength, false);
}

uint8_t* SSLCipher::DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t& outputLength)
{
    return Update(input, inputLength, output, outputLength, true);
}

uint8_t* SSLCipher::EncryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode)
{
    outputLength = 0;
    if (!m_context)
        return output;
    int written = 0;
    // The result is not needed here: a library failure leaves an entry in the error queue, which
    // CheckLibrary turns into an alert.
    EncryptFinalWithPadding(m_context, m_pending, m_pendingCount, output, written, paddingMode);
    m_pendingCount = 0;
    CheckLibrary();
    outputLength = static_cast<uint32_t>(written);
    return output + written;
}

uint8_t* SSLCipher::DecryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode)
{
    outputLength = 0;
    if (!m_context)
        return output;
    int written = 0;
    // A bad pad ends as the alert {2, 21}. A wrong final block length is not among the bad-decrypt
    // reasons, so it becomes {511, 80}.
    DecryptFinalWithPadding(m_context, m_pending, m_pendingCount, output, written, paddingMode);
    m_pendingCount = 0;
    WipeSecret(m_pending, sizeof m_pending);
    CheckLibrary();
    outputLength = static_cast<uint32_t>(written);
    return output + written;
}

uint16_t SSLCipher::InputBlockSize() const
{
    // The 1 for a missing cipher makes it count as a stream cipher and keeps the block size from
    // being 0.
    return m_cipher ? static_cast<uint16_t>(EVP_CIPHER_get_block_size(m_cipher)) : 1;
}

uint16_t SSLCipher::KeyLength() const
{
    return m_cipher ? static_cast<uint16_t>(EVP_CIPHER_get_key_length(m_cipher)) : 0;
}

uint16_t SSLCipher::IVLength() const
{
    return m_cipher ? static_cast<uint16_t>(EVP_CIPHER_get_iv_length(m_cipher)) : 0;
}

const uint8_t* SSLCipher::SetKey(const uint8_t* key)
{
    // The pointer moves past the key even on failure, so a caller can cut keys and IVs one after
    // another from a single run of bytes.
    if (!EnsureContext())
        return key + KeyLength();
    EVP_CipherInit_ex(m_context, nullptr, nullptr, key, nullptr, m_encrypt);
    EVP_CIPHER_CTX_set_padding(m_context, 0);
    m_pendingCount = 0;
    CheckLibrary();
    return key + KeyLength();
}

const uint8_t* SSLCipher::SetIV(const uint8_t* iv)
{
    if (!EnsureContext())
        return iv + IVLength();
    // A cipher without an IV skips the library call, and the returned pointer is then the one
    // passed in.
    if (IVLength() > 0) {
        EVP_CipherInit_ex(m_context, nullptr, nullptr, nullptr, iv, m_encrypt);
        EVP_CIPHER_CTX_set_padding(m_context, 0);
    }
    m_pendingCount = 0;
    CheckLibrary();
    return iv + IVLength();
}

SSLSymmetricCipher* SSLCipher::Clone() const
{
    // The copy has the same cipher but no context, key, IV or pending bytes, so it needs its own
    // SetKey and SetIV. The caller owns it; it is null when memory runs out.
    return new (std::nothrow) SSLCipher(m_cipher);
}

void SSLCipher::SetKeyFromPassword(int digestChoice, const SSLByteVector& password, const SSLByteVector& salt,
                                   int count)
{
    const char* name = digestChoice == 1 ? "MD5" : digestChoice == 2 ? "SHA1" : nullptr;
    // Choices other than 1 and 2 change nothing and raise no alert.
    if (!name || !m_cipher)
        return;
    // EVP_BytesToKey reads exactly 8 bytes of salt and is not told the length, so a shorter salt
    // would be read past its end. Bytes after the eighth have no effect.
    if (salt.Length() < 8) {
        RaiseAlert(511, 80);
        return;
    }
    EVP_MD* digest = EVP_MD_fetch(nullptr, name, nullptr);
    uint8_t key[EVP_MAX_KEY_LENGTH];
    uint8_t iv[EVP_MAX_IV_LENGTH];
    // One derivation yields both key and IV. If the digest cannot be fetched, the old key stays
    // and the closing CheckLibrary reports the queued error.
    if (digest &&
        EVP_BytesToKey(m_cipher, digest, salt.Bytes(), password.Bytes(), static_cast<int>(password.Length()), count,
                       key, iv) > 0) {
        SetKey(key);
        SetIV(iv);
    }
    WipeSecret(key, sizeof key);
    WipeSecret(iv, sizeof iv);
    EVP_MD_free(digest);
    CheckLibrary();
}
