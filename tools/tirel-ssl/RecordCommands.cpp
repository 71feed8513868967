// tools/tirel-ssl/RecordCommands.cpp
// tirel-ssl record: protects fragments into records, or opens records, with one directly keyed cipher spec.
#include "ssl/crypto/SSLSymmetricCipher.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLMac.h"
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"
#include "tools/tirel-ssl/ToolText.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace ssltool {

namespace {

// Runs RECORD arguments through one directly keyed cipher spec, either protecting fragments into
// records or opening records, and prints a line for each outcome. The options are collected first
// and then checked against the protocol version and the suite. The key manager for the version
// makes the MAC and the record objects, while the suite descriptor supplies the cipher and the
// digest. One spec serves all records of a run, and its sequence number is read before each of
// them, so their order on the command line counts. Bad usage throws through Fail, whereas an alert
// is printed, ends the loop and still leaves status 0.
struct RecordOptions {
    std::string version;
    // An optional tells an option that was not given from one given as "-", which is present but
    // holds no bytes. So `--mac -` passes the check for --mac with an empty secret.
    std::optional<Bytes> suite;
    std::optional<Bytes> kind;
    std::optional<Bytes> mac;
    std::optional<Bytes> key;
    std::optional<Bytes> iv;
    uint64_t sequence = 0;
    uint32_t type = 23;
    uint32_t step = 2048;
    std::vector<std::string> records;
};

// Options and records may be mixed in any order, and a repeated option replaces its earlier value.
// The loop starts at 1 because word 0 is the protect or unprotect that RecordCommand has already
// checked.
RecordOptions ParseRecordOptions(const std::vector<std::string>& args)
{
    RecordOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The length test lets a lone "-" through as a RECORD, where it stands for no bytes.
        if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
            options.records.push_back(word);
            continue;
        }
        if (i + 1 >= args.size())
            Fail("\"" + word + "\" wants a value");
        // The next word is the value whatever it looks like: in `--mac --key` the text "--key" is
        // parsed as hex and fails for its odd length of 5.
        const std::string& value = args[++i];
        if (word == "--version")
            options.version = value;
        else if (word == "--suite")
            options.suite = ParseHex(value, "suite");
        else if (word == "--kind")
            options.kind = ParseHex(value, "kind");
        else if (word == "--mac")
            options.mac = ParseHex(value, "mac");
        else if (word == "--key")
            options.key = ParseHex(value, "key");
        else if (word == "--iv")
            options.iv = ParseHex(value, "iv");
        else if (word == "--seq")
            options.sequence = ParseNumber(value, "sequence", UINT64_MAX);
        else if (word == "--type")
            options.type = static_cast<uint32_t>(ParseNumber(value, "type", 255));
        else if (word == "--step")
            options.step = static_cast<uint32_t>(ParseNumber(value, "step", 0xFFFFFFFFu));
        else
            Fail("unknown record option \"" + word + "\"");
    }
    // The step goes to loops that run until a record comes out or the work stops, so zero is
    // refused before they start.
    if (options.step == 0)
        Fail("step: must be at least 1");
    if (!options.mac)
        Fail("record wants --mac");
    if (options.records.empty())
        Fail("record wants at least one RECORD");
    return options;
}

// A missing --version arrives as an empty string and fails here too. Version 3.1 is the number TLS
// 1.0 carries on the wire.
std::unique_ptr<SSLKeyManager> ManagerForVersion(const std::string& version)
{
    if (version == "2.0")
        return std::make_unique<SSLv2KeyManager>();
    if (version == "3.0")
        return std::make_unique<SSLv3KeyManager>();
    if (version == "3.1")
        return std::make_unique<TLS1KeyManager>();
    Fail("record wants --version 2.0, 3.0 or 3.1");
}

// The descriptor of an SSL 3.0/TLS suite id (two bytes) or an SSL 2.0 kind (three bytes).
std::unique_ptr<SSLCipherDescriptor> FindDescriptor(const RecordOptions& options, bool v2)
{
    // Equal answers mean that both options were given or neither was, and both cases are refused.
    if (options.suite.has_value() == options.kind.has_value())
        Fail("record wants one of --suite and --kind");
    // Just one of the two is set by now, so testing the kind is enough. After this check the
    // optional that v2 selects holds a value and can be dereferenced.
    if (v2 != options.kind.has_value())
        Fail(v2 ? "SSL 2.0 records take --kind" : "SSL 3.0 and TLS records take --suite");
    const Bytes& id = v2 ? *options.kind : *options.suite;
    if (id.size() != (v2 ? 3u : 2u))
        Fail(v2 ? "kind: three bytes" : "suite: two bytes");
    // The suites are numbered from 0 and the first null marks their end, so no count is needed
    // here.
    for (int n = 0;; ++n) {
        std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(n));
        if (!d)
            break;
        // Descriptors of the other family are passed over, so a two-byte id is never compared with
        // an SSL 2.0 kind.
        if (d->IsSSLv2() != v2)
            continue;
        const bool same = v2 ? d->v2Kind.Byte(0) == id[0] && d->v2Kind.Byte(1) == id[1] && d->v2Kind.Byte(2) == id[2]
                             : d->cipherId.First() == id[0] && d->cipherId.Second() == id[1];
        if (same)
            return d;
    }
    Fail("unknown suite \"" + Hex(id.data(), id.size()) + "\"");
}

// Builds the spec in a needed order: the cipher comes first because the key and IV lengths are
// asked of the clone, and the MAC must exist before its digest and secret are set.
void KeySpec(SSLCipherSpec& spec, const SSLKeyManager& manager, const SSLCipherDescriptor& d,
             const RecordOptions& options, bool v2)
{
    spec.SetCipher(d.cipher->Clone());
    SSLSymmetricCipher* cipher = spec.Cipher();
    if (!cipher)
        Fail("the cipher cannot be made");
    // Under SSL 2.0 the MAC secret is the direction's key.
    const Bytes key = options.key ? *options.key : v2 ? *options.mac : Bytes();
    // The length must match exactly. A cipher with a 16-byte key wants 32 hex digits, and one
    // without a key wants --key left out or "-".
    if (key.size() != cipher->KeyLength())
        Fail("key: the suite wants " + std::to_string(cipher->KeyLength()) + " bytes");
    // With no key bytes there is nothing to set, and data() of an empty vector may be null.
    if (!key.empty())
        cipher->SetKey(key.data());
    const Bytes iv = options.iv ? *options.iv : Bytes();
    if (iv.size() != cipher->IVLength())
        Fail("iv: the suite wants " + std::to_string(cipher->IVLength()) + " bytes");
    if (!iv.empty())
        cipher->SetIV(iv.data());
    spec.SetMac(manager.CreateMac());
    if (!spec.Mac())
        Fail("the MAC cannot be made");
    spec.Mac()->SetMacDigest(d.digest);
    spec.Mac()->SetMacSecret(options.mac->data(), static_cast<uint32_t>(options.mac->size()));
    // Numbering starts at --seq, and Protect and Unprotect read it back from the spec for their
    // output.
    spec.SetSequenceNumber(options.sequence);
}

void PrintRecordAlert(uint64_t sequence, const SSLAlertValue& alert)
{
    std::printf("alert %llu %u %u\n", static_cast<unsigned long long>(sequence), alert.level, alert.description);
}

// False when an alert was printed and the run stops.
bool Protect(const SSLKeyManager& manager, SSLCipherSpec& spec, const RecordOptions& options, const Bytes& fragment)
{
    std::unique_ptr<SSLRecord> record(manager.CreateRecord(0));
    record->AssignBytes(fragment.data(), static_cast<uint32_t>(fragment.size()));
    record->SetContentType(options.type);
    // Read before the steps, which get the spec as a mutable reference, so the printed number is
    // the one this record began with.
    const uint64_t sequence = spec.SequenceNumber();
    record->BeginProtect();
    uint32_t steps = 0;
    std::unique_ptr<SSLRecord> output;
    // A null result means either that more steps are needed or that the work failed, and
    // Protecting() tells the two apart. The count includes the step that yields the record, so one
    // finished at once prints 1.
    while (!output) {
        output.reset(record->ProtectStep(spec, options.step));
        ++steps;
        if (!output && !record->Protecting()) {
            PrintRecordAlert(sequence, record->Alert());
            return false;
        }
    }
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes(output->EncodeToBuffer(size));
    // Encoding can fail after protection has succeeded, so this case prints a fixed alert pair of
    // its own.
    if (!bytes) {
        PrintRecordAlert(sequence, {511, 336});
        return false;
    }
    std::printf("record %llu %u %s\n", static_cast<unsigned long long>(sequence), steps,
                Hex(bytes.get(), size).c_str());
    return true;
}

// Opens one wire record and prints its content type and plain bytes. Returns false once an alert
// has been printed, as Protect does.
bool Unprotect(const SSLKeyManager& manager, SSLCipherSpec& spec, const RecordOptions& options, const Bytes& wire)
{
    std::unique_ptr<SSLRecord> record(manager.CreateRecord(1));
    const uint64_t sequence = spec.SequenceNumber();
    uint32_t remaining = static_cast<uint32_t>(wire.size());
    record->Decode(wire.data(), remaining);
    // A decoding error is a result and is printed as an alert. Input that is merely too short or
    // too long is bad usage and throws, so the error has to be tested first.
    if (record->Error()) {
        PrintRecordAlert(sequence, record->Alert());
        return false;
    }
    if (!record->Finished())
        Fail("RECORD is not one whole record");
    // Decode lowers the count as it consumes bytes, so anything left over lies beyond the one
    // record.
    if (remaining != 0)
        Fail("RECORD holds bytes past its record");
    record->BeginUnprotect();
    std::unique_ptr<SSLRecord> plain;
    while (!plain) {
        plain.reset(record->UnprotectStep(spec, options.step));
        if (!plain && !record->Unprotecting()) {
            PrintRecordAlert(sequence, record->Alert());
            return false;
        }
    }
    SSLAlertValue alert;
    // A record that comes out of the steps can still carry an error, so it is asked before its
    // content is printed.
    if (plain->Error(&alert)) {
        PrintRecordAlert(sequence, alert);
        return false;
    }
    std::printf("plain %llu %u %s\n", static_cast<unsigned long long>(sequence), plain->GetContentType(),
                Hex(*plain).c_str());
    return true;
}

}  // namespace

int RecordCommand(const std::vector<std::string>& args)
{
    if (args.empty() || (args[0] != "protect" && args[0] != "unprotect"))
        Fail("record wants protect or unprotect");
    const bool protect = args[0] == "protect";
    const RecordOptions options = ParseRecordOptions(args);
    std::unique_ptr<SSLKeyManager> manager = ManagerForVersion(options.version);
    const bool v2 = options.version == "2.0";
    std::unique_ptr<SSLCipherDescriptor> d = FindDescriptor(options, v2);
    SSLCipherSpec spec;
    KeySpec(spec, *manager, *d, options, v2);
    // All inputs are parsed before the first is processed, so bad hex in the third RECORD fails
    // the run before anything is printed for the first two.
    std::vector<Bytes> inputs;
    for (const std::string& text : options.records)
        inputs.push_back(ParseBytesArgument(text, "record"));
    for (const Bytes& input : inputs) {
        if (!(protect ? Protect(*manager, spec, options, input) : Unprotect(*manager, spec, options, input)))
            break;
    }
    return 0;
}

}  // namespace ssltool
