// core/prefs/IniSection.cpp
// One named section of an ini file: its entries in file order.
#include "core/prefs/IniSection.h"

#include <QByteArrayAlgorithms>

#include <algorithm>

// Keeps a section's entries as separately owned objects in file order and finds them by a linear,
// caseless search in which the first match wins. Setting, reading, removing and merging all go
// through that search. A pointer to an entry stays good while others are added, but not once that
// entry is removed.
IniSection::IniSection(std::string_view name) : m_name(name)
{
}

bool IniSection::HasName(const char* name) const
{
    return name && qstricmp(m_name.c_str(), name) == 0;
}

IniEntry* IniSection::FindEntry(const char* key) const
{
    if (!key)
        return nullptr;
    for (const auto& entry : m_entries) {
        if (entry->HasKey(key))
            return entry.get();
    }
    return nullptr;
}

IniEntry* IniSection::AddEntry(const char* key)
{
    m_entries.push_back(std::make_unique<IniEntry>(key ? key : ""));
    return m_entries.back().get();
}

IniEntry* IniSection::FindOrAddEntry(const char* key)
{
    // A null key never matches, so each call with one appends another entry with an empty key.
    IniEntry* entry = FindEntry(key);
    return entry ? entry : AddEntry(key);
}

void IniSection::SetValue(const char* key, const char* value)
{
    FindOrAddEntry(key)->SetValue(value);
}

const char* IniSection::GetValue(const char* key) const
{
    const IniEntry* entry = FindEntry(key);
    // Null means either no such key or a key without value.
    return entry ? entry->Value() : nullptr;
}

void IniSection::DeleteEntry(IniEntry* entry)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [entry](const auto& e) { return e.get() == entry; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

void IniSection::RemoveKey(const char* key)
{
    if (IniEntry* entry = FindEntry(key))
        DeleteEntry(entry);
}

void IniSection::PruneAgainst(const IniSection& other, bool equalOnly)
{
    std::erase_if(m_entries, [&](const std::unique_ptr<IniEntry>& entry) {
        const IniEntry* match = other.FindEntry(entry->Key().c_str());
        if (!match)
            return false;
        // With equalOnly, A=1 here stays against A=2 there; an absent value differs from an empty
        // one.
        return !equalOnly || entry->OptionalValue() == match->OptionalValue();
    });
}

void IniSection::MergeFrom(IniSection& other)
{
    for (auto& moved : other.m_entries) {
        // A replaced key loses its old place and moves to the end.
        RemoveKey(moved->Key().c_str());
        m_entries.push_back(std::move(moved));
    }
    // The moved-from pointers are null, and a later search would dereference them.
    other.m_entries.clear();
}

void IniSection::CopyFrom(const IniSection& other)
{
    // Unlike MergeFrom, this leaves the other section intact and existing keys in place.
    for (const auto& entry : other.m_entries)
        SetValue(entry->Key().c_str(), entry->Value());
}
