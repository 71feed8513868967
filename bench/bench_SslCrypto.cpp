// bench/bench_SslCrypto.cpp
// RC4, 3DES and the record MACs over 16 KB records through the SSL adaptors beside bare EVP calls, and RSA.
#include "ssl/crypto/SSLCipher.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/keys/SSLv3Mac.h"
#include "ssl/keys/TLS1Mac.h"
#include "ssl/crypto/PublicKeySteps.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLByteVector.h"

#include <openssl/evp.h>
#include <openssl/core_names.h>
#include <openssl/rsa.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The largest plaintext a TLS record may carry, 0x4000 bytes.
constexpr size_t kRecord = 16384;

// A fixed pattern, the same on each run: bytes 0, 1 and 8 are 7, 38 and 255, and byte 9 wraps from
// 286 to 30.
std::vector<uint8_t> Record()
{
    std::vector<uint8_t> data(kRecord);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    return data;
}

// Long enough for the 24 bytes of triple DES. The MACs take the first 16 or 20 bytes of the same
// array as their secret.
const uint8_t kKey[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
const uint8_t kIv[8] = {8, 7, 6, 5, 4, 3, 2, 1};

// One record encrypted through the adaptor: begin, update, final with the TLS padding.
void AdaptorCipher(benchmark::State& state, int index)
{
    InitSSLGlobals();
    // The shared cipher is cloned so that the key and IV are set on a private copy. The globals
    // must be initialized first.
    std::unique_ptr<SSLSymmetricCipher> cipher(SSLGlobals::Cipher(index)->Clone());
    cipher->SetKey(kKey);
    if (cipher->IVLength())
        cipher->SetIV(kIv);
    const std::vector<uint8_t> data = Record();
    std::vector<uint8_t> out(kRecord + 16);
    for (auto _ : state) {
        cipher->BeginEncrypt();
        uint32_t n = 0, last = 0;
        // One byte less than a record leaves room for the padding: with blocks of 8 bytes, 16383
        // bytes and one byte of padding make 16384, the amount the bare call encrypts.
        uint8_t* end = cipher->EncryptUpdate(data.data(), kRecord - 1, out.data(), n);
        cipher->EncryptFinal(end, last, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
}

void BareCipher(benchmark::State& state, const char* name)
{
    InitSSLGlobals();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // A cipher without an IV, such as RC4, gets a null pointer here.
    EVP_EncryptInit_ex(context, cipher, nullptr, kKey, EVP_CIPHER_get_iv_length(cipher) ? kIv : nullptr);
    // The input is a whole number of blocks, 16384 / 8 = 2048 for triple DES. With padding off,
    // the update gives out all of them and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    std::vector<uint8_t> data = Record();
    std::vector<uint8_t> out(kRecord + 16);
    for (auto _ : state) {
        // The same work: the record with its last block padded by hand.
        int n = 0;
        // The context is not set up again between iterations, so the cipher state runs on from
        // record to record, as it does within one connection.
        EVP_EncryptUpdate(context, out.data(), &n, data.data(), static_cast<int>(kRecord));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
}

void BM_Rc4Adaptor(benchmark::State& state)
{
    AdaptorCipher(state, 1);
}
void BM_Rc4Bare(benchmark::State& state)
{
    BareCipher(state, "RC4");
}
void BM_TripleDesAdaptor(benchmark::State& state)
{
    AdaptorCipher(state, 4);
}
void BM_TripleDesBare(benchmark::State& state)
{
    BareCipher(state, "DES-EDE3-CBC");
}

template <typename Mac>
void AdaptorMac(benchmark::State& state, bool sha)
{
    InitSSLGlobals();
    Mac mac;
    // The casts give both arms of the conditional the same base pointer type.
    mac.SetMacDigest(sha ? static_cast<const SSLDigest*>(SSLGlobals::ShaMethod())
                         : static_cast<const SSLDigest*>(SSLGlobals::Md5Method()));
    // The secret is as long as the digest's output: 20 bytes for SHA-1, 16 for MD5.
    mac.SetMacSecret(kKey, sha ? 20 : 16);
    const std::vector<uint8_t> data = Record();
    SSLProtocolVersion version(3, 1);
    SSLByteVector out;
    uint64_t sequence = 0;
    for (auto _ : state) {
        // The sequence number rises with each record, so no two iterations compute the same MAC.
        mac.ComputeMac(sequence++, version, 23, kRecord, data.data(), nullptr, 0, out);
        benchmark::DoNotOptimize(out.Bytes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
}

// HMAC by the library: the TLS record MAC without the adaptors.
void BareHmac(benchmark::State& state, bool sha)
{
    InitSSLGlobals();
    const std::vector<uint8_t> data = Record();
    // The 13 bytes hashed ahead of the data in TLS: eight of sequence number, one of content type,
    // two of version (3, 1) and two of length, where 0x40, 0 is 16384. The sequence number stays
    // at zero, which does not change the amount of work.
    uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 23, 3, 1, 0x40, 0};
    uint8_t out[EVP_MAX_MD_SIZE];
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = EVP_MAC_CTX_new(hmac);
    // A length of 0 lets the library measure the string itself. The parameter is not const, hence
    // the cast.
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", const_cast<char*>(sha ? "SHA1" : "MD5"), 0),
                           OSSL_PARAM_construct_end()};
    for (auto _ : state) {
        size_t length = 0;
        // Key and digest are given again for each record, so the cost of keying the HMAC is part
        // of the time.
        EVP_MAC_init(context, kKey, sha ? 20 : 16, params);
        EVP_MAC_update(context, header, sizeof header);
        EVP_MAC_update(context, data.data(), data.size());
        EVP_MAC_final(context, out, &length, sizeof out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(hmac);
}

// The SSL 3.0 MAC's two hashes by bare digest calls.
void BareSsl3Mac(benchmark::State& state)
{
    const std::vector<uint8_t> data = Record();
    // The SSL 3.0 header has no version field, which makes it 11 bytes: eight of sequence number,
    // one of type and two of length. The pads are 48 bytes long for MD5.
    uint8_t pad1[48], pad2[48], header[11] = {0, 0, 0, 0, 0, 0, 0, 0, 23, 0x40, 0};
    std::fill(std::begin(pad1), std::end(pad1), 0x36);
    std::fill(std::begin(pad2), std::end(pad2), 0x5c);
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    uint8_t inner[16], out[16];
    for (auto _ : state) {
        EVP_DigestInit_ex(context, md, nullptr);
        EVP_DigestUpdate(context, kKey, 16);
        EVP_DigestUpdate(context, pad1, 48);
        EVP_DigestUpdate(context, header, sizeof header);
        EVP_DigestUpdate(context, data.data(), data.size());
        EVP_DigestFinal_ex(context, inner, nullptr);
        // The outer hash covers the secret, the second pad and the 16 bytes of the inner hash. The
        // same context serves both, since the init call starts it afresh.
        EVP_DigestInit_ex(context, md, nullptr);
        EVP_DigestUpdate(context, kKey, 16);
        EVP_DigestUpdate(context, pad2, 48);
        EVP_DigestUpdate(context, inner, 16);
        EVP_DigestFinal_ex(context, out, nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
    EVP_MD_CTX_free(context);
    EVP_MD_free(md);
}

void BM_Ssl3MacMd5Adaptor(benchmark::State& state)
{
    AdaptorMac<SSLv3Mac>(state, false);
}
void BM_Ssl3MacMd5Bare(benchmark::State& state)
{
    BareSsl3Mac(state);
}
void BM_TlsMacSha1Adaptor(benchmark::State& state)
{
    AdaptorMac<TLS1Mac>(state, true);
}
void BM_TlsMacSha1Bare(benchmark::State& state)
{
    BareHmac(state, true);
}
void BM_TlsMacMd5Adaptor(benchmark::State& state)
{
    AdaptorMac<TLS1Mac>(state, false);
}
void BM_TlsMacMd5Bare(benchmark::State& state)
{
    BareHmac(state, false);
}

// The key is generated on the first call and shared by both RSA benchmarks. Both call this before
// their loop, so generation is not timed.
EVP_PKEY* Key1024()
{
    static EVP_PKEY* key = GenerateRSAKey(1024, 65537, nullptr, nullptr);
    return key;
}

void BM_Rsa1024PrivateAdaptor(benchmark::State& state)
{
    // The adaptor gets a duplicate, and the shared key stays as it is for the bare benchmark.
    SSLPublicKey key(EVP_PKEY_dup(Key1024()));
    key.SetPrivate(true);
    uint8_t input[48] = {1, 2, 3};
    // A 1024-bit key gives 128 bytes of output. PKCS #1 padding takes at least 11 of them, so the
    // 48 bytes of input fit.
    uint8_t out[128];
    for (auto _ : state) {
        key.BeginEncrypt();
        uint32_t n = 0, last = 0;
        uint8_t* end = key.EncryptUpdate(input, sizeof input, out, n);
        key.EncryptFinal(end, last, 0);
        benchmark::DoNotOptimize(out);
    }
}

void BM_Rsa1024PrivateBare(benchmark::State& state)
{
    EVP_PKEY* key = Key1024();
    uint8_t input[48] = {1, 2, 3};
    uint8_t out[128];
    for (auto _ : state) {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
        // The length is read as the room in the buffer and then overwritten with the signature's
        // size, so it is set again each time.
        size_t length = sizeof out;
        EVP_PKEY_sign_init(context);
        // The padding can be set only after the sign operation is initialized. No digest is named,
        // so the 48 bytes are signed as they are, without a hash identifier.
        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
        EVP_PKEY_sign(context, out, &length, input, sizeof input);
        EVP_PKEY_CTX_free(context);
        benchmark::DoNotOptimize(out);
    }
}

}  // namespace

// Each adaptor is registered just before its bare counterpart, so the two times stand next to each
// other in the results.
BENCHMARK(BM_Rc4Adaptor);
BENCHMARK(BM_Rc4Bare);
BENCHMARK(BM_TripleDesAdaptor);
BENCHMARK(BM_TripleDesBare);
BENCHMARK(BM_Ssl3MacMd5Adaptor);
BENCHMARK(BM_Ssl3MacMd5Bare);
BENCHMARK(BM_TlsMacSha1Adaptor);
BENCHMARK(BM_TlsMacSha1Bare);
BENCHMARK(BM_TlsMacMd5Adaptor);
BENCHMARK(BM_TlsMacMd5Bare);
BENCHMARK(BM_Rsa1024PrivateAdaptor);
BENCHMARK(BM_Rsa1024PrivateBare);
BENCHMARK_MAIN();
