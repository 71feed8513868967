// tools/tirel-ssl/main.cpp
// Drives the SSL library from the command line: digests, ciphers, RSA, suites, keys, MACs, alerts, decoders.
#include "doc/text/DumpText.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/crypto/PublicKeySteps.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/crypto/SSLCipher.h"
#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLNullCipher.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/items/SSLAlert.h"
#include "ssl/keys/SSLCipherSpec.h"
#include "ssl/keys/SSLMac.h"
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/seams/PasswordPrompt.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/store/SecurityPassword.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/DecoderDump.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tools/ToolPreferences.h"
#include "tools/tirel-ssl/ToolText.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ssltool;

// Runs one command of the SSL library per process and prints the outcome as plain lines. main
// takes the options that stand before the command, installs the preferences and password answers
// where the library finds them, and passes the remaining words to Run, which picks the command. A
// command parses its words with the ToolText helpers, drives library objects and prints. Usage
// failures travel as UsageError to main and become status 2, while alerts printed by the commands
// below leave status 0. Run sets up the shared globals before the commands that draw digests,
// ciphers and suites from them, and main takes everything down at the end.
const char kUsage[] =
    "usage: tirel-ssl [--home DIR] [--global FILE] [--fixed FILE] [--set 'Section|Key=Value']... [--password TEXT]...\n"
    "                 COMMAND ARG...\n"
    "  digest md5|sha1|none [--info] FILE [CUT...]\n"
    "  cipher rc4|rc2-cbc|des-cbc|des-ede3-cbc|null encrypt|decrypt KEY IV MODE FILE\n"
    "  rsa sign|encrypt|decrypt|recover KEYFILE FILE [TAIL]\n"
    "  rsa verify KEYFILE DATA SIGNATURE\n"
    "  rsa keygen BITS [--cancel-at N] [--out PEM]\n"
    "  suites\n"
    "  keys ssl2|ssl3|tls1 SUITE [--premaster HEX|--master HEX] [--client-random HEX --server-random HEX]\n"
    "       [--challenge HEX --connection-id HEX --key-arg HEX] [--handshake FILE] [--probe HEX]\n"
    "  mac ssl2|ssl3|tls1 md5|sha1 SECRET SEQUENCE TYPE FILE [PADDING]\n"
    "  alert set LEVEL DESC | decode HEX | check ssl2|ssl3|tls1 LEVEL DESC | encode LEVEL DESC\n"
    "  chain FILE... [--issuer FILE]\n"
    "  describe FILE... | describe --key N\n"
    "  model MODE [--chain FILE...] [--server NAME] [--version M.N] [--cipher TEXT] [--install-on-delete]\n"
    "        [--select N] [--flags WARN ALLOW] [--do ok|cancel|delete]... [--commit]\n"
    "  keygen CHOICE [--challenge TEXT]\n"
    "  install FILE [--mode ca|user|pem] [--answer yes|no]... [--warn] [--deny]\n"
    "  store show | ciphers v3|v2 POSITION... | mode M | import-key PEM | key N...\n"
    "  password set|change|check\n"
    "  random N\n"
    "  record protect|unprotect --version 2.0|3.0|3.1 (--suite ID | --kind KIND) --mac HEX [--key HEX] [--iv HEX]\n"
    "         [--seq N] [--type N] [--step N] RECORD...   (RECORD: hex, '-' or @FILE)\n"
    "  message [--piece N] RECORD...\n"
    "  pattern PATTERN SUBJECT...\n"
    "  connect [--suites ID,...] [--authority PEM[:warn][:deny]]... [--answer accept|refuse] [--resolve "
    "NAME=127.x.x.x]\n"
    "          [--request PATH | --send FILE] [--save DIR] [--parallel] [--timeout S] HOST:PORT...\n"
    "  decode vector8|vector16|vector24|vector32|ids|kinds|chain|vectors16|vectors24 HEX [PIECE]\n"
    "Hex is lower-case in output, '-' for none; FILE is raw bytes.\n";

// Bridges the tool's byte vectors to the library's, whose lengths are 32 bits wide.
void Assign(SSLByteVector& vector, const Bytes& bytes)
{
    vector.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void PrintAlert(const SSLAlertValue& alert)
{
    std::printf("alert %u %u\n", alert.level, alert.description);
}

// Null is the valid answer for "none" and not a failure. Digest passes it on to the holder, while
// Mac refuses it.
const SSLDigest* DigestByName(const std::string& name)
{
    if (name == "md5")
        return SSLGlobals::Md5Method();
    if (name == "sha1")
        return SSLGlobals::ShaMethod();
    if (name == "none")
        return nullptr;
    Fail("unknown digest \"" + name + "\"");
}

std::unique_ptr<SSLKeyManager> ManagerByName(const std::string& name)
{
    if (name == "ssl2")
        return std::make_unique<SSLv2KeyManager>();
    if (name == "ssl3")
        return std::make_unique<SSLv3KeyManager>();
    if (name == "tls1")
        return std::make_unique<TLS1KeyManager>();
    Fail("unknown protocol version \"" + name + "\"");
}

// Prints a running digest at each cut and at the end of the file. With 10 bytes and cuts 3 and 7
// it feeds 3, 4 and 3 bytes and prints the digests of the first 3, 7 and 10 bytes.
int Digest(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        Fail("digest wants an algorithm and a file");
    const std::string algorithm = args[0];
    const SSLDigest* method = DigestByName(algorithm);
    size_t next = 1;
    bool info = false;
    // --info is recognised only directly after the algorithm. The size check above guarantees that
    // this element exists.
    if (args[next] == "--info") {
        info = true;
        ++next;
    }
    // Needed for `digest md5 --info`, which has the two words asked for above but no file.
    if (next >= args.size())
        Fail("digest wants a file");
    const Bytes data = ReadFile(args[next++]);
    std::vector<size_t> cuts;
    for (; next < args.size(); ++next) {
        // The file size is the upper limit, so no update can read past the data.
        const size_t cut = ParseNumber(args[next], "cut", data.size());
        // Equal cuts are allowed and print the same digest again.
        if (!cuts.empty() && cut < cuts.back())
            Fail("cuts must not go down");
        cuts.push_back(cut);
    }
    // The end of the file is always the last cut, so a given cut equal to the size prints that
    // digest twice.
    cuts.push_back(data.size());
    SSLDigestHolder holder(method);
    SSLDigest& digest = *holder.Current();
    // Init is called once for the whole run. The loop goes on updating after each result, so it
    // relies on the final calls leaving the running state usable.
    digest.Init();
    size_t fed = 0;
    for (size_t cut : cuts) {
        // A cut at 0 or a repeated cut adds no bytes, so the update is skipped and just the result
        // is printed.
        if (cut > fed)
            digest.Update(data.data() + fed, static_cast<uint32_t>(cut - fed));
        fed = cut;
        SSLByteVector result;
        if (info)
            digest.FinalDigestInfo(result);
        else
            digest.FinalToVector(result);
        std::printf("digest %s %zu %s\n", algorithm.c_str(), fed, Hex(result).c_str());
    }
    return 0;
}

// The position of a name in the array is the index given to SSLGlobals::Cipher, so "rc4" asks for
// cipher 1. The order must match that of the globals.
const SSLSymmetricCipher* CipherByName(const std::string& name)
{
    const char* names[] = {"null", "rc4", "rc2-cbc", "des-cbc", "des-ede3-cbc"};
    for (int i = 0; i < 5; ++i) {
        if (name == names[i]) {
            const SSLSymmetricCipher* cipher = SSLGlobals::Cipher(i);
            // A known name may still have no cipher behind it, which gets a message different from
            // that for an unknown name.
            if (!cipher)
                Fail("the crypto library has no " + name);
            return cipher;
        }
    }
    Fail("unknown cipher \"" + name + "\"");
}

int Cipher(const std::vector<std::string>& args)
{
    if (args.size() != 6)
        Fail("cipher wants NAME encrypt|decrypt KEY IV MODE FILE");
    const SSLSymmetricCipher* prototype = CipherByName(args[0]);
    const bool encrypt = args[1] == "encrypt";
    if (!encrypt && args[1] != "decrypt")
        Fail("cipher wants encrypt or decrypt, not \"" + args[1] + "\"");
    const Bytes key = ParseHex(args[2], "key");
    const Bytes iv = ParseHex(args[3], "iv");
    const int mode = static_cast<int>(ParseNumber(args[4], "mode", 2));
    const Bytes data = ReadFile(args[5]);
    // The prototype is shared and const, so the key, the IV and the running state go into a clone
    // of its own.
    std::unique_ptr<SSLSymmetricCipher> cipher(prototype->Clone());
    // SetKey receives a pointer without a length, so the size has to be right before the call. The
    // same holds for the IV.
    if (key.size() != cipher->KeyLength())
        Fail("the key must be " + std::to_string(cipher->KeyLength()) + " bytes");
    if (iv.size() != cipher->IVLength())
        Fail("the IV must be " + std::to_string(cipher->IVLength()) + " bytes");
    if (!key.empty())
        cipher->SetKey(key.data());
    if (!iv.empty())
        cipher->SetIV(iv.data());
    SSLByteVector input;
    Assign(input, data);
    SSLByteVector output;
    if (encrypt)
        cipher->EncryptVector(input, output, mode);
    else
        cipher->DecryptVector(input, output, mode);
    SSLAlertValue alert;
    // The cipher reports failure through its error state, which is asked before the output is
    // printed.
    if (cipher->Error(&alert))
        PrintAlert(alert);
    else
        std::printf("cipher %u %s\n", output.Length(), Hex(output).c_str());
    return 0;
}

// Returns a key that the caller must free or pass on, and never null, because finding no key ends
// in Fail. For a public key it tries three PEM forms in turn.
EVP_PKEY* ReadKeyFile(const std::string& path, bool wantPrivate)
{
    ReadFile(path);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        Fail("cannot read \"" + path + "\"");
    EVP_PKEY* key = nullptr;
    if (wantPrivate) {
        // Without a callback OpenSSL asks for the passphrase of an encrypted key on the terminal,
        // not through the installed PasswordPrompt.
        key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    } else {
        // A public key, a certificate's key or the public half of a private key.
        key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
        if (!key) {
            // The failed attempt has read through the file, so the next form must start again from
            // the top.
            std::rewind(file);
            if (X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr)) {
                // X509_get_pubkey returns a reference of its own, so the key stays valid after the
                // certificate is freed.
                key = X509_get_pubkey(certificate);
                X509_free(certificate);
            }
        }
        if (!key) {
            std::rewind(file);
            key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
        }
    }
    std::fclose(file);
    // The attempts that found nothing have left errors in OpenSSL's queue. They are cleared so
    // that later library calls do not see them.
    ERR_clear_error();
    if (!key)
        Fail("\"" + path + "\" holds no usable " + (wantPrivate ? "private key" : "key"));
    return key;
}

// Generates a key, optionally cancelled from the progress callback, and writes it to a file if
// asked. Rsa passes its whole argument list, so BITS is word 1 and the options start at word 2.
int KeyGeneration(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        Fail("rsa keygen wants BITS");
    const int bits = static_cast<int>(ParseNumber(args[1], "bits", 16384));
    // A negative value means never cancel. Both 0 and 1 cancel at the first callback, because the
    // count is raised to 1 before the comparison.
    long cancelAt = -1;
    std::string out;
    for (size_t i = 2; i < args.size(); ++i) {
        // An option without a value as the last word fails this test and ends up as an unknown
        // argument.
        if (args[i] == "--cancel-at" && i + 1 < args.size())
            cancelAt = static_cast<long>(ParseNumber(args[++i], "cancel-at", 1u << 30));
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else
            Fail("unknown keygen argument \"" + args[i] + "\"");
    }
    struct Counter {
        long calls = 0;
        long cancelAt;
    } counter {0, cancelAt};
    // The lambda captures nothing so that it converts to a plain function pointer. Its state comes
    // in through the untyped argument, which is the counter passed below.
    auto callback = [](int, int, void* argument) -> int {
        auto* c = static_cast<Counter*>(argument);
        ++c->calls;
        return c->cancelAt >= 0 && c->calls >= c->cancelAt ? 1 : 0;
    };
    // 65537 is the usual RSA public exponent.
    EVP_PKEY* key = GenerateRSAKey(bits, 65537, callback, &counter);
    // No key is an ordinary outcome here, and the printed flag tells a cancelled run from one that
    // failed otherwise.
    if (!key) {
        std::printf("keygen none cancel=%d\n", KeyGenerationCancelFlag());
        return 0;
    }
    SSLPublicKey wrapped(key);
    if (!out.empty()) {
        std::FILE* file = std::fopen(out.c_str(), "wb");
        if (!file)
            Fail("cannot write \"" + out + "\"");
        // No cipher is given, so the PEM is written unencrypted and ReadKeyFile can load it
        // without a passphrase.
        PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(file);
    }
    std::printf("keygen bits=%d\n", wrapped.KeyBits());
    return 0;
}

// keygen and verify have argument lists and results of their own and return early. The other four
// operations share one path and differ in the key half and the direction.
int Rsa(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("rsa wants an operation");
    const std::string& operation = args[0];
    if (operation == "keygen")
        return KeyGeneration(args);
    if (operation == "verify") {
        if (args.size() != 4)
            Fail("rsa verify wants KEYFILE DATA SIGNATURE");
        SSLPublicKey key(ReadKeyFile(args[1], false));
        const Bytes data = ReadFile(args[2]);
        const Bytes signature = ReadFile(args[3]);
        const bool good = key.Verify(data.data(), static_cast<uint32_t>(data.size()), signature.data(),
                                     static_cast<uint32_t>(signature.size()));
        std::printf("verify %d\n", good ? 1 : 0);
        return 0;
    }
    const bool sign = operation == "sign", encrypt = operation == "encrypt", decrypt = operation == "decrypt",
               recover = operation == "recover";
    if (!sign && !encrypt && !decrypt && !recover)
        Fail("unknown rsa operation \"" + operation + "\"");
    // Three words are right for all four operations, and encrypt alone may have a fourth.
    if (args.size() != 3 && !(encrypt && args.size() == 4))
        Fail("rsa " + operation + " wants KEYFILE FILE" + (encrypt ? " [TAIL]" : ""));
    // Sign and decrypt need the private half, while encrypt and recover work with the public one,
    // so those two also accept a certificate or a public key file.
    const bool isPrivate = sign || decrypt;
    SSLPublicKey key(ReadKeyFile(args[1], isPrivate));
    key.SetPrivate(isPrivate);
    // The count check above lets just encrypt arrive with four words, so the operation need not be
    // tested again.
    if (args.size() == 4) {
        SSLByteVector tail;
        Assign(tail, ParseHex(args[3], "tail"));
        key.SetPaddingTail(tail);
    }
    SSLByteVector input;
    Assign(input, ReadFile(args[2]));
    SSLByteVector output;
    // Signing is an encryption with the private key, and recovering is a decryption with the
    // public one. SetPrivate above makes the difference, so it has to come before these calls.
    if (sign || encrypt)
        key.EncryptVector(input, output);
    else
        key.DecryptVector(input, output);
    SSLAlertValue alert;
    if (key.Error(&alert))
        PrintAlert(alert);
    else
        std::printf("rsa %u %s\n", output.Length(), Hex(output).c_str());
    return 0;
}

// Lists the descriptors by index until the first null. The printed number is the one that the keys
// command takes as SUITE.
int Suites()
{
    for (int n = 0;; ++n) {
        std::unique_ptr<SSLCipherDescriptor> d(MakeCipherSuiteDescriptor(n));
        if (!d)
            break;
        const uint8_t id[2] = {d->cipherId.First(), d->cipherId.Second()};
        const uint8_t kind[3] = {d->v2Kind.Byte(0), d->v2Kind.Byte(1), d->v2Kind.Byte(2)};
        std::printf("suite %d %s %s kx=%u key=%u limit=%u export=%u level=%u \"%s\" \"%s\" \"%s\" \"%s\"\n", n,
                    Hex(id, 2).c_str(), Hex(kind, 3).c_str(), d->keyExchangeKind, d->keyLength, d->exportRsaLimit,
                    d->exportKeyBytes, d->securityLevel, d->description, d->keyExchangeName, d->cipherName,
                    d->digestName);
    }
    return 0;
}

// Shows a keyed state through its effect: the MAC and the encryption of the probe bytes. The MAC
// uses sequence 0, no padding and type 23, the content type of application data.
void PrintState(const char* name, SSLCipherSpec& state, const SSLProtocolVersion& version, const Bytes& probe)
{
    SSLByteVector mac;
    state.Mac()->ComputeMac(0, version, 23, static_cast<uint32_t>(probe.size()), probe.data(), nullptr, 0, mac);
    SSLByteVector input;
    Assign(input, probe);
    SSLByteVector encrypted;
    state.Cipher()->EncryptVector(input, encrypted, 0);
    SSLAlertValue alert;
    // Both the spec and its cipher can hold an error, so both are asked before either value is
    // printed.
    if (state.Error(&alert) || state.Cipher()->Error(&alert)) {
        PrintAlert(alert);
        return;
    }
    std::printf("%s mac=%s probe=%s\n", name, Hex(mac).c_str(), Hex(encrypted).c_str());
}

// Derives a full set of connection keys and prints each stage: the master secret, the key block,
// both write states and, if a handshake is given, the hashes over it. The order matters, since the
// manager needs its digests and randoms before it can compute secrets.
int Keys(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        Fail("keys wants a version and a suite");
    const std::string version = args[0];
    std::unique_ptr<SSLKeyManager> manager = ManagerByName(version);
    const bool v2 = version == "ssl2";
    // SUITE is the index shown by the suites command and not the protocol's own id.
    std::unique_ptr<SSLCipherDescriptor> d(
        MakeCipherSuiteDescriptor(static_cast<int>(ParseNumber(args[1], "suite", 1000))));
    if (!d)
        Fail("no suite " + args[1]);
    // An SSL 2.0 kind works only with the SSL 2.0 manager, and the other suites only with the
    // other two.
    if (d->IsSSLv2() != v2)
        Fail("suite " + args[1] + (v2 ? " is not an SSL 2.0 kind" : " is an SSL 2.0 kind"));
    std::optional<Bytes> premaster, master;
    Bytes clientRandom, serverRandom, challenge, connectionId, keyArgument, probe;
    std::optional<Bytes> handshake;
    // The default probe is 00 to 0f. Its 16 bytes make two whole blocks for DES and RC2, whose
    // blocks are 8 bytes.
    for (int i = 0; i < 16; ++i)
        probe.push_back(static_cast<uint8_t>(i));
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            Fail("\"" + option + "\" wants a value");
        const std::string& value = args[++i];
        if (option == "--premaster")
            premaster = ParseHex(value, "premaster");
        else if (option == "--master")
            master = ParseHex(value, "master");
        else if (option == "--client-random")
            clientRandom = ParseHex(value, "client random");
        else if (option == "--server-random")
            serverRandom = ParseHex(value, "server random");
        else if (option == "--challenge")
            challenge = ParseHex(value, "challenge");
        else if (option == "--connection-id")
            connectionId = ParseHex(value, "connection id");
        else if (option == "--key-arg")
            keyArgument = ParseHex(value, "key argument");
        else if (option == "--handshake")
            handshake = ReadFile(value);
        else if (option == "--probe")
            probe = ParseHex(value, "probe");
        else
            Fail("unknown keys option \"" + option + "\"");
    }
    // Equal answers mean both or neither, so past this point exactly one of them can be
    // dereferenced.
    if (premaster.has_value() == master.has_value())
        Fail("keys wants one of --premaster and --master");
    if (v2 && premaster)
        Fail("SSL 2.0 takes its master key through --master");

    SSLDigestHolder md5(SSLGlobals::Md5Method());
    SSLDigestHolder sha(SSLGlobals::ShaMethod());
    manager->SetMd5Method(md5);
    manager->SetShaMethod(sha);
    SSLByteVector value;
    // For SSL 2.0 the connection id takes the slot of the server random and the challenge that of
    // the client random. The key argument is set for this version alone.
    if (v2) {
        Assign(value, connectionId);
        manager->SetSecret(SSLKeyManager::ServerRandom, value);
        Assign(value, challenge);
        manager->SetSecret(SSLKeyManager::ClientRandom, value);
        Assign(value, keyArgument);
        manager->SetSecret(SSLKeyManager::KeyArgument, value);
    } else {
        Assign(value, serverRandom);
        manager->SetSecret(SSLKeyManager::ServerRandom, value);
        Assign(value, clientRandom);
        manager->SetSecret(SSLKeyManager::ClientRandom, value);
    }
    SSLSecretVector secret;
    // A premaster secret is first turned into the master by the manager, while a given master is
    // used as it is.
    if (premaster) {
        SSLSecretVector pre;
        Assign(pre, *premaster);
        manager->ComputeMasterSecret(secret, pre);
    } else {
        Assign(secret, *master);
    }
    // For SSL 2.0 the master is neither stored in the manager nor printed. It goes to ExpandKey
    // and ComputeKeys as an argument.
    if (!v2) {
        manager->SetSecret(SSLKeyManager::MasterSecret, secret);
        std::printf("master %s\n", Hex(secret).c_str());
    }

    SSLCipherSpec client;
    SSLCipherSpec server;
    // Each direction gets its own clone, so the two never share a key or a running cipher state.
    client.SetCipher(d->cipher->Clone());
    server.SetCipher(d->cipher->Clone());
    client.SetMac(manager->CreateMac());
    server.SetMac(manager->CreateMac());
    client.Mac()->SetMacDigest(d->digest);
    server.Mac()->SetMacDigest(d->digest);
    // The sizes are read from the client side alone, because both sides are made from the same
    // descriptor.
    const uint32_t m = client.Mac()->DigestSize();
    const uint32_t k = client.Cipher()->KeyLength();
    const uint32_t v = client.Cipher()->IVLength();
    SSLSecretVector block;
    SSLSecretVector seed;
    if (v2) {
        // An SSL 2.0 block holds one key for each direction and no separate MAC secrets, so
        // 16-byte keys give 32 bytes.
        manager->ExpandKey(2 * k, secret, nullptr, seed, block);
    } else {
        // Each direction needs a MAC secret, a key and an IV. SHA-1 with triple DES gives 2 * (20
        // + 24 + 8) = 104 bytes. An export suite takes just its short key from the block, so MD5
        // with 5 key bytes gives 2 * (16 + 5) = 42.
        const uint32_t length = 2 * (m + (d->IsExport() ? d->exportKeyBytes : k + v));
        SSLByteVector sr, cr;
        Assign(sr, serverRandom);
        Assign(cr, clientRandom);
        // Key expansion puts the server random first, the reverse of the order used for the master
        // secret.
        seed.Concatenate(sr, cr);
        // The label belongs to the TLS derivation. SSL 3.0 has none, so null is passed.
        manager->ExpandKey(length, secret, version == "tls1" ? "key expansion" : nullptr, seed, block);
    }
    std::printf("block %u %s\n", block.Length(), Hex(block).c_str());
    // The block printed above is not used here. ComputeKeys starts from the secret again and keys
    // both specs, which PrintState can then use.
    manager->ComputeKeys(secret, &client, &server, d->IsExport(), d->exportKeyBytes);
    SSLProtocolVersion protocol;
    manager->GetVersion(protocol);
    PrintState("client-write", client, protocol, probe);
    PrintState("server-write", server, protocol, probe);
    if (handshake) {
        // The handshake bytes must be fed before any of the three hashes below is asked for.
        manager->UpdateHandshakeHashes(handshake->data(), static_cast<uint32_t>(handshake->size()));
        SSLByteVector finished;
        manager->FinishedHash(true, finished);
        std::printf("finished client %s\n", Hex(finished).c_str());
        // The vector is used for both sides and is emptied so that nothing of the client's hash
        // stays in it.
        finished.Resize(0);
        manager->FinishedHash(false, finished);
        std::printf("finished server %s\n", Hex(finished).c_str());
        // The 36 bytes are an MD5 hash of 16 followed by a SHA-1 hash of 20, hence the second
        // pointer at offset 16.
        uint8_t hashes[36] = {};
        manager->CertificateVerifyHashes(hashes, hashes + 16);
        std::printf("verify-hashes %s\n", v2 ? "-" : Hex(hashes, 36).c_str());
    }
    SSLAlertValue alert;
    // The manager's error is asked once at the end, so an alert line can follow result lines
    // already printed.
    if (manager->Error(&alert))
        PrintAlert(alert);
    return 0;
}

// Computes a single record MAC from explicit inputs, with no cipher spec and no key derivation.
// The manager supplies the kind of MAC and the protocol version that is passed in.
int Mac(const std::vector<std::string>& args)
{
    if (args.size() != 6 && args.size() != 7)
        Fail("mac wants VERSION DIGEST SECRET SEQUENCE TYPE FILE [PADDING]");
    std::unique_ptr<SSLKeyManager> manager = ManagerByName(args[0]);
    const SSLDigest* digest = DigestByName(args[1]);
    // DigestByName returns null for "none", and a MAC cannot do without a digest.
    if (!digest)
        Fail("mac wants md5 or sha1");
    const Bytes secret = ParseHex(args[2], "secret");
    const uint64_t sequence = ParseNumber(args[3], "sequence", UINT64_MAX);
    const uint8_t type = static_cast<uint8_t>(ParseNumber(args[4], "type", 255));
    const Bytes data = ReadFile(args[5]);
    // Without a seventh word the padding is an empty vector, so the MAC is given a padding length
    // of 0.
    const Bytes padding = args.size() == 7 ? ParseHex(args[6], "padding") : Bytes();
    std::unique_ptr<SSLMac> mac(manager->CreateMac());
    mac->SetMacDigest(digest);
    mac->SetMacSecret(secret.data(), static_cast<uint32_t>(secret.size()));
    SSLProtocolVersion version;
    manager->GetVersion(version);
    SSLByteVector output;
    mac->ComputeMac(sequence, version, type, static_cast<uint32_t>(data.size()), data.data(), padding.data(),
                    static_cast<uint32_t>(padding.size()), output);
    std::printf("mac %s\n", Hex(output).c_str());
    return 0;
}

// Each operation is tested together with its word count, so a known one with too few or too many
// words falls through to the failure at the end.
int Alert(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("alert wants set, decode, check or encode");
    const std::string& what = args[0];
    // Called only in branches that have checked the count, so the index always exists.
    auto number = [&](size_t i) { return static_cast<uint32_t>(ParseNumber(args[i], "alert value", 0xFFFFFFFFu)); };
    if (what == "set" && args.size() == 3) {
        SSLErrorStatus status;
        status.SetAlert(number(1), number(2));
        PrintAlert(status.Alert());
    } else if (what == "decode" && args.size() == 2) {
        const Bytes bytes = ParseHex(args[1], "alert");
        SSLAlert alert;
        uint32_t remaining = static_cast<uint32_t>(bytes.size());
        alert.Decode(bytes.data(), remaining);
        PrintAlert(alert.Value());
    } else if (what == "check" && args.size() == 4) {
        std::unique_ptr<SSLKeyManager> manager = ManagerByName(args[1]);
        SSLAlertValue alert {number(2), number(3)};
        const bool send = manager->CheckAlert(alert);
        // The manager receives the alert variable itself, and the line shows the pair as it stands
        // after the check.
        std::printf("alert %u %u send=%d\n", alert.level, alert.description, send ? 1 : 0);
    } else if (what == "encode" && args.size() == 3) {
        SSLAlert alert(number(1), number(2));
        uint8_t bytes[2];
        alert.Encode(bytes);
        std::printf("alert-bytes %s\n", Hex(bytes, 2).c_str());
    } else {
        Fail("bad alert arguments");
    }
    return 0;
}

// Runs a named decoder over the input and prints its dump. It needs none of the SSL globals, so
// Run calls it before they are set up.
int Decode(const std::vector<std::string>& args)
{
    if (args.size() != 2 && args.size() != 3)
        Fail("decode wants KIND HEX [PIECE]");
    if (!DecoderDump::IsKnown(args[0]))
        Fail("unknown decoder \"" + args[0] + "\"");
    const Bytes input = ParseHex(args[1], "input");
    const uint32_t piece = args.size() == 3 ? static_cast<uint32_t>(ParseNumber(args[2], "piece", 0xFFFFFFFFu)) : 0;
    // Zero is what Run gets when no PIECE is given, so a zero typed by the user is refused to keep
    // the two cases apart.
    if (args.size() == 3 && piece == 0)
        Fail("piece must be at least 1");
    std::fputs(DecoderDump::Run(args[0], input.data(), static_cast<uint32_t>(input.size()), piece).c_str(), stdout);
    return 0;
}

// The parts up to the last non-empty one, each quoted after a blank.
std::string PartsText(const SSLVectorList16& parts)
{
    // For the parts "a", "", "b", "" this ends at 3. The trailing empty part is dropped, while the
    // one in the middle is printed as an empty quote, so later parts keep their positions.
    uint32_t last = 0;
    for (uint32_t i = 0; i < parts.Count(); ++i)
        if (parts.Item(i).Length() > 0)
            last = i + 1;
    std::string text;
    for (uint32_t i = 0; i < last; ++i)
        text += " " + Quoted(parts.Item(i));
    return text;
}

// Builds one chain from all given files, verifies it and prints what the library reads from each
// certificate. With --issuer it also checks the chain against a certificate outside it.
int Chain(const std::vector<std::string>& args)
{
    std::vector<Bytes> certificates;
    std::optional<Bytes> issuer;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--issuer") {
            if (i + 1 >= args.size())
                Fail("--issuer wants a file");
            // ReadCertificates always returns at least one element, so front() is valid. Further
            // blocks in that file are ignored, and a later --issuer replaces an earlier one.
            issuer = ReadCertificates(args[++i]).front();
            continue;
        }
        // One file may hold several certificates. They join the chain in file order, so the order
        // of arguments and blocks decides each certificate's place.
        for (Bytes& der : ReadCertificates(args[i]))
            certificates.push_back(std::move(der));
    }
    if (certificates.empty())
        Fail("chain wants at least one certificate file");
    SSLCertificateChain chain;
    chain.Resize(static_cast<uint32_t>(certificates.size()));
    for (size_t i = 0; i < certificates.size(); ++i)
        Assign(chain.Item(static_cast<uint32_t>(i)), certificates[i]);
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    certificate->SetChain(chain);
    SSLAlertValue alert;
    // Runs before the loop so that the flags printed from each entry are read after the
    // verification.
    const int verified = certificate->VerifyChain(alert);
    std::printf("verify %d %u %u\n", verified, alert.level, alert.description);
    for (uint32_t n = 0; n < certificate->Count(); ++n) {
        const SSLChainEntry* entry = certificate->Entry(n);
        std::printf("cert %u selfsigned=%d outside=%d bits=%d type=%d issuer-missing=%d invalid=%d date-warning=%d\n",
                    n, certificate->IsSelfSigned(n) ? 1 : 0, certificate->IsOutsideValidity(n) ? 1 : 0,
                    certificate->GetKeyBits(n), certificate->GetCertificateType(n), entry->issuerMissing ? 1 : 0,
                    entry->invalid ? 1 : 0, entry->dateWarning ? 1 : 0);
        SSLByteVector fingerprint, keyId, serverName;
        certificate->GetFingerprint(n, fingerprint);
        certificate->GetPublicKeyFingerprint(n, keyId);
        std::printf("fingerprint %u %s %s\n", n, Hex(fingerprint).c_str(), Hex(keyId).c_str());
        SSLVectorList16 parts;
        certificate->GetSubjectParts(n, parts);
        std::printf("subject %u%s\n", n, PartsText(parts).c_str());
        certificate->GetIssuerParts(n, parts);
        std::printf("issuer %u%s\n", n, PartsText(parts).c_str());
        certificate->GetServerName(n, serverName);
        // A certificate without a server name prints a bare "-", which differs from a quoted name.
        std::printf("server-name %u %s\n", n, serverName.Length() ? Quoted(serverName).c_str() : "-");
        SSLVectorList16 altNames;
        certificate->GetAltNames(n, altNames);
        // Unlike the server name, this line is left out altogether when there are no alternative
        // names.
        if (altNames.Count() > 0) {
            std::string text;
            for (uint32_t i = 0; i < altNames.Count(); ++i)
                text += " " + Quoted(altNames.Item(i));
            std::printf("alt-names %u%s\n", n, text.c_str());
        }
        SSLCertificateInfo info;
        certificate->GetInfo(n, info);
        std::printf("serial %u %s\n", n, Quoted(info.serial).c_str());
        std::printf("dates %u %s %s\n", n, Quoted(info.notBefore).c_str(), Quoted(info.notAfter).c_str());
    }
    // Uses the chain already set in the certificate and has an alert of its own, so the result of
    // VerifyChain stays separate.
    if (issuer) {
        SSLByteVector der;
        Assign(der, *issuer);
        SSLAlertValue issuerAlert;
        const int result = certificate->VerifyIssuer(der, issuerAlert);
        std::printf("issuer-verify %d %u %u\n", result, issuerAlert.level, issuerAlert.description);
    }
    SSLVectorList16 top;
    certificate->GetTopSubjectParts(top);
    if (top.Count() > 0)
        std::printf("top %s\n", Quoted(top.Item(0)).c_str());
    else
        std::printf("top -\n");
    return 0;
}

// Answers the password prompts with the --password texts in order and prints each prompt.
class ToolPasswords : public PasswordPrompt {
public:
    explicit ToolPasswords(std::vector<std::string> answers) : m_answers(std::move(answers)) {}
    // One call uses up one answer, whatever the prompt is for. When the answers run out the prompt
    // counts as cancelled, so a run never waits for input.
    bool AskPassword(int textId, const char* label, SSLByteVector& out) override
    {
        if (m_next >= m_answers.size()) {
            std::printf("prompt %d cancel\n", textId);
            return false;
        }
        std::printf("prompt %d %s\n", textId, Quoted(std::string(label)).c_str());
        out.AssignString(m_answers[m_next++].c_str());
        return true;
    }

private:
    std::vector<std::string> m_answers;
    // Moves forward only, so prompts from different parts of one run draw on the same list.
    size_t m_next = 0;
};

// Each id brings its own leading blank, so an empty list adds nothing after the label in
// PrintStore. KindsText works the same way with three bytes.
std::string IdsText(const SSLCipherIdList& list)
{
    std::string text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const uint8_t id[2] = {list.Item(i).First(), list.Item(i).Second()};
        text += " " + Hex(id, 2);
    }
    return text;
}

std::string KindsText(const SSLv2CipherKindList& list)
{
    std::string text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const uint8_t kind[3] = {list.Item(i).Byte(0), list.Item(i).Byte(1), list.Item(i).Byte(2)};
        text += " " + Hex(kind, 3);
    }
    return text;
}

// Prints the store's versions and password mode, the cipher lists, then the personal and the
// authority entries. Store calls it after the operation, so the output shows its effect.
void PrintStore(SecurityManager& manager)
{
    std::printf("store version=0x%08x ssl2=%d ssl3=%d tls1=%d mode=%u\n", manager.StoreVersion(),
                manager.SSLv2Enabled() ? 1 : 0, manager.SSLv3Enabled() ? 1 : 0, manager.TLSv1Enabled() ? 1 : 0,
                manager.PasswordMode());
    const SSLCipherPreferences& settings = manager.Settings();
    std::printf("enabled-v3%s\nactive-v3%s\nenabled-v2%s\nactive-v2%s\n", IdsText(settings.enabledV3).c_str(),
                IdsText(settings.activeV3).c_str(), KindsText(settings.enabledV2).c_str(),
                KindsText(settings.activeV2).c_str());
    // The entry is declared in the loop condition, and the first null ends the list. The first
    // argument picks the list: true for personal entries, false for authorities.
    for (uint32_t n = 0; SSLCertificateEntry* entry = manager.FindEntry(true, n); ++n) {
        std::string name;
        manager.GetEntryName(true, n, name);
        std::printf("personal %u %s cert=%d keyid=%s\n", n, Quoted(name).c_str(), entry->Certificate() ? 1 : 0,
                    Hex(entry->keyId).c_str());
    }
    for (uint32_t n = 0; SSLCertificateEntry* entry = manager.FindEntry(false, n); ++n) {
        std::string name;
        manager.GetEntryName(false, n, name);
        std::printf("authority %u %s type=%u warn=%u deny=%u builtin=%u\n", n, Quoted(name).c_str(),
                    entry->certificateType, entry->warn, entry->deny, entry->builtIn);
    }
}

// The key of a PEM file as a personal entry: PKCS #1 DER encrypted under the password, the
// SHA-1 of its RSAPublicKey as the key id, named as a generated key is.
int ImportKey(SecurityManager& manager, const std::string& path)
{
    EVP_PKEY* key = ReadKeyFile(path, true);
    unsigned char* der = nullptr;
    // A null output pointer makes OpenSSL allocate the buffer, so both encodings must be freed
    // below.
    const int length = i2d_PrivateKey(key, &der);
    unsigned char* publicDer = nullptr;
    const int publicLength = i2d_PublicKey(key, &publicDer);
    const int bits = EVP_PKEY_get_bits(key);
    EVP_PKEY_free(key);
    // Encoding reports failure as a length of zero or less. It has to be caught before the lengths
    // are cast to unsigned.
    if (length <= 0 || publicLength <= 0)
        Fail("\"" + path + "\" holds no RSA key");
    SSLSecretVector privateDer;
    privateDer.AssignBytes(der, static_cast<uint32_t>(length));
    // The private encoding is wiped as it is freed, once the secret vector has its bytes. The
    // public one needs no wiping.
    OPENSSL_clear_free(der, static_cast<size_t>(length));
    SSLDigestHolder sha(SSLGlobals::ShaMethod());
    sha.Current()->Init();
    sha.Current()->Update(publicDer, static_cast<uint32_t>(publicLength));
    SSLByteVector keyId;
    sha.Current()->FinalToVector(keyId);
    OPENSSL_free(publicDer);
    const std::string nickname = std::to_string(bits) + " Bit Private Key. Imported.";
    const bool stored = manager.StorePersonalKey(privateDer, keyId, nickname.c_str());
    // A failed import shows just in this line. The return value is 0 either way, and Store does
    // not look at it.
    std::printf("import-key %s\n", stored ? "ok" : "failed");
    return 0;
}

// Works on an edit copy of the security data: the operation changes the copy, and the commit at
// the end makes the change take effect. `show` skips the commit and prints the copy.
int Store(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("store wants show, ciphers, mode, import-key or key");
    const std::string& what = args[0];
    if (!CreateSecurityEditCopy())
        Fail("no security manager");
    SecurityManager& manager = *SecurityManager::EditCopy();
    if (manager.SSLUnavailable())
        Fail("the SSL globals cannot be set up");
    bool commit = false;
    // `show` has nothing to do here, and the empty branch keeps it from reaching the failure
    // below.
    if (what == "show" && args.size() == 1) {
    } else if (what == "ciphers" && args.size() >= 2 && (args[1] == "v3" || args[1] == "v2")) {
        std::vector<uint32_t> positions;
        for (size_t i = 2; i < args.size(); ++i)
            positions.push_back(static_cast<uint32_t>(ParseNumber(args[i], "position", 1000)));
        // The list named v3 is set under version 3.0 and v2 under 2.0, which tells SetCiphers
        // which of the two the positions belong to.
        const SSLProtocolVersion version(args[1] == "v3" ? 3 : 2, 0);
        manager.SetCiphers(version, static_cast<uint32_t>(positions.size()), positions.data());
        commit = true;
    } else if (what == "mode" && args.size() == 2) {
        manager.SetPasswordMode(static_cast<uint16_t>(ParseNumber(args[1], "mode", 2)));
        commit = true;
    } else if (what == "import-key" && args.size() == 2) {
        ImportKey(manager, args[1]);
        commit = true;
    } else if (what == "key" && args.size() >= 2) {
        for (size_t i = 1; i < args.size(); ++i) {
            const uint32_t n = static_cast<uint32_t>(ParseNumber(args[i], "entry", 1u << 20));
            SSLCertificateEntry* entry = manager.FindEntry(true, n);
            // A number without an entry gives no key and prints "none", the same as an entry whose
            // key cannot be loaded.
            std::unique_ptr<SSLPublicKey> key(entry ? manager.LoadPrivateKeyOfEntry(*entry) : nullptr);
            // A key exists only if the entry did, so the entry can be used here without a test.
            if (key)
                std::printf("key %u bits=%d keyid=%s\n", n, key->KeyBits(), Hex(entry->keyId).c_str());
            else
                std::printf("key %u none\n", n);
        }
        commit = true;
    } else {
        Fail("bad store arguments");
    }
    if (commit) {
        SecurityManager* committed = SecurityManager::EditCopy();
        // A failed save adds a line but does not stop the listing or change the exit status.
        if (!CommitSecurityEditCopy())
            std::printf("save failed\n");
        PrintStore(*committed);
    } else {
        PrintStore(manager);
    }
    return 0;
}

// Runs one password operation on an edit copy and drops the copy afterwards, where Store would
// commit it.
int Password(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        Fail("password wants set, change or check");
    if (!CreateSecurityEditCopy())
        Fail("no security manager");
    SecurityManager& manager = *SecurityManager::EditCopy();
    bool ok = false;
    if (args[0] == "set") {
        ok = manager.EnsurePassword();
    } else if (args[0] == "change") {
        SSLSecretVector oldPassword, newPassword;
        // The prompts come first, and a cancelled one stops the change before ChangePassword is
        // reached.
        ok = AskPasswordChange(21281, 21282, 21283, oldPassword, newPassword, manager.HasPasswordCheck()) &&
            manager.ChangePassword(oldPassword, newPassword);
    } else if (args[0] == "check") {
        // The personal store is loaded first, as the private keys to unlock belong to its entries.
        manager.LoadStore(SecurityManager::PersonalFile);
        ok = manager.UnlockPrivateKeys();
    } else {
        Fail("password wants set, change or check, not \"" + args[0] + "\"");
    }
    std::printf("password %s\n", ok ? "ok" : "failed");
    DropSecurityEditCopy();
    return 0;
}

// Prints bytes from the same pool that main seeds at the start and closes at the end.
int Random(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        Fail("random wants a count");
    const uint32_t count = static_cast<uint32_t>(ParseNumber(args[0], "count", 65536));
    SSLByteVector bytes;
    RandomPool::GetRandomVector(bytes, count);
    std::printf("random %u %s\n", count, Hex(bytes).c_str());
    return 0;
}

// Picks the command by its first word. The commands tested ahead of InitSSLGlobals run without the
// globals, and a command that needs digests, ciphers or suites belongs after it.
int Run(const std::vector<std::string>& words, Prefs& prefs)
{
    if (words.empty())
        Fail("no command");
    const std::string& command = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (command == "alert")
        return Alert(args);
    if (command == "message")
        return MessageCommand(args);
    if (command == "decode")
        return Decode(args);
    if (command == "pattern")
        return PatternCommand(args);
    if (!InitSSLGlobals())
        Fail("the crypto library cannot be set up");
    if (command == "digest")
        return Digest(args);
    if (command == "cipher")
        return Cipher(args);
    if (command == "rsa")
        return Rsa(args);
    // The test for no arguments is part of the match, so `suites` with extra words is reported as
    // an unknown command.
    if (command == "suites" && args.empty())
        return Suites();
    if (command == "keys")
        return Keys(args);
    if (command == "mac")
        return Mac(args);
    if (command == "chain")
        return Chain(args);
    if (command == "store")
        return Store(args);
    if (command == "describe")
        return DescribeCommand(args);
    if (command == "model")
        return ModelCommand(args);
    if (command == "keygen")
        return KeygenCommand(args);
    if (command == "install")
        return InstallCommand(args);
    if (command == "password")
        return Password(args);
    if (command == "random")
        return Random(args);
    if (command == "record")
        return RecordCommand(args);
    if (command == "connect")
        return ConnectCommand(args, prefs);
    // Fail does not return, so the function needs no value here.
    Fail("unknown command \"" + command + "\"");
}

}  // namespace

// Sets up what the library looks for, runs one command and takes it all down again. Once the
// set-up is done, a usage failure passes through the same cleanup as a success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // Everything after the first positional word stays positional, so options such as --chain
    // reach the command instead of being refused by this parser.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    ToolPreferences preferences;
    preferences.AddTo(parser);
    const QCommandLineOption passwordOption("password", "Answers the next password prompt.", "TEXT");
    parser.addOption(passwordOption);
    parser.addPositionalArgument("command", "The command and its arguments.");
    // parse() reports errors to the caller, where process() would exit by itself, so the message
    // and status 2 can be given here.
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "tirel-ssl: %s\n%s", parser.errorText().toLocal8Bit().constData(), kUsage);
        return 2;
    }
    std::string error;
    // The pointer lives until main returns, because the library is given the bare pointer below.
    const ToolPreferences::Pointer prefs = preferences.Read(parser, &error);
    if (!prefs) {
        std::fprintf(stderr, "tirel-ssl: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> words;
    for (const QString& word : parser.positionalArguments())
        words.push_back(word.toLocal8Bit().toStdString());
    std::vector<std::string> answers;
    for (const QString& answer : parser.values(passwordOption))
        answers.push_back(answer.toLocal8Bit().toStdString());
    // Installed by address, so the object must outlive the run and is uninstalled before it goes
    // out of scope.
    ToolPasswords passwords(answers);
    PasswordPrompt::Install(&passwords);
    SecurityPreferences::Set(prefs.get());
    // The random pool starts with the run and writes its seed file at the end, as the program does.
    RandomPool::ReadRandomSeed();
    int status = 0;
    try {
        status = Run(words, *prefs);
    } catch (const ssltool::UsageError& e) {
        std::fprintf(stderr, "tirel-ssl: %s\n%s", e.message.c_str(), kUsage);
        status = 2;
    }
    // Results are flushed first so that they come out ahead of any message from the cleanup.
    std::fflush(stdout);
    // A command may have thrown with its edit copy still open, so the copy is dropped here before
    // the manager itself is destroyed.
    DropSecurityEditCopy();
    DestroySecurityManager();
    // Failing to write the seed file gives a warning but leaves the command's status as it was.
    if (!RandomPool::CloseRandomPool())
        std::fprintf(stderr, "tirel-ssl: cannot write the random seed file\n");
    // The prompt and the preferences belong to main, so the library's pointers to them are cleared
    // before they are destroyed.
    PasswordPrompt::Install(nullptr);
    SecurityPreferences::Set(nullptr);
    DestroySSLGlobals();
    return status;
}
