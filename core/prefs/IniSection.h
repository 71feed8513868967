// core/prefs/IniSection.h
// One named section of an ini file: its entries in file order.
#pragma once

#include "core/prefs/IniEntry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IniSection {
public:
    explicit IniSection(std::string_view name);

    const std::string& Name() const { return m_name; }
    // True when the name matches this section's; names compare without case.
    bool HasName(const char* name) const;

    // The first entry of the key, or null.
    IniEntry* FindEntry(const char* key) const;
    // Appends an entry of the key without value.
    IniEntry* AddEntry(const char* key);
    IniEntry* FindOrAddEntry(const char* key);
    // Sets the key's value (null: no value), appending the key when it is new.
    void SetValue(const char* key, const char* value);
    // The key's value, or null when the key is missing or has no value.
    const char* GetValue(const char* key) const;

    void DeleteEntry(IniEntry* entry);
    void RemoveKey(const char* key);

    int CountEntries() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    IniEntry* FirstEntry() const { return m_entries.empty() ? nullptr : m_entries.front().get(); }
    const std::vector<std::unique_ptr<IniEntry>>& Entries() const { return m_entries; }

    // Deletes each entry whose key the other section also has: always with
    // equalOnly false, and only when both values are equal (case-sensitive,
    // or both absent) with equalOnly true.
    void PruneAgainst(const IniSection& other, bool equalOnly);
    // Moves every entry of the other section to the end of this one; an older
    // entry of the same key is replaced, so a changed key moves to the end.
    void MergeFrom(IniSection& other);
    // Copies every key and value of the other section into this one.
    void CopyFrom(const IniSection& other);

private:
    std::string m_name;
    std::vector<std::unique_ptr<IniEntry>> m_entries;
};
