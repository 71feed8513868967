// ssl/crypto/PublicKeySteps.cpp
// RSA encryption with a padding tail, DigestInfo encoding and cancellable key generation.
#include "ssl/crypto/PublicKeySteps.h"

#include "ssl/crypto/SSLRandomSource.h"
#include "ssl/items/WireFormat.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/rsa.h>

#include <cstring>
#include <vector>

namespace {

// Builds the byte layouts used around RSA, a padded encryption block and a DigestInfo, and
// generates keys under a callback that can stop the work. The encryption pads the block itself and
// gives the library a raw RSA operation. Key generation hands its callback to LibraryProgress
// through the context's application data, and a stopping answer ends up in g_cancelFlag. That flag
// is one value for the whole process, so it tells only of the latest generation.
int g_cancelFlag = 0;

struct GenerationState {
    KeyGenerationCallback callback;
    void* argument;
};

int LibraryProgress(EVP_PKEY_CTX* context)
{
    auto* state = static_cast<GenerationState*>(EVP_PKEY_CTX_get_app_data(context));
    if (!state || !state->callback)
        return 1;
    const int stage = EVP_PKEY_CTX_get_keygen_info(context, 0);
    const int count = EVP_PKEY_CTX_get_keygen_info(context, 1);
    if (const int answer = state->callback(stage, count, state->argument)) {
        g_cancelFlag = answer;
        // Returning 0 makes the library give up, so EVP_PKEY_keygen fails and GenerateRSAKey
        // returns null.
        return 0;
    }
    return 1;
}

}  // namespace

int PublicEncryptWithTail(uint32_t length, const uint8_t* input, uint8_t* output, EVP_PKEY* key, const uint8_t* tail,
                          uint32_t tailLength)
{
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        return -1;
    const int size = EVP_PKEY_get_size(key);
    // The 11 bytes are the three fixed ones and at least 8 of padding. A smaller modulus must be
    // turned away here, because the unsigned k - 11 below would wrap to a huge limit.
    if (size < 11)
        return -1;
    const uint32_t k = static_cast<uint32_t>(size);
    if (length > k - 11) {
        ERR_raise(ERR_LIB_RSA, RSA_R_DATA_TOO_LARGE_FOR_KEY_SIZE);
        return -1;
    }
    std::vector<uint8_t> block(k);
    // With k = 128 and length = 48 the padding is 77 bytes, and 2 + 77 + 1 + 48 fills the block
    // exactly.
    const uint32_t padding = k - 3 - length;
    block[0] = 0x00;
    block[1] = 0x02;
    uint8_t* pad = block.data() + 2;
    if (!SSLRandomSource::GetNonZeroRandomBytes(pad, padding))
        return -1;
    // A short tail replaces the last padding bytes, next to the zero separator. A tail as long as
    // the padding or longer replaces all of it, and only its first bytes are used.
    if (tailLength >= 1 && tail) {
        if (tailLength < padding)
            std::memcpy(pad + padding - tailLength, tail, tailLength);
        else
            std::memcpy(pad, tail, padding);
    }
    // A zero byte in the padding would end it early: each one becomes a fresh non-zero byte.
    for (uint32_t i = 0; i < padding; ++i)
        if (pad[i] == 0 && !SSLRandomSource::GetNonZeroRandomBytes(pad + i, 1))
            return -1;
    block[2 + padding] = 0x00;
    if (length)
        std::memcpy(block.data() + 3 + padding, input, length);

    int result = -1;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    size_t written = k;
    // The block already carries its padding and is exactly as long as the modulus, as the unpadded
    // operation demands.
    if (context && EVP_PKEY_encrypt_init(context) == 1 && EVP_PKEY_CTX_set_rsa_padding(context, RSA_NO_PADDING) == 1 &&
        EVP_PKEY_encrypt(context, output, &written, block.data(), k) == 1 && written <= k) {
        // The result is a big-endian number, so a shorter one is moved to the right and filled
        // with leading zeros to keep k bytes. The two ranges can overlap, hence memmove.
        if (written < k) {
            std::memmove(output + (k - written), output, written);
            std::memset(output, 0, k - written);
        }
        result = static_cast<int>(k);
    }
    EVP_PKEY_CTX_free(context);
    // The block holds the input in the clear.
    WipeSecret(block.data(), block.size());
    return result;
}

uint32_t EncodeDigestInfo(int digestType, const uint8_t* digest, uint32_t digestLength, uint8_t* output,
                          uint32_t* length)
{
    const ASN1_OBJECT* object = OBJ_nid2obj(digestType);
    const int oidLength = object ? OBJ_length(object) : 0;
    if (!object || oidLength <= 0 || digestType == NID_undef) {
        ERR_raise(ERR_LIB_ASN1, ASN1_R_UNKNOWN_OBJECT_TYPE);
        if (length)
            *length = 0;
        return 0;
    }
    // SEQUENCE { SEQUENCE { OID, NULL }, OCTET STRING }: every length here fits the short form.
    const uint32_t algorithm = 2 + static_cast<uint32_t>(oidLength) + 2;
    // For an object identifier of 5 bytes and a digest of 20, algorithm is 9, inner is 33 and the
    // total is 35.
    const uint32_t inner = 2 + algorithm + 2 + digestLength;
    // The digest length is checked by itself too, since a huge one could wrap the sum to a small
    // number.
    if (algorithm > 127 || digestLength > 127 || inner > 127) {
        ERR_raise(ERR_LIB_ASN1, ASN1_R_TOO_LONG);
        if (length)
            *length = 0;
        return 0;
    }
    const uint32_t total = 2 + inner;
    if (output) {
        uint8_t* p = output;
        *p++ = 0x30;
        *p++ = static_cast<uint8_t>(inner);
        *p++ = 0x30;
        *p++ = static_cast<uint8_t>(algorithm);
        *p++ = 0x06;
        *p++ = static_cast<uint8_t>(oidLength);
        std::memcpy(p, OBJ_get0_data(object), static_cast<size_t>(oidLength));
        p += oidLength;
        *p++ = 0x05;
        *p++ = 0x00;
        *p++ = 0x04;
        *p++ = static_cast<uint8_t>(digestLength);
        if (digestLength)
            std::memcpy(p, digest, digestLength);
    }
    if (length)
        *length = total;
    return total;
}

EVP_PKEY* GenerateRSAKey(int bits, unsigned long publicExponent, KeyGenerationCallback callback, void* argument)
{
    g_cancelFlag = 0;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    // The context points to this local state, which is enough because the generation runs to its
    // end inside this call.
    GenerationState state {callback, argument};
    BIGNUM* exponent = BN_new();
    if (context && exponent && BN_set_word(exponent, publicExponent) == 1 && EVP_PKEY_keygen_init(context) == 1 &&
        EVP_PKEY_CTX_set_rsa_keygen_bits(context, bits) == 1 &&
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context, exponent) == 1) {
        EVP_PKEY_CTX_set_app_data(context, &state);
        EVP_PKEY_CTX_set_cb(context, LibraryProgress);
        if (EVP_PKEY_keygen(context, &key) != 1) {
            EVP_PKEY_free(key);
            key = nullptr;
        }
    }
    BN_free(exponent);
    EVP_PKEY_CTX_free(context);
    return key;
}

int KeyGenerationCancelFlag()
{
    return g_cancelFlag;
}
