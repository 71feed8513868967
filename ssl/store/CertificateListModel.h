// ssl/store/CertificateListModel.h
// What the certificates dialog lists and shows, and what its OK, Cancel and Delete buttons do.
#pragma once

#include "ssl/items/SSLProtocolVersion.h"

#include <cstdint>
#include <string>
#include <vector>

class SSLByteVector;
class SSLCertificate;
class SSLCertificateChain;
class SSLCertificateEntry;
class SSLCertificateInfo;

// The dialog-side state of one store entry, loaded from the store when the entry is first shown.
struct CertificateListEntry {
    bool visited = false;
    bool deleted = false;
    bool warn = false;
    bool deny = false;
    uint32_t spare = 0;
};

// Made by the caller for one dialog run. The store lists work on the security manager's editing
// copy; changes reach it only through OK, and the caller commits or drops the copy afterwards.
class CertificateListModel : public SSLProtocolVersion {
public:
    enum Kind : uint8_t {
        StoreList = 0,
        Chain = 1,
        ClientKeyChoice = 2,
        SingleCertificate = 4
    };
    enum Action : uint32_t {
        Ok = 0,
        Cancel = 1,
        Delete = 2
    };
    static constexpr uint32_t kPersonalMode = 10733;
    static constexpr uint32_t kAuthorityMode = 10734;

    explicit CertificateListModel(uint32_t mode);
    CertificateListModel(const CertificateListModel&) = delete;
    CertificateListModel& operator=(const CertificateListModel&) = delete;
    ~CertificateListModel();

    // The text of list item n; false past the end.
    bool GetItem(std::string& text, uint32_t n);
    void SetSelected(int32_t n) { m_selected = n; }
    int32_t Selected() const { return m_selected; }
    // The three texts of the selected item and, with the check boxes shown, their two states.
    void GetDescription(SSLByteVector& description, SSLByteVector& subject, SSLByteVector& issuer, bool& allow,
                        bool& warn);
    void SetFlags(bool warn, bool allow);
    // 1 when the dialog closes, 2 when it removes the selected item, 0 when nothing happened.
    uint32_t DoAction(uint32_t action);

    bool ShowFlags() const { return m_showFlags; }
    uint16_t MessageId() const { return m_messageId; }
    uint16_t TitleId() const { return m_titleId; }
    uint8_t ListKind() const { return m_kind; }
    uint8_t ListId() const { return m_listId; }
    bool Accepted() const { return m_accepted; }
    uint32_t EntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    const CertificateListEntry* Entry(uint32_t n) const { return n < m_entries.size() ? &m_entries[n] : nullptr; }

    // What the question modes show (none owned except the texts).
    void SetCipherDescription(const std::string& text) { m_cipherDescription = text; }
    void SetServerName(const std::string& text) { m_serverName = text; }
    void SetCertificate(SSLCertificate* certificate) { m_certificate = certificate; }
    void SetChain(const SSLCertificateChain* chain) { m_chain = chain; }
    void SetClientKeys(const std::vector<SSLCertificateEntry*>* keys) { m_clientKeys = keys; }
    void SetInfo(const SSLCertificateInfo* info) { m_info = info; }
    // Delete then installs the last certificate of the chain as an authority instead (no mode
    // of the table sets it; a caller that offers the install sets it).
    void SetInstallOnDelete(bool install) { m_installOnDelete = install; }
    bool InstallOnDelete() const { return m_installOnDelete; }
    // The result bits of the last install through Delete (0 also when none ran).
    uint32_t InstallResult() const { return m_installResult; }

private:
    bool Personal() const { return m_listId == 1; }
    // The store index of the selected entry among those not deleted, or -1.
    int32_t SelectedStoreIndex() const;
    // Delete with install on delete: the chain's last certificate into the store as an
    // authority, with the current flags; 1 (the dialog closes), or 0 without a chain.
    uint32_t InstallLastOfChain();
    void AppendConnectionLine(SSLByteVector& description) const;

    std::string m_cipherDescription;
    std::string m_serverName;
    SSLCertificate* m_certificate = nullptr;
    const SSLCertificateChain* m_chain = nullptr;
    const std::vector<SSLCertificateEntry*>* m_clientKeys = nullptr;
    const SSLCertificateInfo* m_info = nullptr;
    uint16_t m_titleId = 0;
    uint16_t m_messageId = 0;
    bool m_showFlags = false;
    bool m_installOnDelete = false;
    uint8_t m_listId = 0;
    uint8_t m_kind = StoreList;
    int32_t m_selected = -1;
    std::vector<CertificateListEntry> m_entries;
    bool m_currentWarn = false;
    bool m_currentDeny = false;
    bool m_accepted = false;
    uint32_t m_installResult = 0;
};
