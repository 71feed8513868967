// ssl/crypto/SSLPublicKey.cpp
// RSA operations block by block through the library's key objects.
#include "ssl/crypto/SSLPublicKey.h"

#include "ssl/crypto/LibraryErrors.h"
#include "ssl/crypto/PublicKeySteps.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>
#include <new>
#include <vector>

// Puts RSA behind a streaming cipher interface. Begin fixes the direction and block size, Update
// cuts the input into blocks, and Process runs one library operation on each, chosen by
// m_encrypting and m_private. Final handles a short last block and empties the buffer, so a new
// Begin must come before further input. The key arrives whole, from the caller or from DER, or is
// assembled once SetComponent has both numbers. The object owns the key and frees it.
SSLPublicKey::SSLPublicKey(EVP_PKEY* key) : m_key(key)
{
    m_buffer.SetSecret(true);
    if (!key)
        SetAlert(511, 80);
    else
        m_kind = KindOf(key);
}

SSLPublicKey* SSLPublicKey::NewOfKind(int kind)
{
    SSLPublicKey* key = new (std::nothrow) SSLPublicKey();
    if (!key)
        return nullptr;
    key->m_buffer.SetSecret(true);
    key->m_kind = kind;
    // Only kind 6 can be completed through SetComponent, so an object of another kind starts out
    // with an alert.
    if (kind != 6)
        key->SetAlert(511, 80);
    return key;
}

SSLPublicKey::SSLPublicKey(const SSLPublicKey& other)
    : SSLCipherBase(other),
      m_private(other.m_private),
      m_kind(other.m_kind)
{
    // The block size, fill and buffered bytes are not taken over, so the copy has no operation
    // under way and needs its own Begin.
    m_buffer.SetSecret(true);
    m_tail.Assign(other.m_tail);
    if (other.m_key) {
        // A duplicate instead of a shared reference: each object frees its own key.
        m_key = EVP_PKEY_dup(other.m_key);
        if (!m_key)
            RaiseAlert(511, 80);
    }
    if (other.m_modulus)
        m_modulus = BN_dup(other.m_modulus);
    if (other.m_exponent)
        m_exponent = BN_dup(other.m_exponent);
    CheckLibrary();
}

SSLPublicKey::~SSLPublicKey()
{
    EVP_PKEY_free(m_key);
    BN_free(m_modulus);
    BN_free(m_exponent);
}

int SSLPublicKey::KindOf(const EVP_PKEY* key)
{
    switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
        return 6;
    case EVP_PKEY_DH:
    case EVP_PKEY_DHX:
        return 7;
    case EVP_PKEY_DSA:
        return 8;
    default:
        return 0;
    }
}

void SSLPublicKey::CheckLibrary()
{
    switch (DrainLibraryErrors()) {
    case LibraryErrorKind::None:
        break;
    case LibraryErrorKind::BadDecrypt:
        RaiseAlert(2, 51);
        break;
    case LibraryErrorKind::Other:
        RaiseAlert(511, 80);
        break;
    }
}

uint16_t SSLPublicKey::InputBlockSize() const
{
    switch (m_kind) {
    case 6: {
        const int size = m_key ? EVP_PKEY_get_size(m_key) : 0;
        // PKCS #1 v1.5 padding takes at least 11 bytes of each block. A 2048-bit key has 256-byte
        // blocks and so accepts up to 245 bytes of input.
        return static_cast<uint16_t>(size > 11 ? size - 11 : 0);
    }
    case 8:
        return 20;
    default:
        return 0;
    }
}

uint16_t SSLPublicKey::OutputBlockSize() const
{
    if (m_kind != 6 || !m_key)
        return 0;
    return static_cast<uint16_t>(EVP_PKEY_get_size(m_key));
}

void SSLPublicKey::SetPaddingTail(const SSLByteVector& tail)
{
    m_tail.Assign(tail);
}

void SSLPublicKey::BeginEncrypt()
{
    m_encrypting = true;
    // For an RSA object without a key this is 0, and Update then returns at once without reading
    // its input.
    m_blockSize = InputBlockSize();
    m_buffer.Resize(m_blockSize);
    m_fill = 0;
}

void SSLPublicKey::BeginDecrypt()
{
    m_encrypting = false;
    // Decryption collects blocks as long as the modulus, 256 bytes for a 2048-bit key, where
    // encryption collects 245.
    m_blockSize = OutputBlockSize();
    m_buffer.Resize(m_blockSize);
    m_fill = 0;
}

// Handles one block and moves output and outputLength forward only on success, so the results of
// successive blocks lie directly behind each other. The references are the caller's own position
// and total.
void SSLPublicKey::Process(const uint8_t* block, uint32_t length, uint8_t*& output, uint32_t& outputLength)
{
    if (m_kind != 6 || !m_key)
        return;
    const size_t k = static_cast<size_t>(EVP_PKEY_get_size(m_key));
    // Goes in as the room at output and comes back as the bytes written. The caller must therefore
    // have a whole modulus of room for each block, even where the recovered data is shorter.
    size_t written = k;
    bool done = false;
    if (m_encrypting && !m_private) {
        const int result = PublicEncryptWithTail(length, block, output, m_key, m_tail.Bytes(), m_tail.Length());
        done = result > 0;
        written = done ? static_cast<size_t>(result) : 0;
    } else {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(m_key, nullptr);
        if (context) {
            if (m_encrypting) {
                // Signing without a digest: the input is wrapped in block type 1 as it is.
                done = EVP_PKEY_sign_init(context) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_sign(context, output, &written, block, length) == 1;
            } else if (m_private) {
                done = EVP_PKEY_decrypt_init(context) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_decrypt(context, output, &written, block, length) == 1;
            } else {
                done = EVP_PKEY_verify_recover_init(context) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_verify_recover(context, output, &written, block, length) == 1;
            }
            EVP_PKEY_CTX_free(context);
        }
    }
    if (done) {
        output += written;
        outputLength += static_cast<uint32_t>(written);
    }
    CheckLibrary();
    // A failure that left no library error behind still gets an alert, and an alert already set is
    // kept.
    if (!done && !Error())
        RaiseAlert(511, 80);
}

uint8_t* SSLPublicKey::Update(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t& outputLength)
{
    outputLength = 0;
    if (m_kind != 6 || m_blockSize == 0)
        return output;
    while (inputLength > 0) {
        // Whole blocks are taken straight from the input while nothing is pending. With 245-byte
        // blocks, 300 bytes process 245 and buffer 55; a following 200 bytes first fill that block
        // with 190 and leave 10 buffered.
        if (m_fill == 0 && inputLength >= m_blockSize) {
            Process(input, m_blockSize, output, outputLength);
            input += m_blockSize;
            inputLength -= m_blockSize;
            continue;
        }
        const uint32_t take = std::min(inputLength, m_blockSize - m_fill);
        std::memcpy(m_buffer.Bytes() + m_fill, input, take);
        m_fill += take;
        input += take;
        inputLength -= take;
        if (m_fill == m_blockSize) {
            Process(m_buffer.Bytes(), m_blockSize, output, outputLength);
            m_fill = 0;
        }
    }
    return output;
}

uint8_t* SSLPublicKey::Final(uint8_t* output, uint32_t& outputLength)
{
    outputLength = 0;
    // Update has already processed each full block, so only a partial one can be left. Without any
    // input no operation runs and the output is empty.
    if (m_fill > 0)
        Process(m_buffer.Bytes(), m_fill, output, outputLength);
    m_fill = 0;
    m_buffer.Resize(0);
    return output;
}

uint8_t* SSLPublicKey::EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                                     uint32_t& outputLength)
{
    return Update(input, inputLength, output, outputLength);
}

uint8_t* SSLPublicKey::EncryptFinal(uint8_t* output, uint32_t& outputLength, int)
{
    return Final(output, outputLength);
}

uint8_t* SSLPublicKey::DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                                     uint32_t& outputLength)
{
    return Update(input, inputLength, output, outputLength);
}

uint8_t* SSLPublicKey::DecryptFinal(uint8_t* output, uint32_t& outputLength, int)
{
    return Final(output, outputLength);
}

bool SSLPublicKey::Verify(const uint8_t* expected, uint32_t expectedLength, const uint8_t* signature,
                          uint32_t signatureLength)
{
    if (m_kind != 6 || !m_key)
        return false;
    // The object stays in public mode after the check, so a later private operation needs
    // SetPrivate(true) again.
    SetPrivate(false);
    // The extra room serves a short last block, for which the library is still offered a whole
    // modulus of output. With a 2048-bit key, a 1-byte signature gets 1 + 490 + 1 = 492 bytes,
    // enough for the 256 offered.
    std::vector<uint8_t> recovered(static_cast<size_t>(signatureLength) + 2u * InputBlockSize() + 1);
    BeginDecrypt();
    uint32_t produced = 0;
    uint8_t* end = DecryptUpdate(signature, signatureLength, recovered.data(), produced);
    uint32_t last = 0;
    DecryptFinal(end, last, 0);
    const uint32_t total = produced + last;
    // Comparing the lengths first keeps memcmp inside both buffers. The expected bytes must be the
    // entire signed content, including a DigestInfo wrapper if one was signed.
    return total == expectedLength && (total == 0 || std::memcmp(recovered.data(), expected, total) == 0);
}

int SSLPublicKey::KeyBits() const
{
    if ((m_kind == 6 || m_kind == 8) && m_key)
        return EVP_PKEY_get_size(m_key) * 8;
    return 0;
}

void SSLPublicKey::SetComponent(int index, const SSLByteVector& bytes)
{
    if (m_kind != 6 || (index != 0 && index != 1)) {
        RaiseAlert(511, 80);
        return;
    }
    BIGNUM* value = BN_bin2bn(bytes.Bytes(), static_cast<int>(bytes.Length()), nullptr);
    if (!value) {
        CheckLibrary();
        RaiseAlert(511, 80);
        return;
    }
    // A reference, so the member itself is replaced. The parts may come in either order, and
    // setting one again later rebuilds the key with the new value.
    BIGNUM*& slot = index == 0 ? m_modulus : m_exponent;
    BN_free(slot);
    slot = value;
    if (!m_modulus || !m_exponent)
        return;
    // Both parts known: the key becomes the public key of that modulus and exponent.
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    // The chain stops at the first step that fails, leaving the later pointers null, which the
    // frees below accept.
    const bool built = builder && context && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, m_modulus) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, m_exponent) == 1 &&
        (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr && EVP_PKEY_fromdata_init(context) == 1 &&
        EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) == 1;
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(builder);
    EVP_PKEY_CTX_free(context);
    if (built) {
        // The former key is released only once its successor exists, so a failed build leaves it
        // in use.
        EVP_PKEY_free(m_key);
        m_key = key;
    } else {
        EVP_PKEY_free(key);
    }
    CheckLibrary();
    if (!built)
        RaiseAlert(511, 80);
}

SSLPublicKey* SSLPublicKey::CreateOfKind() const
{
    return NewOfKind(m_kind);
}

SSLPublicKey* SSLPublicKey::Copy() const
{
    return new (std::nothrow) SSLPublicKey(*this);
}

void SSLPublicKey::LoadPrivateKeyDER(const SSLByteVector& bytes)
{
    // Kind 0 returns without an alert and with the key unchanged.
    if (m_kind == 0)
        return;
    // The parser moves the pointer it is given, so it gets a local one.
    const unsigned char* p = bytes.Bytes();
    EVP_PKEY* key = p ? d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(bytes.Length())) : nullptr;
    CheckLibrary();
    if (!key) {
        RaiseAlert(511, 80);
        return;
    }
    EVP_PKEY_free(m_key);
    m_key = key;
    // The kind follows the loaded key: an object of kind 8 becomes 6 when RSA is read. m_private
    // is not touched, so the caller still chooses the mode with SetPrivate.
    m_kind = KindOf(key);
}
