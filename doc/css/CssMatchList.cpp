// doc/css/CssMatchList.cpp
// The cascade's result list: slots by property and pseudo mask, heaviest declaration first.
#include "doc/css/CssMatchList.h"

#include "core/memory/MemoryManager.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"

#include <algorithm>

namespace {

// The page pseudo code of :first, as the declarations of a :first page rule carry it.
constexpr uint32_t kFirstPage = 2049;

// Exactly one bit must be set: 8 (hover) counts, 12 (active and hover together) does not, so a
// plain declaration never takes over an entry with a combined mask.
bool IsDynamicPseudo(uint32_t mask)
{
    return mask == 1 || mask == 2 || mask == 4 || mask == 8;
}

}  // namespace

CssMatchList::~CssMatchList()
{
    Clear();
}

uint32_t CssMatchList::CascadeWeight(const CssDecl& decl, int weight)
{
    // The base is at most 32767. With weight 100 a plain declaration gets 100 and an important one
    // 15725; important ones win as long as plain weights stay below 15625.
    uint32_t w = static_cast<uint32_t>(weight) & 0x7FFF;
    if (decl.IsImportant())
        w += kImportantWeight;
    return w;
}

// The list owns the entry but not the item, which must outlive it. Both fields are set here,
// whatever a recycled entry held.
CssMatchEntry* CssMatchList::NewEntry(const void* item, uint32_t weight)
{
    MemoryManager* manager = MemoryManager::Instance();
    CssMatchEntry* entry = manager ? manager->NewCssMatchEntry() : new CssMatchEntry();
    entry->pointer = item;
    entry->word = weight;
    return entry;
}

void CssMatchList::Release(CssMatchEntry* entry)
{
    // The manager's entries are made with new, so either side may free what the other made.
    if (MemoryManager* manager = MemoryManager::Instance())
        manager->ReleaseCssMatchEntry(entry);
    else
        delete entry;
}

void CssMatchList::Add(const void* item, uint32_t weight)
{
    m_entries.push_back(NewEntry(item, weight));
}

void CssMatchList::Clear()
{
    // The vector holds raw pointers, so the entries must be released before it is emptied.
    for (CssMatchEntry* entry : m_entries)
        Release(entry);
    m_entries.clear();
}

const void* CssMatchList::ItemAt(int index) const
{
    return index >= 0 && index < Count() ? m_entries[static_cast<size_t>(index)]->pointer : nullptr;
}

uint32_t CssMatchList::WeightAt(int index) const
{
    return index >= 0 && index < Count() ? static_cast<uint32_t>(m_entries[static_cast<size_t>(index)]->word) : 0;
}

void CssMatchList::Move(int from, int before)
{
    // Both indexes count positions before the move, and neither is checked against the end. Moving
    // 1 before 4 first erases 1, which shifts the target to 3, hence the decrement below.
    if (from == before || from < 0 || before < 0)
        return;
    CssMatchEntry* entry = m_entries[static_cast<size_t>(from)];
    m_entries.erase(m_entries.begin() + from);
    if (from < before)
        --before;
    m_entries.insert(m_entries.begin() + before, entry);
}

// One pass compares the new declaration with the entries of its property and takes over, drops,
// reorders or appends. Example: a plain one of weight 10 is listed and a hover one of 20 arrives,
// going in front. A plain one of 30 then overwrites the hover entry and erases the old plain one,
// leaving a single entry. The entries must all hold declarations, not rules.
void CssMatchList::AddDeclarations(const CssDecl* decl, int weight)
{
    if (!decl)
        return;
    const uint32_t w = CascadeWeight(*decl, weight);
    const int property = decl->GetProperty();
    const uint32_t mask = decl->GetPseudoMask();
    int insertion = -1;
    bool replaced = false;
    for (int i = 0; i < Count(); ++i) {
        CssMatchEntry* entry = m_entries[static_cast<size_t>(i)];
        const auto* other = static_cast<const CssDecl*>(entry->pointer);
        if (other->GetProperty() != property)
            continue;
        const uint32_t otherMask = other->GetPseudoMask();
        const uint32_t otherWeight = static_cast<uint32_t>(entry->word);
        const bool sameSlot = mask == otherMask || (mask == 0 && IsDynamicPseudo(otherMask));
        if (sameSlot) {
            if (otherWeight < w) {
                if (replaced) {
                    // The declaration already holds an earlier entry of its slot.
                    Release(entry);
                    m_entries.erase(m_entries.begin() + i);
                    if (insertion >= 0)
                        return;
                    // The next entry slid into this index, and the loop's increment would skip it.
                    --i;
                    continue;
                }
                entry->pointer = decl;
                entry->word = w;
                replaced = true;
            }
            if (insertion >= 0) {
                // A lighter entry of an overlapping slot stands before: this one goes ahead of it.
                Move(i, insertion);
                return;
            }
            // An equal or heavier entry with the very same mask wins. A heavier dynamic entry does
            // not stop a plain declaration, which is still needed when that state is off.
            if (!replaced && mask == otherMask)
                return;
            continue;
        }
        if (mask != 0 && otherMask != 0)
            continue;
        // Here one of the two masks is zero. A heavier newcomer goes in front of the entry; a
        // dynamic one that is not heavier could never win and is dropped.
        if (w > otherWeight)
            insertion = i;
        else if (IsDynamicPseudo(mask))
            return;
    }
    // A declaration that took an entry over is not listed a second time.
    if (replaced)
        return;
    m_entries.push_back(NewEntry(decl, w));
    const int last = Count() - 1;
    if (insertion >= 0) {
        Move(last, insertion);
    } else if (property == CSS_PROPERTY_FONT_SIZE) {
        // New font-size entries go before the first entry of another property, so font sizes lead
        // the list.
        for (int i = 0; i < last; ++i) {
            if (static_cast<const CssDecl*>(m_entries[static_cast<size_t>(i)]->pointer)->GetProperty() != property) {
                Move(last, i);
                break;
            }
        }
    }
}

void CssMatchList::OrderPageDeclarations()
{
    std::stable_partition(m_entries.begin(), m_entries.end(), [](const CssMatchEntry* entry) {
        // Both bits of 2049 must be present: a left page has 2050, and 2050 & 2049 is 2048, so it
        // stays in the second group.
        const auto* decl = static_cast<const CssDecl*>(entry->pointer);
        return decl && (decl->GetPseudoMask() & kFirstPage) == kFirstPage;
    });
}
