// bench/bench_SslRecords.cpp
// Protecting and opening 16 KB TLS records in 2048-byte steps and in one step, beside bare EVP cipher and HMAC calls.
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLMac.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRecord = 16384;
// The number of records Open() prepares, and so the number it opens before it needs a fresh
// reader.
constexpr int kPrepared = 32;
const uint8_t kKey[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
const uint8_t kIv[8] = {8, 7, 6, 5, 4, 3, 2, 1};
// A SHA-1 MAC secret is 20 bytes long.
const uint8_t kSecret[20] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

std::vector<uint8_t> Data()
{
    std::vector<uint8_t> data(kRecord);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    return data;
}

// A TLS 1.0 spec of the suite (0x00, id), keyed with the fixed bytes.
std::unique_ptr<SSLCipherSpec> Spec(const TLS1KeyManager& manager, uint8_t id)
{
    InitSSLGlobals();
    for (int n = 0;; ++n) {
        // The descriptors are tried by index until one matches or the function returns null, which
        // ends the list. Descriptors that do not match are freed at the end of their turn.
        std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(n));
        if (!d)
            return nullptr;
        // Only the second byte of the suite's number is compared, so the SSLv2 ciphers must be
        // ruled out first.
        if (d->IsSSLv2() || d->cipherId.Second() != id)
            continue;
        auto spec = std::make_unique<SSLCipherSpec>();
        spec->SetCipher(d->cipher->Clone());
        // The suite without encryption has no key or IV to set, and a stream cipher has no IV.
        if (spec->Cipher()->KeyLength())
            spec->Cipher()->SetKey(kKey);
        if (spec->Cipher()->IVLength())
            spec->Cipher()->SetIV(kIv);
        spec->SetMac(manager.CreateMac());
        spec->Mac()->SetMacDigest(d->digest);
        // The fixed 20 bytes fit because each suite registered below uses SHA-1.
        spec->Mac()->SetMacSecret(kSecret, 20);
        return spec;
    }
}

// Protects one full record and hands the finished one to the caller, who owns it. The result is
// null if protecting stops without giving a record.
SSLRecord* ProtectOne(const TLS1KeyManager& manager, SSLCipherSpec& spec, const std::vector<uint8_t>& data,
                      uint32_t step)
{
    std::unique_ptr<SSLRecord> record(manager.CreateRecord(0));
    record->AssignBytes(data.data(), kRecord);
    record->BeginProtect();
    SSLRecord* output = nullptr;
    while (!output && record->Protecting())
        output = record->ProtectStep(spec, step);
    return output;
}

void Protect(benchmark::State& state, uint8_t id, uint32_t step)
{
    TLS1KeyManager manager;
    std::unique_ptr<SSLCipherSpec> spec = Spec(manager, id);
    const std::vector<uint8_t> data = Data();
    for (auto _ : state) {
        // One spec serves all iterations, so its state carries over from record to record. Making
        // the plain record and copying the data into it are part of the time.
        std::unique_ptr<SSLRecord> output(ProtectOne(manager, *spec, data, step));
        benchmark::DoNotOptimize(output.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
}

void Open(benchmark::State& state, uint8_t id, uint32_t step)
{
    TLS1KeyManager manager;
    std::unique_ptr<SSLCipherSpec> writer = Spec(manager, id);
    const std::vector<uint8_t> data = Data();
    // The records come from one writer in sequence, and both the cipher state and the MAC's
    // sequence number depend on that order, so they can be opened only in the order they were
    // made.
    std::vector<std::unique_ptr<SSLRecord>> records;
    for (int i = 0; i < kPrepared; ++i)
        records.emplace_back(ProtectOne(manager, *writer, data, kRecord));
    std::unique_ptr<SSLCipherSpec> reader;
    // Starting at the end makes the first iteration create the reader.
    int next = kPrepared;
    for (auto _ : state) {
        if (next == kPrepared) {
            // The reader starts again with the writer's first record.
            state.PauseTiming();
            // A fresh spec has the same key, IV and secret as the writer had at its first record.
            // The same 32 records are then opened again, which relies on opening to leave their
            // bytes as they were.
            reader = Spec(manager, id);
            next = 0;
            state.ResumeTiming();
        }
        SSLRecord& record = *records[next++];
        record.BeginUnprotect();
        std::unique_ptr<SSLRecord> plain;
        // A step gives null until the record is complete, so with small steps the loop runs
        // several times for one record.
        while (!plain && record.Unprotecting())
            plain.reset(record.UnprotectStep(*reader, step));
        if (!plain || plain->Error())
            state.SkipWithError("a record did not open");
        benchmark::DoNotOptimize(plain.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
}

// The same work as bare library calls: one cipher update over data, MAC and padding, and an
// HMAC over the record's MAC header and data.
void Bare(benchmark::State& state, const char* cipherName, bool decrypt)
{
    InitSSLGlobals();
    // A null name stands for the suite without encryption: the data is then only copied, and
    // freeing the null cipher at the end does nothing.
    EVP_CIPHER* cipher = cipherName ? EVP_CIPHER_fetch(nullptr, cipherName, nullptr) : nullptr;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (cipher) {
        EVP_CipherInit_ex(context, cipher, nullptr, kKey, kIv, decrypt ? 0 : 1);
        EVP_CIPHER_CTX_set_padding(context, 0);
    }
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* mac = EVP_MAC_CTX_new(hmac);
    char digest[] = "SHA1";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
    const std::vector<uint8_t> data = Data();
    const int block = cipher ? EVP_CIPHER_get_block_size(cipher) : 1;
    // Data and a 20-byte MAC make 16404 bytes. With blocks of 8 this is cut to 16400 and one block
    // is added, giving 16408, so there is at least one byte of padding. A stream cipher or none
    // keeps 16404.
    const uint32_t total = block > 1 ? (kRecord + 20) / block * block + block : kRecord + 20;
    // For triple DES the last four bytes are padding, and TLS gives each of them the value 3:
    // three bytes of padding and the length byte. The place of the MAC holds the same filler,
    // since only the amount of work matters.
    std::vector<uint8_t> plain(total, 3), out(total + 16);
    std::copy(data.begin(), data.end(), plain.begin());
    // Sequence number 1, type, version and length; kRecord splits into 64 and 0.
    uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 1, 23, 3, 1, kRecord >> 8, kRecord & 255};
    for (auto _ : state) {
        int written = 0;
        if (cipher)
            EVP_CipherUpdate(context, out.data(), &written, decrypt ? out.data() : plain.data(),
                             static_cast<int>(total));
        else
            std::copy(plain.begin(), plain.end(), out.begin());
        EVP_MAC_init(mac, kSecret, sizeof kSecret, params);
        EVP_MAC_update(mac, header, sizeof header);
        // The MAC covers the data only, not the bytes of MAC and padding that went through the
        // cipher.
        EVP_MAC_update(mac, decrypt ? out.data() : plain.data(), kRecord);
        uint8_t result[20];
        size_t length = 0;
        EVP_MAC_final(mac, result, &length, sizeof result);
        benchmark::DoNotOptimize(result);
    }
    // Only the data is counted, as in Protect() and Open(), so the rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecord);
    EVP_MAC_CTX_free(mac);
    EVP_MAC_free(hmac);
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
}

}  // namespace

// The number is the second byte of the cipher suite and must agree with the cipher named in the
// Bare lines of the same group: 0x02 with none, 0x05 with RC4 and 0x0A with triple DES.
BENCHMARK_CAPTURE(Protect, null_sha_steps, 0x02, 2048);
BENCHMARK_CAPTURE(Protect, null_sha_whole, 0x02, kRecord);
BENCHMARK_CAPTURE(Open, null_sha_steps, 0x02, 2048);
BENCHMARK_CAPTURE(Open, null_sha_whole, 0x02, kRecord);
BENCHMARK_CAPTURE(Bare, null_sha_protect, nullptr, false);
BENCHMARK_CAPTURE(Bare, null_sha_open, nullptr, true);
BENCHMARK_CAPTURE(Protect, rc4_sha_steps, 0x05, 2048);
BENCHMARK_CAPTURE(Protect, rc4_sha_whole, 0x05, kRecord);
BENCHMARK_CAPTURE(Open, rc4_sha_steps, 0x05, 2048);
BENCHMARK_CAPTURE(Open, rc4_sha_whole, 0x05, kRecord);
BENCHMARK_CAPTURE(Bare, rc4_sha_protect, "RC4", false);
BENCHMARK_CAPTURE(Bare, rc4_sha_open, "RC4", true);
BENCHMARK_CAPTURE(Protect, des3_sha_steps, 0x0A, 2048);
BENCHMARK_CAPTURE(Protect, des3_sha_whole, 0x0A, kRecord);
BENCHMARK_CAPTURE(Open, des3_sha_steps, 0x0A, 2048);
BENCHMARK_CAPTURE(Open, des3_sha_whole, 0x0A, kRecord);
BENCHMARK_CAPTURE(Bare, des3_sha_protect, "DES-EDE3-CBC", false);
BENCHMARK_CAPTURE(Bare, des3_sha_open, "DES-EDE3-CBC", true);

BENCHMARK_MAIN();
