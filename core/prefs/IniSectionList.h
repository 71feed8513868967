// core/prefs/IniSectionList.h
// The sections of one ini file in file order, with a selected section for key updates.
#pragma once

#include "core/prefs/IniSection.h"

#include <memory>
#include <vector>

class IniSectionList {
public:
    IniSectionList() = default;
    IniSectionList(const IniSectionList& other);
    IniSectionList& operator=(const IniSectionList&) = delete;

    void Clear();
    IniSection* FindSection(const char* name) const;
    IniSection* AddSection(const char* name);
    IniSection* FindOrAddSection(const char* name);

    // Selects the named section (created when missing and create is set);
    // true when a section is now selected. A null name clears the selection.
    bool SelectSection(const char* name, bool create);
    IniSection* Selected() const { return m_selected; }
    void SetSelectedValue(const char* key, const char* value);
    const char* GetSelectedValue(const char* key) const;

    // Sets a value, creating the section when missing.
    void SetValue(const char* section, const char* key, const char* value);
    // The value of the key, or null; leaves the section (or none) selected.
    const char* GetValue(const char* section, const char* key);

    // True when the list holds no sections (empty sections count).
    bool IsEmpty() const { return m_sections.empty(); }
    void RemoveKey(const char* section, const char* key);
    void RemoveSection(const char* name);
    void DeleteSection(IniSection* section);

    // Prunes each section against the other list's section of the same name;
    // sections emptied by it are deleted.
    void Prune(const IniSectionList& other, bool equalOnly);
    // Moves every section of the other list into this one: entries of a
    // section both lists have are merged, other sections appended.
    void Merge(IniSectionList& other);

    const std::vector<std::unique_ptr<IniSection>>& Sections() const { return m_sections; }

private:
    std::vector<std::unique_ptr<IniSection>> m_sections;
    IniSection* m_selected = nullptr;
};
