// ssl/store/SecurityManager.cpp
// The live manager and its editing copy, cipher lists and certificate entries.
#include "ssl/store/SecurityManager.h"

#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ssl/suites/SSLGlobals.h"

namespace {

// Stands for one reference, the 1 a new manager starts with; it is given up on commit or in
// DestroySecurityManager.
SecurityManager* g_live = nullptr;
// Either the copy made by CreateSecurityEditCopy or a manager marked for the length of a password
// prompt.
SecurityManager* g_editCopy = nullptr;

// Counts from 0 and gives null when n is at or past the end of the list.
ListElement* Nth(const LinkedList& list, uint32_t n)
{
    ListElement* element = list.First();
    for (uint32_t i = 0; element && i < n; ++i)
        element = element->NextElement();
    return element;
}

std::string Part(const SSLVectorList16& components, uint32_t index)
{
    const SSLByteVector16& part = components.Item(index);
    return std::string(reinterpret_cast<const char*>(part.Bytes()), part.Length());
}

}  // namespace

// The default settings pointer refers into this same object, so a member-by-member copy would go
// on using the other manager's cipher lists.
SecurityManager::SecurityManager(bool load) : m_default(&m_own)
{
    // No file bit is set, so only the settings are read; FindEntry asks for a certificate file
    // when an entry is first needed.
    if (load)
        LoadStore(0);
}

SecurityManager::~SecurityManager()
{
    m_personal.Clear();
    m_authorities.Clear();
    m_descriptors.Clear();
    // A manager can be deleted while still marked, so both process-wide pointers are cleared here
    // and cannot be left pointing at freed memory.
    if (g_editCopy == this)
        g_editCopy = nullptr;
    if (g_live == this)
        g_live = nullptr;
}

void SecurityManager::Release()
{
    // The count starts at 1, so a creator that never added a reference deletes the manager with
    // its first Release. The caller must not touch the manager afterwards.
    if (--m_references < 1)
        delete this;
}

SecurityManager* SecurityManager::Live()
{
    return g_live;
}

SecurityManager* SecurityManager::EditCopy()
{
    return g_editCopy;
}

// No reference is added for the caller. Whoever keeps the pointer beyond a possible commit must
// call AddReference, since the commit releases the old live manager. Null when the allocation
// fails.
SecurityManager* SecurityManager::LiveOrCreate()
{
    if (!g_live)
        g_live = new (std::nothrow) SecurityManager(true);
    return g_live;
}

void SecurityManager::SetEditCopy(SecurityManager* manager)
{
    g_editCopy = manager;
}

void SecurityManager::SetProtocols(bool ssl2, bool ssl3, bool tls1)
{
    m_ssl2 = ssl2;
    m_ssl3 = ssl3;
    m_tls1 = tls1;
    m_anyProtocol = ssl2 || ssl3 || tls1;
}

void SecurityManager::SetUpSettings()
{
    // The descriptors, id lists and availability flags come once from the SSL globals.
    m_own.compression.Resize(1);
    m_certificatesAvailable = false;
    m_tripleDesAvailable = false;
    // Failing here leaves the built mark unset, so a later call can still build the lists.
    if (!InitSSLGlobals()) {
        m_unavailable = true;
        return;
    }
    m_unavailable = false;
    // A second pass would append every descriptor to the list again.
    if (m_descriptorsBuilt)
        return;
    m_descriptorsBuilt = true;
    SetProtocols(false, true, true);
    m_passwordMode = 1;
    m_cacheTime = 0;
    // The numbers run upward until there is no further descriptor. The list order matters: later
    // means stronger, and positions given to SetCiphers count along it.
    for (int n = 0;; ++n) {
        SSLCipherDescriptor* descriptor = MakeCipherSuiteDescriptor(n);
        if (!descriptor)
            break;
        descriptor->AppendTo(&m_descriptors);
    }
    m_certificatesAvailable = SSLGlobals::CertificatePrototype() != nullptr;
    m_tripleDesAvailable = SSLGlobals::TripleDes() != nullptr;
    uint32_t ids = 0, kinds = 0;
    // The first pass only counts, so that both id lists get their final size before the second
    // pass fills them.
    for (ListElement* e = m_descriptors.First(); e; e = e->NextElement())
        static_cast<SSLCipherDescriptor*>(e)->IsSSLv2() ? ++kinds : ++ids;
    m_allIds.Resize(ids);
    m_allKinds.Resize(kinds);
    // The same counters now serve as the next free index of each list.
    ids = kinds = 0;
    for (ListElement* e = m_descriptors.First(); e; e = e->NextElement()) {
        auto* d = static_cast<SSLCipherDescriptor*>(e);
        if (d->IsSSLv2())
            m_allKinds.Item(kinds++) = d->v2Kind;
        else
            m_allIds.Item(ids++) = d->cipherId;
    }
}

void SecurityManager::DefaultSettings()
{
    // The suites with encryption, strongest (last) first.
    SSLCipherPreferences& settings = MutableSettings();
    settings.enabledV3.Resize(0);
    settings.enabledV2.Resize(0);
    uint32_t ids = 0, kinds = 0;
    for (ListElement* e = m_descriptors.Last(); e; e = e->PrevElement()) {
        auto* d = static_cast<SSLCipherDescriptor*>(e);
        // Both branches ask for at least 5: a suite without an export limit is judged by its key
        // length, one with a limit by its export key bytes. A limited suite with 4 export key
        // bytes is left out even if its key length is 16.
        const bool encrypts = d->exportRsaLimit == 0 ? d->keyLength >= 5 : d->exportKeyBytes > 4;
        if (!encrypts)
            continue;
        if (d->IsSSLv2()) {
            settings.enabledV2.Resize(kinds + 1);
            settings.enabledV2.Item(kinds++) = d->v2Kind;
        } else {
            settings.enabledV3.Resize(ids + 1);
            settings.enabledV3.Item(ids++) = d->cipherId;
        }
    }
    // Walking the list backwards has already produced the offering order, so the active lists are
    // plain copies.
    settings.activeV3.Assign(settings.enabledV3);
    settings.activeV2.Assign(settings.enabledV2);
}

// Major 2 counts the SSLv2 descriptors; every other value counts the rest.
uint32_t SecurityManager::DescriptorCount(int major) const
{
    uint32_t count = 0;
    for (ListElement* e = m_descriptors.First(); e; e = e->NextElement())
        if (static_cast<SSLCipherDescriptor*>(e)->IsSSLv2() == (major == 2))
            ++count;
    return count;
}

SSLCipherDescriptor* SecurityManager::GetDescriptor(const SSLProtocolVersion& version, uint32_t n) const
{
    if (version.Major() != 2 && version.Major() != 3)
        return nullptr;
    const bool v2 = version.Major() == 2;
    uint32_t seen = 0;
    for (ListElement* e = m_descriptors.First(); e; e = e->NextElement()) {
        auto* d = static_cast<SSLCipherDescriptor*>(e);
        // The counter moves only on descriptors of the asked kind, because the comparison before
        // it stops the test. In a list of v3, v2, v3, version 3 with n = 1 gives the third
        // element.
        if (d->IsSSLv2() == v2 && seen++ == n)
            return d;
    }
    return nullptr;
}

bool SecurityManager::GetCipherName(const SSLProtocolVersion& version, uint32_t n, std::string& text,
                                    bool& enabled) const
{
    text.clear();
    enabled = false;
    const SSLCipherDescriptor* d = GetDescriptor(version, n);
    if (!d)
        return false;
    text = d->description ? d->description : "";
    // Answers from the enabled lists, which hold the user's choice, not from the active ones.
    enabled = d->IsSSLv2() ? Settings().enabledV2.Contains(d->v2Kind) : Settings().enabledV3.Contains(d->cipherId);
    return true;
}

void SecurityManager::SetCiphers(const SSLProtocolVersion& version, uint32_t count, const uint32_t* positions)
{
    if (version.Major() != 2 && version.Major() != 3)
        return;
    SSLCipherPreferences& settings = MutableSettings();
    const bool v2 = version.Major() == 2;
    // The positions from the last to the first; a position without descriptor is left out.
    uint32_t made = 0;
    v2 ? settings.enabledV2.Resize(0) : settings.enabledV3.Resize(0);
    // Positions count from the weakest suite, so ascending input has to be reversed to put the
    // strongest first: 0, 2, 5 is stored as the suites at 5, 2, 0.
    for (uint32_t i = count; i-- > 0;) {
        const SSLCipherDescriptor* d = GetDescriptor(version, positions[i]);
        if (!d)
            continue;
        if (v2) {
            settings.enabledV2.Resize(made + 1);
            settings.enabledV2.Item(made++) = d->v2Kind;
        } else {
            settings.enabledV3.Resize(made + 1);
            settings.enabledV3.Item(made++) = d->cipherId;
        }
    }
    // Only the lists of the given version change; the other version keeps its choice.
    if (v2)
        settings.activeV2.Assign(settings.enabledV2);
    else
        settings.activeV3.Assign(settings.enabledV3);
}

// Loads the file on demand, so even a first lookup sees the stored entries. The entry stays with
// its list, and the pointer ends with DeleteEntry.
SSLCertificateEntry* SecurityManager::FindEntry(bool personal, uint32_t n)
{
    LoadStore(personal ? PersonalFile : AuthorityFile);
    return static_cast<SSLCertificateEntry*>(Nth(personal ? m_personal : m_authorities, n));
}

// Counts what is in memory and, unlike FindEntry, loads nothing; the file must have been loaded
// before for the number to mean the stored entries.
uint32_t SecurityManager::EntryCount(bool personal) const
{
    return static_cast<uint32_t>((personal ? m_personal : m_authorities).Count());
}

// The entry must come from new and is no longer the caller's to free, as DeleteEntry deletes it.
void SecurityManager::AddAuthority(SSLCertificateEntry* entry)
{
    if (entry)
        entry->AppendTo(&m_authorities);
}

void SecurityManager::MakeDisplayName(const SSLVectorList16& components, std::string& text)
{
    text.clear();
    if (components.Count() <= 4)
        return;
    // The first part with text wins. With 0 empty, 2 = "B" and 3 = "C" the result is "B, C"; with
    // 2 empty as well it is "C"; part 1 is the last resort.
    for (uint32_t index : {0u, 2u, 3u, 1u}) {
        const std::string part = Part(components, index);
        if (part.empty())
            continue;
        text = part;
        if (index == 2 && !Part(components, 3).empty())
            text += ", " + Part(components, 3);
        return;
    }
}

bool SecurityManager::GetEntryName(bool personal, uint32_t n, std::string& text)
{
    text.clear();
    SSLCertificateEntry* entry = FindEntry(personal, n);
    if (!entry)
        return false;
    if (entry->nickname.Length() > 0) {
        text.assign(reinterpret_cast<const char*>(entry->nickname.Bytes()), entry->nickname.Length());
        return true;
    }
    SSLVectorList16 components;
    // Without a certificate the component list stays empty and so does the text, yet the result is
    // true because the entry exists.
    if (SSLCertificate* certificate = entry->Certificate())
        certificate->GetSubjectParts(0, components);
    MakeDisplayName(components, text);
    return true;
}

SSLCertificate* SecurityManager::GetEntryCertificate(bool personal, uint32_t n, uint16_t* first, uint16_t* second,
                                                     SSLCertificateInfo* info)
{
    SSLCertificateEntry* entry = FindEntry(personal, n);
    // Set before the entry is tested, so the callers get defined values even when there is no such
    // entry.
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    if (!entry)
        return nullptr;
    if (!personal) {
        if (first)
            *first = entry->warn;
        if (second)
            *second = entry->deny;
    } else if (info) {
        // Filled before the certificate is parsed: a key still waiting for its certificate returns
        // null but has its nickname and key id in info.
        info->nickname.assign(reinterpret_cast<const char*>(entry->nickname.Bytes()), entry->nickname.Length());
        info->keyId.Assign(entry->keyId);
    }
    return entry->Certificate();
}

bool SecurityManager::GetEntrySubjectNames(bool personal, uint32_t n, SSLVectorList16& list)
{
    list.Resize(0);
    SSLCertificate* certificate = GetEntryCertificate(personal, n, nullptr, nullptr, nullptr);
    if (!certificate)
        return false;
    certificate->GetSubjectParts(0, list);
    return true;
}

bool SecurityManager::GetEntryInfo(bool personal, uint32_t n, SSLCertificateInfo& info)
{
    info.Clear();
    SSLCertificateEntry* entry = FindEntry(personal, n);
    if (!entry)
        return false;
    SSLCertificate* certificate = entry->Certificate();
    if (!certificate) {
        // A private key waiting for its certificate.
        info.keyOnly = personal;
        info.keyName.assign(reinterpret_cast<const char*>(entry->nickname.Bytes()), entry->nickname.Length());
        info.keyFingerprint.Assign(entry->keyId);
        // For an authority the same path means that its certificate does not decode, which counts
        // as a failure.
        return personal;
    }
    certificate->GetInfo(0, info);
    return true;
}

// Changes the entry in memory only; an unknown position is ignored.
void SecurityManager::SetAuthorityFlags(uint32_t n, uint16_t warn, uint16_t deny)
{
    if (SSLCertificateEntry* entry = FindEntry(false, n)) {
        entry->warn = warn;
        entry->deny = deny;
    }
}

void SecurityManager::DeleteEntry(bool personal, uint32_t n)
{
    if (SSLCertificateEntry* entry = FindEntry(personal, n)) {
        // Unlinked first, so that the list does not keep a pointer to freed memory. Later entries
        // move up by one, so several deletions must go from the highest position down.
        entry->Unlink();
        delete entry;
    }
}

// The directories "/a" and "/a/" both give "/a/b" for the name "b"; without a directory the bare
// name is returned.
std::string SecurityManager::StorePath(const char* directory, const char* name)
{
    if (!directory || !*directory)
        return name ? name : "";
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    return path + (name ? name : "");
}

bool CreateSecurityEditCopy()
{
    // An existing copy is kept with its uncommitted changes instead of being loaded afresh.
    if (g_editCopy)
        return true;
    auto* copy = new (std::nothrow) SecurityManager(false);
    if (!copy)
        return false;
    copy->LoadStore(SecurityManager::BothFiles);
    // Published only after loading, so EditCopy does not hand out a half-loaded manager.
    g_editCopy = copy;
    return true;
}

bool CommitSecurityEditCopy()
{
    SecurityManager* copy = g_editCopy;
    if (!copy)
        return true;
    copy->m_anyProtocol = copy->m_ssl2 || copy->m_ssl3 || copy->m_tls1;
    if (SecurityManager* old = g_live) {
        g_live = nullptr;
        // A count of 1 means that only the process-wide pointer still holds the old manager; only
        // then may its cached key move on.
        if (old->m_references <= 1) {
            // Modes 0 and 2 keep a password, while mode 1 drops it after use, so going from 2 to 1
            // carries nothing over. A key the copy already holds is not replaced. The cache time
            // moves along, so the lifetime is not restarted.
            const bool keeps = [](uint16_t mode) { return mode == 0 || mode == 2; }(old->m_passwordMode) &&
                (copy->m_passwordMode == 0 || copy->m_passwordMode == 2);
            if (keeps && old->HasCachedKey() && !copy->HasCachedKey()) {
                copy->m_cachedKey.Assign(old->m_cachedKey);
                copy->m_cacheTime = old->m_cacheTime;
            }
        }
        // Connections with their own reference keep using the old manager until the last of them
        // releases it.
        old->Release();
    }
    g_live = copy;
    g_editCopy = nullptr;
    // The copy is already live at this point, so after a failed save the new settings still apply
    // in memory.
    const bool saved = copy->SaveStore();
    if (!copy->m_anyProtocol)
        DestroySSLGlobals();
    return saved;
}

void DropSecurityEditCopy()
{
    if (SecurityManager* copy = g_editCopy) {
        g_editCopy = nullptr;
        copy->Release();
    }
}

void CheckSecurityPasswordTimeout()
{
    // Both managers can hold a cached password of their own, each with its own mode and time.
    if (g_live)
        g_live->ForgetPasswordIfDue();
    if (g_editCopy)
        g_editCopy->ForgetPasswordIfDue();
}

void DestroySecurityManager()
{
    DropSecurityEditCopy();
    if (SecurityManager* live = g_live) {
        g_live = nullptr;
        live->Release();
    }
}
