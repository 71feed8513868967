// tools/tirel-ui/ToolCertificateList.cpp
// The certificates dialog's list for the tool: the store lists of the editing copy, or two made-up certificates for the question modes.
#include "ToolCertificateList.h"

#include "StepRunner.h"

#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"

#include <string>

namespace {

// Feeds a certificate dialog with rows, either two fixed examples or one of the two lists read
// from SecurityManager::EditCopy(). The constructor fills m_entries once; after that, row numbers
// pass through Shown, which skips entries marked deleted. SetFlags and DoAction(Delete) only mark
// entries, and nothing reaches the copy until DoAction(Ok) prints the marks and applies them.
// SetSelected has to come first, because the description, the flags and a deletion all work on
// m_selected, which starts at -1.
struct ModeRow {
    int mode;
    uint16_t title;
    uint16_t message;
    bool flags;
};

constexpr ModeRow kModes[] = {
    {1, 21303, 21288, true},  {2, 21304, 21289, false},  {3, 21305, 21309, false},     {4, 21306, 21291, false},
    {5, 21307, 21293, false}, {6, 21308, 21312, false},  {7, 21314, 21321, false},     {8, 21314, 21315, false},
    {9, 21336, 21330, true},  {10, 21377, 21378, false}, {10733, 21251, 21286, false}, {10734, 21250, 21287, true},
};

}  // namespace

ToolCertificateList::ToolCertificateList(int mode)
{
    // A mode that is not in the table keeps both ids at 0 and the flags hidden.
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) {
            m_title = row.title;
            m_message = row.message;
            m_showFlags = row.flags;
        }
    }
    m_store = mode == 10733 || mode == 10734;
    m_personal = mode == 10733;
    if (!m_store) {
        m_entries.push_back({QStringLiteral("Example server certificate"), 0});
        m_entries.push_back({QStringLiteral("Example authority"), 1});
        return;
    }
    SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    std::string name;
    // Reading stops at the first index without a name. n is kept as the store index, since row
    // numbers shift once an entry is marked deleted.
    for (uint32_t n = 0; copy->GetEntryName(m_personal, n, name); ++n) {
        Entry entry {QString::fromLatin1(name.c_str()), n};
        if (const SSLCertificateEntry* stored = copy->FindEntry(m_personal, n)) {
            entry.warn = stored->warn != 0;
            entry.deny = stored->deny != 0;
        }
        m_entries.push_back(entry);
    }
}

// With entries A, B and C and B deleted, n = 1 passes A, skips B without counting it and returns
// C.
ToolCertificateList::Entry* ToolCertificateList::Shown(int n)
{
    if (n < 0)
        return nullptr;
    for (Entry& entry : m_entries) {
        if (!entry.deleted && n-- == 0)
            return &entry;
    }
    return nullptr;
}

bool ToolCertificateList::GetItem(QString& text, int n)
{
    const Entry* entry = Shown(n);
    if (!entry)
        return false;
    text = entry->name;
    return true;
}

void ToolCertificateList::GetDescription(QString& description, QString& subject, QString& issuer, bool& allow,
                                         bool& warn)
{
    description.clear();
    subject.clear();
    issuer.clear();
    allow = warn = false;
    const Entry* entry = Shown(m_selected);
    if (!entry)
        return;
    subject = entry->name;
    description = entry->name;
    if (m_showFlags) {
        allow = !entry->deny;
        warn = entry->warn;
    }
}

void ToolCertificateList::SetFlags(bool warn, bool allow)
{
    if (Entry* entry = Shown(m_selected)) {
        entry->warn = warn;
        entry->deny = !allow;
        entry->changed = true;
    }
}

unsigned ToolCertificateList::DoAction(unsigned action)
{
    if (action == Delete) {
        Entry* entry = Shown(m_selected);
        if (!entry)
            return NothingDeleted;
        entry->deleted = true;
        // The rows below move up, so the same number now selects the next entry. Only when the
        // last row went does the selection step back.
        if (!Shown(m_selected) && m_selected > 0)
            --m_selected;
        return ItemRemoved;
    }
    if (action != Ok)
        return action == Cancel ? CloseDialog : NothingDeleted;
    SecurityManager* copy = m_store ? SecurityManager::EditCopy() : nullptr;
    // Deleting from the end keeps the earlier store indexes valid.
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        // A deleted entry's flag changes are dropped. Flags share the backward pass: index 4 is
        // written before index 2 is deleted, so its number still fits.
        if (entry->deleted) {
            StepRunner::Print(std::string("call DeleteEntry ") + (m_personal ? "personal " : "authority ") +
                              std::to_string(entry->storeIndex));
            if (copy)
                copy->DeleteEntry(m_personal, entry->storeIndex);
        } else if (entry->changed && !m_personal) {
            StepRunner::Print("call SetAuthorityFlags " + std::to_string(entry->storeIndex) + " " +
                              std::to_string(entry->warn ? 1 : 0) + " " + std::to_string(entry->deny ? 1 : 0));
            // The question modes have no copy, so their calls are printed but not made.
            if (copy)
                copy->SetAuthorityFlags(entry->storeIndex, entry->warn ? 1 : 0, entry->deny ? 1 : 0);
        }
    }
    return CloseDialog;
}
