// doc/css/CssRuleIndex.cpp
// Filing rules by their subject's id or first class, and finding the buckets an element can match.
#include "doc/css/CssRuleIndex.h"

#include "doc/css/CssElementNames.h"
#include "doc/css/CssSelector.h"

namespace {

// The id condition of the step, else its first class condition, else null (a condition
// without text never matches: such a rule is filed among the others).
const CssCondition* FilingCondition(const CssSimpleSelector& subject)
{
    const CssCondition* firstClass = nullptr;
    for (auto* c = static_cast<const CssCondition*>(subject.Conditions().First()); c; c = c->Next()) {
        if (!c->Text())
            continue;
        if (c->Kind() == CSS_CONDITION_ID)
            return c;
        if (c->Kind() == CSS_CONDITION_CLASS && !firstClass)
            firstClass = c;
    }
    return firstClass;
}

constexpr uint32_t kIdKey = 1;
constexpr uint32_t kClassKey = 2;

}  // namespace

CssRuleIndex::CssRuleIndex(int lists)
    : m_other(static_cast<size_t>(lists)),
      m_counts(static_cast<size_t>(lists), 0),
      m_filed(static_cast<size_t>(lists), 0)
{
}

void CssRuleIndex::Add(CssRule* rule, int list)
{
    const size_t index = static_cast<size_t>(list);
    rule->SetSequence(m_counts[index]++);
    const CssSimpleSelector* subject = rule->Subject();
    const CssCondition* key = subject ? FilingCondition(*subject) : nullptr;
    if (!key) {
        m_other[index].push_back(rule);
        return;
    }
    const uint32_t kind = key->Kind() == CSS_CONDITION_ID ? kIdKey : kClassKey;
    const uint64_t filed = KeyOf(list, kind, key->TextHash());
    m_buckets[filed].push_back(rule);
    m_filedKeys[FiledBit(filed) / 64] |= uint64_t {1} << (FiledBit(filed) % 64);
    ++m_filed[index];
}

int CssRuleIndex::CollectBuckets(int list, const CssElementNames& names, const Bucket** buckets) const
{
    const size_t index = static_cast<size_t>(list);
    int count = 0;
    if (!m_other[index].empty())
        buckets[count++] = &m_other[index];
    if (m_filed[index] == 0)
        return count;
    const auto add = [&](uint32_t kind, uint32_t hash) {
        const uint64_t key = KeyOf(list, kind, hash);
        if (!(m_filedKeys[FiledBit(key) / 64] & (uint64_t {1} << (FiledBit(key) % 64))))
            return;
        const auto found = m_buckets.find(key);
        if (found == m_buckets.end())
            return;
        // Two words of one name (in any case) lead to one bucket, visited once.
        for (int b = 0; b < count; ++b) {
            if (buckets[b] == &found->second)
                return;
        }
        buckets[count++] = &found->second;
    };
    if (names.HasId())
        add(kIdKey, names.IdHash());
    for (int i = 0; i < names.ClassCount(); ++i)
        add(kClassKey, names.ClassHash(i));
    return count;
}
