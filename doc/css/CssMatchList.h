// doc/css/CssMatchList.h
// The matching rules of an element, or the winning declarations of the cascade with their weights.
#pragma once

#include <cstdint>
#include <vector>

class CssDecl;
class CssRule;
struct CssMatchEntry;

// Entries come from the memory manager's recycled entries (the heap without a manager),
// because layout builds and empties such a list for every element. While rules are
// collected an entry holds a CssRule with weight 0; in the cascade's result it holds a
// CssDecl with its cascade weight.
class CssMatchList {
public:
    static constexpr uint32_t kImportantWeight = 15625;

    CssMatchList() = default;
    ~CssMatchList();
    CssMatchList(const CssMatchList&) = delete;
    CssMatchList& operator=(const CssMatchList&) = delete;

    // The weight of a declaration added with the given weight: its low 15 bits, plus
    // 15625 when the declaration is important.
    static uint32_t CascadeWeight(const CssDecl& decl, int weight);

    void Add(const void* item, uint32_t weight);
    // Releases every entry.
    void Clear();
    // Enters the declaration in its (property, pseudo mask) slot: for each slot the first
    // entry holds the heaviest declaration, and dynamic pseudo-class entries that a heavier
    // plain declaration overrides go. Among equal weights the first added stays.
    void AddDeclarations(const CssDecl* decl, int weight);
    // Puts the declarations of :first page rules ahead of the others, keeping each group's order.
    void OrderPageDeclarations();

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    const void* ItemAt(int index) const;
    const CssDecl* DeclAt(int index) const { return static_cast<const CssDecl*>(ItemAt(index)); }
    const CssRule* RuleAt(int index) const { return static_cast<const CssRule*>(ItemAt(index)); }
    uint32_t WeightAt(int index) const;

private:
    CssMatchEntry* NewEntry(const void* item, uint32_t weight);
    void Release(CssMatchEntry* entry);
    void Move(int from, int before);

    std::vector<CssMatchEntry*> m_entries;
};
