// ssl/store/CertificateListModel.cpp
// The certificates dialog's model: modes, list items, the selected item's texts and the three actions.
#include "ssl/store/CertificateListModel.h"

#include "ssl/certs/CertificateDescription.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/vectors/SSLCertificateChain.h"

#include <QCoreApplication>

namespace {

// One row per dialog mode. The kind value is stored straight into m_kind, so it must equal a Kind
// enumerator: 0 StoreList, 1 Chain, 2 ClientKeyChoice, 4 SingleCertificate. A list of 1 is what
// makes Personal() true.
struct ModeRow {
    uint32_t mode;
    uint16_t title;
    uint16_t message;
    uint8_t kind;
    bool showFlags;
    uint8_t list;
};

// Only the last two rows are store lists. Modes 7 and 8 share title 21314 but differ in kind, so
// mode 7 walks a chain while mode 8 describes one certificate.
constexpr ModeRow kModes[] = {
    {1, 21303, 21288, 1, true, 0},
    {2, 21304, 21289, 1, false, 0},
    {3, 21305, 21309, 2, false, 0},
    {4, 21306, 21291, 1, false, 0},
    {5, 21307, 21293, 1, false, 0},
    {6, 21308, 21312, 4, false, 0},
    {7, 21314, 21321, 1, false, 0},
    {8, 21314, 21315, 4, false, 0},
    {9, 21336, 21330, 1, true, 0},
    {10, 21377, 21378, 1, false, 0},
    {CertificateListModel::kPersonalMode, 21251, 21286, 0, false, 1},
    {CertificateListModel::kAuthorityMode, 21250, 21287, 0, true, 0},
};

// A certificate's list text: its display name, else its first non-empty subject part.
std::string DisplayName(const SSLVectorList16& parts)
{
    std::string text;
    // If the subject parts are all empty too, the result stays empty, and GetItem still returns
    // true for that item.
    SecurityManager::MakeDisplayName(parts, text);
    for (uint32_t i = 0; text.empty() && i < parts.Count(); ++i)
        text.assign(reinterpret_cast<const char*>(parts.Item(i).Bytes()), parts.Item(i).Length());
    return text;
}

}  // namespace

// Copies the row of the mode into the members. A mode without a row keeps the member defaults: a
// store list of authorities, with title and message 0 and no flags.
CertificateListModel::CertificateListModel(uint32_t mode)
{
    for (const ModeRow& row : kModes) {
        if (row.mode != mode)
            continue;
        m_titleId = row.title;
        m_messageId = row.message;
        m_kind = row.kind;
        m_showFlags = row.showFlags;
        m_listId = row.list;
    }
}

CertificateListModel::~CertificateListModel() = default;

// Meant to be called with n counting up from 0 until it returns false. For a store list that first
// false also sets the number of entries, which selection, flags and OK all depend on.
bool CertificateListModel::GetItem(std::string& text, uint32_t n)
{
    text.clear();
    switch (m_kind) {
    case StoreList: {
        SecurityManager* manager = SecurityManager::EditCopy();
        if (manager && manager->GetEntryName(Personal(), n, text))
            return true;
        // The first n without a name is the entry count: names for 0, 1 and 2 and none for 3 give
        // three entries. Later walks keep the existing entries, so their deleted marks and flags
        // survive.
        if (m_entries.empty())
            m_entries.resize(n);
        return false;
    }
    case Chain: {
        if (!m_certificate || n >= m_certificate->Count())
            return false;
        SSLVectorList16 parts;
        m_certificate->GetSubjectParts(n, parts);
        text = DisplayName(parts);
        return true;
    }
    case ClientKeyChoice: {
        if (!m_clientKeys || n >= m_clientKeys->size())
            return false;
        SSLCertificateEntry* entry = (*m_clientKeys)[n];
        // A nickname wins over the certificate's subject. A key with neither still returns true
        // with empty text, so the keys after it stay reachable.
        if (entry->nickname.Length() > 0) {
            text.assign(reinterpret_cast<const char*>(entry->nickname.Bytes()), entry->nickname.Length());
        } else if (SSLCertificate* certificate = entry->Certificate()) {
            SSLVectorList16 parts;
            certificate->GetSubjectParts(0, parts);
            text = DisplayName(parts);
        }
        return true;
    }
    default:
        return false;
    }
}

// Deleted entries stay in m_entries until OK, so list positions and store indexes drift apart.
// With four entries and entry 1 deleted, selection 2 skips it and gives store index 3.
int32_t CertificateListModel::SelectedStoreIndex() const
{
    if (m_selected < 0)
        return -1;
    int32_t seen = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].deleted)
            continue;
        if (seen == m_selected)
            return static_cast<int32_t>(i);
        ++seen;
    }
    return -1;
}

void CertificateListModel::AppendConnectionLine(SSLByteVector& description) const
{
    if (!m_serverName.empty()) {
        description.AppendString(m_serverName.c_str());
        description.AppendString("\r\n");
    }
    // 3.1 and later are TLS: 3.1 shows as 1.0.
    const bool tls = Major() > 3 || (Major() == 3 && Minor() > 0);
    int major = Major();
    int minor = Minor();
    if (tls) {
        // Major 3 becomes 1, and then the minor drops by one: 3.3 shows as TLS v1.2. Version 3.0
        // does not get here and shows as SSL v3.0.
        major -= 2;
        if (major == 1)
            minor -= 1;
    }
    const QByteArray connection = QCoreApplication::translate("SSL6", "Connection").toUtf8();
    description.AppendFormat("%s : %s v%d.%d   ", connection.constData(), tls ? "TLS" : "SSL", major, minor);
    description.AppendString(m_cipherDescription.c_str());
    description.AppendString("\r\n\r\n");
}

// The outputs are cleared first, so each early return leaves empty texts and both flags false. The
// kind decides where the certificate comes from; the shared tail then writes the texts.
void CertificateListModel::GetDescription(SSLByteVector& description, SSLByteVector& subject, SSLByteVector& issuer,
                                          bool& allow, bool& warn)
{
    description.Resize(0);
    subject.Resize(0);
    issuer.Resize(0);
    allow = false;
    warn = false;
    if (m_selected < 0)
        return;
    SSLCertificateInfo own;
    const SSLCertificateInfo* info = nullptr;
    bool entryWarn = m_currentWarn, entryDeny = m_currentDeny;
    switch (m_kind) {
    case StoreList: {
        SecurityManager* manager = SecurityManager::EditCopy();
        const int32_t index = SelectedStoreIndex();
        if (!manager || index < 0 || !manager->GetEntryInfo(Personal(), static_cast<uint32_t>(index), own))
            return;
        CertificateListEntry& entry = m_entries[static_cast<size_t>(index)];
        // The store's flags are read only on the first visit. After that the entry's own copy
        // counts, so a change made through SetFlags is still there when the user comes back to the
        // entry.
        if (!entry.visited) {
            uint16_t first = 0, second = 0;
            manager->GetEntryCertificate(Personal(), static_cast<uint32_t>(index), &first, &second, nullptr);
            entry.warn = first != 0;
            entry.deny = second != 0;
            entry.visited = true;
        }
        entryWarn = entry.warn;
        entryDeny = entry.deny;
        // Keeps the current flags in step with the shown entry.
        m_currentWarn = entryWarn;
        m_currentDeny = entryDeny;
        info = &own;
        break;
    }
    case Chain:
        if (!m_certificate || static_cast<uint32_t>(m_selected) >= m_certificate->Count())
            return;
        m_certificate->GetInfo(static_cast<uint32_t>(m_selected), own);
        info = &own;
        break;
    case ClientKeyChoice: {
        if (!m_clientKeys || static_cast<size_t>(m_selected) >= m_clientKeys->size())
            return;
        SSLCertificate* certificate = (*m_clientKeys)[static_cast<size_t>(m_selected)]->Certificate();
        if (!certificate)
            return;
        certificate->GetInfo(0, own);
        info = &own;
        break;
    }
    case SingleCertificate:
        info = m_info;
        break;
    default:
        break;
    }
    if (!info)
        return;
    if (!m_cipherDescription.empty())
        AppendConnectionLine(description);
    DescribeCertificate(*info, description, subject, issuer);
    if (m_showFlags) {
        // The store keeps a deny flag while the dialog shows allow, hence the inversion here and
        // in SetFlags. Modes without check boxes leave both outputs false.
        allow = !entryDeny;
        warn = entryWarn;
    }
}

// For other kinds only the current flags change, and InstallLastOfChain reads them from there. For
// a store list the entry changes too, but OK writes it back only if GetDescription has visited it.
void CertificateListModel::SetFlags(bool warn, bool allow)
{
    m_currentWarn = warn;
    m_currentDeny = !allow;
    if (m_kind != StoreList)
        return;
    const int32_t index = SelectedStoreIndex();
    if (index < 0)
        return;
    m_entries[static_cast<size_t>(index)].warn = warn;
    m_entries[static_cast<size_t>(index)].deny = !allow;
}

uint32_t CertificateListModel::DoAction(uint32_t action)
{
    switch (action) {
    case Ok:
        m_accepted = true;
        if (m_kind == StoreList) {
            SecurityManager* manager = SecurityManager::EditCopy();
            // From the last entry back, so a removal never moves an entry still to be written.
            for (size_t i = m_entries.size(); manager && i-- > 0;) {
                const CertificateListEntry& entry = m_entries[i];
                // An unvisited entry holds default flags, not the store's, so writing it back
                // would clear the warn and deny settings of an authority nobody looked at.
                if (!entry.visited)
                    continue;
                if (entry.deleted)
                    manager->DeleteEntry(Personal(), static_cast<uint32_t>(i));
                else if (!Personal())
                    manager->SetAuthorityFlags(static_cast<uint32_t>(i), entry.warn ? 1 : 0, entry.deny ? 1 : 0);
            }
            // The indexes no longer match the store after removals; the next GetItem walk sizes
            // the list afresh.
            m_entries.clear();
        } else {
            // Turns the selection into a count from 1: the first item becomes 1, and no selection
            // (-1) becomes 0.
            ++m_selected;
        }
        return 1;
    case Cancel:
        m_accepted = false;
        return 1;
    case Delete: {
        // Tested before the kind, because the install takes its certificate from m_chain and needs
        // no store list.
        if (m_installOnDelete)
            return InstallLastOfChain();
        if (m_kind != StoreList)
            return 0;
        const int32_t index = SelectedStoreIndex();
        if (index < 0)
            return 0;
        CertificateListEntry& entry = m_entries[static_cast<size_t>(index)];
        // Only a mark; the editing copy is untouched until OK, so Cancel leaves the entry in the
        // store.
        entry.deleted = true;
        // A deleted entry is always written back at OK, visited or not.
        entry.visited = true;
        // The selection is a position among undeleted entries. Deleting the first of three keeps
        // position 0, which now means the former second; deleting the last moves position 2 to 1.
        bool later = false;
        for (size_t i = static_cast<size_t>(index) + 1; i < m_entries.size() && !later; ++i)
            later = !m_entries[i].deleted;
        // Back by one only when nothing undeleted follows; deleting the only entry leaves 0.
        if (!later && m_selected > 0)
            --m_selected;
        return 2;
    }
    default:
        return 0;
    }
}

uint32_t CertificateListModel::InstallLastOfChain()
{
    if (!m_chain || m_chain->Count() == 0)
        return 0;
    const SSLByteVector& last = m_chain->Item(m_chain->Count() - 1);
    if (last.Length() == 0)
        return 0;
    // A chain of one, so that only the last certificate is imported and the caller's chain stays
    // as it is.
    SSLCertificateChain top;
    top.Resize(1);
    top.Item(0).AssignBytes(last.Bytes(), last.Length());
    // Acceptance follows the deny flag alone. Whether the install worked is told by
    // InstallResult(), and the dialog closes either way.
    m_accepted = !m_currentDeny;
    // The import works on an editing copy of its own and makes it the live store when the
    // install succeeds; an editing copy of the settings pages is set aside meanwhile.
    const CertificateInstallOutcome outcome = ImportCertificates(kInstallAuthority, top, m_currentWarn, m_currentDeny);
    m_installResult = outcome.bits;
    return 1;
}
