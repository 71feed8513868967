// core/prefs/IniSectionList.cpp
// The sections of one ini file in file order, with a selected section for key updates.
#include "core/prefs/IniSectionList.h"

#include <algorithm>

// Keeps the sections in file order and finds them by a linear scan, so the first section of a name
// wins. SetValue and GetValue work through SelectSection, so each call also moves the selection
// that SetSelectedValue and GetSelectedValue use next. The selection is a bare pointer to a
// section the vector owns, so paths that delete a section clear it first. A copied list has its
// own sections and nothing selected.
IniSectionList::IniSectionList(const IniSectionList& other)
{
    for (const auto& section : other.m_sections) {
        IniSection* copy = AddSection(section->Name().c_str());
        copy->CopyFrom(*section);
    }
}

void IniSectionList::Clear()
{
    m_sections.clear();
    m_selected = nullptr;
}

IniSection* IniSectionList::FindSection(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& section : m_sections) {
        if (section->HasName(name))
            return section.get();
    }
    return nullptr;
}

// Does not look for an existing section of the name: a second one would be hidden from FindSection
// by the first. A null name is stored as an empty one.
IniSection* IniSectionList::AddSection(const char* name)
{
    m_sections.push_back(std::make_unique<IniSection>(name ? name : ""));
    return m_sections.back().get();
}

IniSection* IniSectionList::FindOrAddSection(const char* name)
{
    IniSection* section = FindSection(name);
    return section ? section : AddSection(name);
}

bool IniSectionList::SelectSection(const char* name, bool create)
{
    if (!name)
        m_selected = nullptr;
    else
        m_selected = create ? FindOrAddSection(name) : FindSection(name);
    return m_selected != nullptr;
}

void IniSectionList::SetSelectedValue(const char* key, const char* value)
{
    if (m_selected)
        m_selected->SetValue(key, value);
}

const char* IniSectionList::GetSelectedValue(const char* key) const
{
    return m_selected ? m_selected->GetValue(key) : nullptr;
}

void IniSectionList::SetValue(const char* section, const char* key, const char* value)
{
    if (SelectSection(section, true))
        SetSelectedValue(key, value);
}

const char* IniSectionList::GetValue(const char* section, const char* key)
{
    if (!SelectSection(section, false))
        return nullptr;
    return GetSelectedValue(key);
}

void IniSectionList::RemoveKey(const char* section, const char* key)
{
    if (IniSection* found = FindSection(section))
        found->RemoveKey(key);
}

void IniSectionList::RemoveSection(const char* name)
{
    if (IniSection* found = FindSection(name))
        DeleteSection(found);
}

void IniSectionList::DeleteSection(IniSection* section)
{
    // Compared before the erase, while the pointer still refers to a live section.
    if (m_selected == section)
        m_selected = nullptr;
    std::erase_if(m_sections, [section](const auto& s) { return s.get() == section; });
}

void IniSectionList::Prune(const IniSectionList& other, bool equalOnly)
{
    std::erase_if(m_sections, [&](const std::unique_ptr<IniSection>& section) {
        const IniSection* match = other.FindSection(section->Name().c_str());
        // A section without a counterpart stays, even when it is empty.
        if (!match)
            return false;
        section->PruneAgainst(*match, equalOnly);
        if (!section->IsEmpty())
            return false;
        if (m_selected == section.get())
            m_selected = nullptr;
        return true;
    });
}

void IniSectionList::Merge(IniSectionList& other)
{
    for (auto& moved : other.m_sections) {
        // When the other list holds a name twice, the first is moved here and the second then
        // merges into it.
        if (IniSection* existing = FindSection(moved->Name().c_str()))
            existing->MergeFrom(*moved);
        else
            m_sections.push_back(std::move(moved));
    }
    // Drops the null pointers that the moves left behind, together with the selection.
    other.Clear();
}
