// ssl/store/SecurityStoreFiles.cpp
// Reading and writing the store files "tlssl.dat", "tlcert.dat" and "tlcacert.dat".
#include "core/files/ReplacingFile.h"
#include "core/prefs/Prefs.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/store/BuiltInAuthorities.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// Loads the security settings, personal certificates and authorities from three files, and writes
// them back. LoadStore opens each file not yet loaded, hands it to ReadSettings or
// ReadCertificateFile, fills in defaults for a missing one and ends in SaveStore when something
// has to be written. The loaded flags tie the two directions together: SaveStore writes a file
// only when its flag is set, so one that failed to read is left as it is on disk. Each file starts
// with a 32-bit version that decides how the rest is treated.
const char kSettingsFile[] = "tlssl.dat";
const char kPersonalFile[] = "tlcert.dat";
const char kAuthorityFile[] = "tlcacert.dat";

// Builds the value from single bytes, lowest first, so the files read the same on any host byte
// order: 02 00 01 03 gives 0x03010002. A short read returns false and leaves value untouched.
bool ReadNative32(std::FILE* file, uint32_t& value)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, file) != 4)
        return false;
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
    // shifted by 24 would not fit.
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
        (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool ReadNative16(std::FILE* file, uint16_t& value)
{
    uint8_t b[2];
    if (std::fread(b, 1, 2, file) != 2)
        return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// Mirrors ReadNative32 byte for byte. The fwrite result is not looked at here; WriteStoreFile asks
// the stream for errors once at the end.
void WriteNative32(std::FILE* file, uint32_t value)
{
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fwrite(b, 1, 4, file);
}

void WriteNative16(std::FILE* file, uint16_t value)
{
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    std::fwrite(b, 1, 2, file);
}

// Two exact 3.0 versions pass, and every version whose upper half is 0x0301: 0x03010002 >> 16 is
// 0x0301, while 0x03000002 is refused.
bool AcceptedVersion(uint32_t version)
{
    return version == 0x03000000 || version == 0x03000001 || (version >> 16) == 0x0301;
}

// The open file, null when it is missing (missing set) or cannot be read.
std::FILE* OpenStoreFile(const char* name, bool& missing)
{
    missing = false;
    const std::string path = SecurityPreferences::PathOf(name);
    if (path.empty())
        return nullptr;
    // errno is examined straight after fopen, before another call can change it. Only ENOENT
    // counts as missing; a file that exists but cannot be opened must not be taken for a new store
    // and replaced.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file && errno == ENOENT)
        missing = true;
    return file;
}

// Closes the stream on every way out of the scope holding the handle. LoadStore relies on this to
// have the files closed before SaveStore replaces them.
struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Writes through a temporary file renamed over the old one.
template <typename Writer>
bool WriteStoreFile(const char* name, const Writer& write)
{
    const std::string path = SecurityPreferences::PathOf(name);
    if (path.empty())
        return false;
    ReplacingFile file(path);
    if (!file.Open("wb", false))
        return false;
    write(file.Stream());
    // The stream's error indicator stays set once a write fails, so this one test covers every
    // write made by the callback. The new file is then abandoned and the old one kept.
    if (std::ferror(file.Stream())) {
        file.Abandon();
        return false;
    }
    return file.Commit();
}

}  // namespace

// Returns 0 only when version, flags, password mode and both cipher lists were read, else 2.
// Fields are taken over as they are read, so a late failure leaves some already changed; LoadStore
// answers that by calling DefaultSettings again.
int SecurityManager::ReadSettings(std::FILE* file, bool& writeBack)
{
    uint32_t version = 0;
    if (!ReadNative32(file, version) || !AcceptedVersion(version))
        return 2;
    m_storeVersion = version;
    // Older layouts are to be rewritten in the current version, which the caller does once the
    // read has succeeded.
    if (version < 0x03010000)
        writeBack = true;
    uint16_t first = 0, second = 0;
    const bool flagsRead = ReadNative16(file, first) && ReadNative16(file, second);
    if (!flagsRead) {
        SetProtocols(false, false, false);
    } else if (version < 0x03010000) {
        // Files before 0x03010000 have no separate TLS choice, so the second flag sets both SSL
        // 3.0 and TLS 1.0. With flags 0 and 1, SSL 2.0 is off and the other two are on.
        SetProtocols(first != 0, second != 0, second != 0);
    } else if (const Prefs* prefs = SecurityPreferences::Get()) {
        // For newer files the preferences decide and the two flags are read merely to move past
        // them. Without preferences the protocols stay as they were.
        SetProtocols(prefs->GetEnableSSLv2() != 0, prefs->GetEnableSSLv3() != 0, prefs->GetEnableTLSv10() != 0);
    }
    uint16_t mode = 0;
    bool listsRead = false;
    if (flagsRead && ReadNative16(file, mode)) {
        m_passwordMode = mode;
        SSLCipherPreferences& settings = MutableSettings();
        // The V3 list is stored before the V2 list and neither can be skipped, so a V3 failure
        // ends the reading.
        if (settings.enabledV3.LoadFromFile(file)) {
            settings.activeV3.SelectInOrder(m_allIds, settings.enabledV3, true);
            if (settings.enabledV2.LoadFromFile(file)) {
                settings.activeV2.SelectInOrder(m_allKinds, settings.enabledV2, true);
                listsRead = true;
            }
        }
    }
    return listsRead ? 0 : 2;
}

// Appends the entries to the personal or the authority list as they are read. False means the file
// did not read to its end; entries appended before the failure stay in the list.
bool SecurityManager::ReadCertificateFile(std::FILE* file, bool personal, bool& addBuiltIns)
{
    uint32_t version = 0;
    if (!ReadNative32(file, version) || !AcceptedVersion(version))
        return false;
    if (version < 0x03010000)
        addBuiltIns = !personal;
    if (personal) {
        // Only the personal file carries these two blocks, between version and count, in the order
        // WriteCertificateFile puts them.
        SSLSecretVector salt, ciphertext;
        if (!salt.ReadBlock(file) || !ciphertext.ReadBlock(file))
            return false;
        m_checkSalt.Assign(salt);
        m_checkCiphertext.Assign(ciphertext);
    }
    uint32_t count = 0;
    if (!ReadNative32(file, count))
        return false;
    LinkedList& list = personal ? m_personal : m_authorities;
    // The count is only trusted as far as entries read: each one takes bytes of the file.
    for (uint32_t i = 0; i < count; ++i) {
        auto* entry = new (std::nothrow) SSLCertificateEntry();
        if (!entry)
            return false;
        // The entry belongs to this function until AppendTo links it into the list, so a failed
        // read has to delete it here.
        if (!entry->Read(file, personal, version)) {
            delete entry;
            return false;
        }
        // For authorities from 3.0 files the subject is taken anew from the certificate, replacing
        // what the entry read.
        if (!personal && version <= 0x0300FFFF) {
            if (SSLCertificate* certificate = entry->Certificate())
                certificate->GetSubjectName(0, entry->subject);
        }
        entry->AppendTo(&list);
    }
    // Authority files up to and including 0x03010002 get the built-in authorities added;
    // 0x03010003 is the first version that does not.
    if (!personal && version <= 0x03010002)
        addBuiltIns = true;
    return true;
}

// Loads the settings if needed, then those certificate files named in the files bits. Whatever is
// loaded already is skipped, so repeated calls are cheap, and a file that failed is tried again on
// the next call.
void SecurityManager::LoadStore(int files)
{
    RandomPool::ReadRandomSeed();
    bool save = false;
    if (!m_settingsLoaded) {
        SetUpSettings();
        if (m_unavailable)
            return;
        bool missing = false;
        FileHandle file(OpenStoreFile(kSettingsFile, missing));
        // Without a store directory the defaults are used for this run and, as save then stays
        // false, nothing is written.
        const bool haveDirectory = !SecurityPreferences::Directory().empty();
        if (!file && (missing || !haveDirectory)) {
            // A new store: the protocols as the preferences have them, the suites with
            // encryption, the password asked at every use.
            if (const Prefs* prefs = SecurityPreferences::Get())
                SetProtocols(prefs->GetEnableSSLv2() != 0, prefs->GetEnableSSLv3() != 0, prefs->GetEnableTLSv10() != 0);
            m_passwordMode = 1;
            DefaultSettings();
            m_settingsLoaded = true;
            save = haveDirectory;
        } else if (file) {
            bool writeBack = false;
            DefaultSettings();
            const int read = ReadSettings(file.get(), writeBack);
            // A file that does not read whole leaves the defaults and is not written over.
            if (read != 0)
                DefaultSettings();
            if (read == 0) {
                m_settingsLoaded = true;
                if (writeBack) {
                    // Converting an old store rewrites all of it, so both certificate files are
                    // loaded too; SaveStore would otherwise pass over those not loaded.
                    files |= BothFiles;
                    save = true;
                }
            }
            if (!m_anyProtocol) {
                DestroySSLGlobals();
                save = false;
            }
        }
    }
    for (const bool personal : {true, false}) {
        if (!(files & (personal ? PersonalFile : AuthorityFile)))
            continue;
        bool& loaded = personal ? m_personalLoaded : m_authoritiesLoaded;
        if (loaded)
            continue;
        bool missing = false;
        FileHandle file(OpenStoreFile(personal ? kPersonalFile : kAuthorityFile, missing));
        const bool haveDirectory = !SecurityPreferences::Directory().empty();
        if (!file && (missing || !haveDirectory)) {
            // Marked loaded first: the installer looks entries up, which would load again.
            loaded = true;
            if (!personal)
                InstallBuiltInCAs(*this, 0);
            save = save || haveDirectory;
            continue;
        }
        // The file exists but could not be opened: its flag stays false, which keeps SaveStore
        // from writing over it.
        if (!file)
            continue;
        bool addBuiltIns = false;
        if (ReadCertificateFile(file.get(), personal, addBuiltIns)) {
            loaded = true;
            if (addBuiltIns) {
                InstallBuiltInCAs(*this, m_storeVersion);
                save = true;
            }
        }
    }
    if (save)
        SaveStore();
}

// The preferences are written as well because ReadSettings takes the protocols from there for
// versions from 0x03010000 on. The TLS 1.0 choice is kept only there, as the file has fields for
// just the SSL 2.0 and SSL 3.0 flags.
bool SecurityManager::WriteSettings()
{
    if (Prefs* prefs = SecurityPreferences::Get()) {
        prefs->SetSecurityProtocols(0, m_ssl2 ? 1 : 0);
        prefs->SetSecurityProtocols(1, m_ssl3 ? 1 : 0);
        prefs->SetSecurityProtocols(2, m_tls1 ? 1 : 0);
        prefs->Commit();
    }
    const SSLCipherPreferences& settings = Settings();
    return WriteStoreFile(kSettingsFile, [&](std::FILE* file) {
        WriteNative32(file, kStoreVersion);
        WriteNative16(file, m_ssl2 ? 1 : 0);
        WriteNative16(file, m_ssl3 ? 1 : 0);
        WriteNative16(file, m_passwordMode);
        settings.enabledV3.SaveToFile(file);
        settings.enabledV2.SaveToFile(file);
    });
}

bool SecurityManager::WriteCertificateFile(bool personal)
{
    const LinkedList& list = personal ? m_personal : m_authorities;
    return WriteStoreFile(personal ? kPersonalFile : kAuthorityFile, [&](std::FILE* file) {
        WriteNative32(file, kStoreVersion);
        if (personal) {
            m_checkSalt.WriteBlock(file);
            m_checkCiphertext.WriteBlock(file);
        }
        // Authorities added for one run only are never written.
        uint32_t count = 0;
        // The count precedes the entries, so the list is walked twice with the same test. Both
        // loops must skip the same entries: of three with one forRunOnly, the count is 2 and two
        // follow, which is what the reader expects.
        for (ListElement* e = list.First(); e; e = e->NextElement())
            count += static_cast<const SSLCertificateEntry*>(e)->forRunOnly ? 0 : 1;
        WriteNative32(file, count);
        for (ListElement* e = list.First(); e; e = e->NextElement())
            if (!static_cast<const SSLCertificateEntry*>(e)->forRunOnly)
                static_cast<const SSLCertificateEntry*>(e)->Write(file, personal);
    });
}

bool SecurityManager::SaveStore()
{
    if (SecurityPreferences::Directory().empty())
        return false;
    bool written = true;
    // The write stands to the left of && so that it runs even after an earlier one failed; the
    // result is true only if every attempted write succeeded.
    if (m_settingsLoaded)
        written = WriteSettings() && written;
    if (m_personalLoaded)
        written = WriteCertificateFile(true) && written;
    if (m_authoritiesLoaded)
        written = WriteCertificateFile(false) && written;
    m_storeVersion = kStoreVersion;
    return written;
}
