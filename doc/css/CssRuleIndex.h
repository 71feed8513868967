// doc/css/CssRuleIndex.h
// A sheet's rules filed by their subject's id or class, so an element looks only at rules that can name it.
#pragma once

#include "doc/css/CssElementNames.h"
#include "doc/css/CssRule.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Beside each of a sheet's rule lists: a rule whose subject has an id condition is filed
// under that id's hash, else one with a class condition under its first class's hash, else
// among the list's other rules. An element then visits its list's other rules and the
// buckets of its own id and class words, which hold every rule whose subject can match it.
// Rules carry their place in the list (CssRule::Sequence), and the buckets are merged by it,
// so the visit order is the list's own order from the last rule to the first.
class CssRuleIndex {
public:
    explicit CssRuleIndex(int lists);
    CssRuleIndex(const CssRuleIndex&) = delete;
    CssRuleIndex& operator=(const CssRuleIndex&) = delete;

    // Files a rule that was just appended to list `list`.
    void Add(CssRule* rule, int list);
    // Calls visit(rule) for each rule of the list that can match the names' element, from
    // the last added to the first.
    template <typename Visit>
    void VisitBackwards(int list, const CssElementNames& names, Visit visit) const;

private:
    using Bucket = std::vector<const CssRule*>;
    // At most the other rules, the id's bucket and one per kept class word.
    static constexpr int kMaxBuckets = 2 + CssElementNames::kMaxClasses;

    // The buckets the element looks into, each once; answers their number.
    int CollectBuckets(int list, const CssElementNames& names, const Bucket** buckets) const;
    static uint64_t KeyOf(int list, uint32_t kind, uint32_t hash)
    {
        return (static_cast<uint64_t>(list) << 34) | (static_cast<uint64_t>(kind) << 32) | hash;
    }
    // One bit of m_filedKeys per key: a clear bit spares the element a look-up in the map
    // for a word no rule of the list is filed under.
    static uint32_t FiledBit(uint64_t key)
    {
        const uint64_t h = key * 0x9E3779B97F4A7C15u;
        return static_cast<uint32_t>(h >> (64 - 12));
    }

    std::vector<Bucket> m_other;
    std::vector<uint32_t> m_counts;
    std::vector<uint32_t> m_filed;
    std::unordered_map<uint64_t, Bucket> m_buckets;
    uint64_t m_filedKeys[4096 / 64] = {};
};

template <typename Visit>
void CssRuleIndex::VisitBackwards(int list, const CssElementNames& names, Visit visit) const
{
    const Bucket* buckets[kMaxBuckets];
    const int count = CollectBuckets(list, names, buckets);
    if (count == 1) {
        const Bucket& only = *buckets[0];
        for (size_t i = only.size(); i > 0; --i)
            visit(only[i - 1]);
        return;
    }
    size_t left[kMaxBuckets];
    for (int b = 0; b < count; ++b)
        left[b] = buckets[b]->size();
    for (;;) {
        // The bucket whose next rule stands latest in the list.
        int best = -1;
        uint32_t bestSequence = 0;
        for (int b = 0; b < count; ++b) {
            if (left[b] == 0)
                continue;
            const uint32_t sequence = (*buckets[b])[left[b] - 1]->Sequence();
            if (best < 0 || sequence > bestSequence) {
                best = b;
                bestSequence = sequence;
            }
        }
        if (best < 0)
            return;
        --left[best];
        visit((*buckets[best])[left[best]]);
    }
}
