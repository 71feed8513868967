// tests/ssl/RecordKit.h
// Cipher specs keyed directly, records protected and opened through them, and the python reference records.
#pragma once

#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLMac.h"
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"
#include "tests/ssl/SslPeers.h"

#include <memory>
#include <sstream>

namespace ssltest {

inline bool HaveCryptodome()
{
    int status = -1;
    Run({TIREL_PYTHON3, "-c", "import Cryptodome"}, &status);
    return status == 0;
}

// One direction's protection as a connection would hold it after a key exchange.
struct KeyedSpec {
    std::unique_ptr<SSLKeyManager> manager;
    SSLCipherSpec spec;

    KeyedSpec(const std::string& version, const Bytes& id, const Bytes& mac, const Bytes& key, const Bytes& iv,
              uint64_t sequence = 0)
    {
        const bool v2 = version == "2.0";
        if (v2)
            manager = std::make_unique<SSLv2KeyManager>();
        else if (version == "3.0")
            manager = std::make_unique<SSLv3KeyManager>();
        else
            manager = std::make_unique<TLS1KeyManager>();
        std::unique_ptr<SSLCipherDescriptor> found;
        for (int n = 0;; ++n) {
            std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(n));
            if (!d)
                break;
            const bool same = v2
                ? d->IsSSLv2() && d->v2Kind.Byte(0) == id[0] && d->v2Kind.Byte(1) == id[1] && d->v2Kind.Byte(2) == id[2]
                : !d->IsSSLv2() && d->cipherId.First() == id[0] && d->cipherId.Second() == id[1];
            if (same) {
                found = std::move(d);
                break;
            }
        }
        EXPECT_TRUE(found) << "no suite " << Hex(id);
        if (!found)
            return;
        spec.SetCipher(found->cipher->Clone());
        if (!key.empty())
            spec.Cipher()->SetKey(key.data());
        if (!iv.empty())
            spec.Cipher()->SetIV(iv.data());
        spec.SetMac(manager->CreateMac());
        spec.Mac()->SetMacDigest(found->digest);
        spec.Mac()->SetMacSecret(mac.data(), static_cast<uint32_t>(mac.size()));
        spec.SetSequenceNumber(sequence);
    }

    // The encoded record, or "alert L D"; steps counts the ProtectStep calls.
    std::string Protect(const Bytes& fragment, uint32_t step = 2048, uint32_t type = 23, uint32_t* steps = nullptr)
    {
        std::unique_ptr<SSLRecord> record(manager->CreateRecord(0));
        record->AssignBytes(fragment.data(), static_cast<uint32_t>(fragment.size()));
        record->SetContentType(type);
        record->BeginProtect();
        uint32_t calls = 0;
        std::unique_ptr<SSLRecord> output;
        while (!output) {
            output.reset(record->ProtectStep(spec, step));
            ++calls;
            if (!output && !record->Protecting())
                return AlertText(record->Alert());
        }
        if (steps)
            *steps = calls;
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> bytes(output->EncodeToBuffer(size));
        return bytes ? Hex(bytes.get(), size) : "unencodable";
    }

    // "plain TYPE HEX", "alert L D" or "incomplete"; the record is decoded piece bytes at a time
    // and opened in steps of step bytes.
    std::string Open(const Bytes& wire, uint32_t piece = 0, uint32_t step = 2048)
    {
        std::unique_ptr<SSLRecord> record(manager->CreateRecord(1));
        const uint8_t* p = wire.data();
        uint32_t left = static_cast<uint32_t>(wire.size());
        while (left > 0 && !record->Finished() && !record->Error()) {
            uint32_t chunk = piece == 0 ? left : std::min(piece, left);
            const uint32_t before = chunk;
            p = record->Decode(p, chunk);
            left -= before - chunk;
            if (before == chunk)
                break;
        }
        if (record->Error())
            return AlertText(record->Alert());
        if (!record->Finished() || left != 0)
            return "incomplete";
        record->BeginUnprotect();
        std::unique_ptr<SSLRecord> plain;
        while (!plain) {
            plain.reset(record->UnprotectStep(spec, step));
            if (!plain && !record->Unprotecting())
                return AlertText(record->Alert());
        }
        if (plain->Error())
            return AlertText(plain->Alert());
        return "plain " + std::to_string(plain->GetContentType()) + " " + Hex(plain->Bytes(), plain->Length());
    }

    static std::string AlertText(const SSLAlertValue& alert)
    {
        return "alert " + std::to_string(alert.level) + " " + std::to_string(alert.description);
    }
};

// Lines of the python reference records.
inline std::vector<std::string> PythonRecords(std::vector<std::string> args)
{
    args.insert(args.begin(), {TIREL_PYTHON3, std::string(TIREL_TEST_DATA) + "/ssl_records.py"});
    std::istringstream in(Run(args));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace ssltest
