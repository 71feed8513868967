// doc/css/CssElementNames.h
// The names an element offers selectors: its id and class words as hashes, and its ancestors' names.
#pragma once

#include "doc/css/CssNameFilter.h"

#include <cstdint>

class HtmlElement;

// Gathered once for an element and shared by every sheet asked for its rules. The id and
// class hashes pick the rule buckets a sheet looks into (CssRuleIndex); the 64 subject bits
// pass over rules whose subject names an id or class the element lacks; the ancestor filter
// passes over rules whose steps above the subject name a type, id or class no ancestor has.
class CssElementNames {
public:
    static constexpr int kMaxClasses = 32;

    explicit CssElementNames(const HtmlElement& element);
    CssElementNames(const CssElementNames&) = delete;
    CssElementNames& operator=(const CssElementNames&) = delete;

    const HtmlElement& Element() const { return m_element; }
    // One bit per id and class word (CssSubjectBit).
    uint64_t SubjectKeys() const { return m_keys; }
    bool HasId() const { return m_hasId; }
    uint32_t IdHash() const { return m_idHash; }
    int ClassCount() const { return m_classCount; }
    uint32_t ClassHash(int index) const { return m_classHashes[index]; }
    // True when the element has more class words than are kept: a sheet then tests every rule.
    bool ClassesCut() const { return m_classesCut; }
    // True when the filter of the types, ids and class words of every ancestor (and of the
    // element itself when it has no parent: an HTML step may stand for the root wrapper)
    // covers the needs. The ancestors are read from the parent up only as far as the needs
    // ask, and each at most once for all the calls.
    bool AncestorsMayHold(const CssNameFilter& needs) const
    {
        return m_ancestors.Covers(needs) || (m_nextAncestor && ReadAncestorsFor(needs));
    }
    // Gives the filter of every ancestor's names at once (a caller that keeps it per parent).
    void SetAncestors(const CssNameFilter& ancestors);
    // Adds the element's own type, id and class words to the filter.
    static void AddNamesOf(const HtmlElement& element, CssNameFilter& filter);

private:
    // Reads further ancestors until the needs are covered (true) or none is left (false).
    bool ReadAncestorsFor(const CssNameFilter& needs) const;

    const HtmlElement& m_element;
    uint64_t m_keys = 0;
    uint32_t m_idHash = 0;
    bool m_hasId = false;
    bool m_classesCut = false;
    int m_classCount = 0;
    uint32_t m_classHashes[kMaxClasses];
    // The next ancestor to read into the filter; null once every one has been read.
    mutable const HtmlElement* m_nextAncestor;
    mutable CssNameFilter m_ancestors;
};

// The subject bit of an id or class name's hash.
inline uint64_t CssSubjectBit(CssNameKind kind, uint32_t hash)
{
    return uint64_t {1} << (CssKindHash(kind, hash) & 63);
}
