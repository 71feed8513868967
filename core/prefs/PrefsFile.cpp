// core/prefs/PrefsFile.cpp
// Layered key store over ini files: fixed file, uncommitted changes, user file, global file.
#include "core/prefs/PrefsFile.h"

#include "core/files/DamagedFile.h"
#include "core/files/SavePolicy.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// Serves reads through Read and collects writes through Write, both working on in-memory layers
// that the Load methods fill from their files. A flag per file layer makes each load happen once;
// Commit drops the user and global layers after a write attempt, so the next lookup reads them
// afresh. The existence checks and EnumerateKeys load nothing, so LoadAll must run first if they
// are to see every file. Destruction runs one last Commit.
PrefsFile::~PrefsFile()
{
    Commit();
}

// Null means that the layer has no file. A layer already loaded is not refreshed: a new user or
// global path is read only after UnloadUserAndGlobal, while Commit writes to the new user path at
// once.
void PrefsFile::SetPath(std::optional<std::string>& member, const char* path)
{
    if (path)
        member = std::string(path);
    else
        member.reset();
}

void PrefsFile::LoadList(const std::optional<std::string>& path, IniSectionList& list, bool isUserFile)
{
    if (!list.IsEmpty() || !path)
        return;
    // The set of reported paths survives UnloadUserAndGlobal, so reading the same damaged file
    // again after a commit does not report it twice.
    if (IniFile().Read(path->c_str(), list) == IniFile::ReadDamaged && m_reportedDamage.insert(*path).second)
        DamagedFile::Report(*path, isUserFile && !m_readOnly);
}

void PrefsFile::LoadFixed()
{
    // The flag is needed besides the list: a missing or empty file leaves the list empty, and
    // without the flag each lookup would try the file again.
    if (!m_fixedLoaded) {
        LoadList(m_fixedPath, m_fixed, false);
        m_fixedLoaded = true;
    }
}

void PrefsFile::LoadGlobal()
{
    if (!m_globalLoaded) {
        LoadList(m_globalPath, m_global, false);
        m_globalLoaded = true;
    }
}

void PrefsFile::LoadUser()
{
    if (!m_userLoaded) {
        LoadList(m_userPath, m_user, true);
        m_userLoaded = true;
    }
}

void PrefsFile::LoadAll()
{
    LoadFixed();
    LoadGlobal();
    LoadUser();
}

// The changes and the fixed layer stay. Pointers that Read returned from the two dropped layers
// are invalid afterwards.
void PrefsFile::UnloadUserAndGlobal()
{
    m_global.Clear();
    m_user.Clear();
    m_globalLoaded = false;
    m_userLoaded = false;
}

const char* PrefsFile::Read(const char* section, const char* key)
{
    // The fixed layer is consulted but not loaded here, so LoadFixed or LoadAll has to come before
    // the first read.
    if (const char* value = m_fixed.GetValue(section, key))
        return value;
    if (const char* value = m_changed.GetValue(section, key))
        return value;
    // Loading waits until this point, so a key answered by the fixed layer or the changes touches
    // no file.
    LoadUser();
    if (const char* value = m_user.GetValue(section, key))
        return value;
    LoadGlobal();
    return m_global.GetValue(section, key);
}

const char* PrefsFile::ReadString(const char* section, const char* key, const char* defaultValue)
{
    if (!section || !key)
        return defaultValue;
    const char* value = Read(section, key);
    return value ? value : defaultValue;
}

int PrefsFile::ReadInt(const char* section, const char* key, int defaultValue)
{
    if (!section || !key)
        return defaultValue;
    // The default stands in only for an absent value. Text without a leading number gives 0, and
    // "12px" gives 12.
    const char* value = Read(section, key);
    if (!value)
        return defaultValue;
    // Numbers beyond the int range saturate instead of wrapping.
    long number = std::strtol(value, nullptr, 10);
    // With a 64-bit long, "3000000000" becomes 2147483647 here; with a 32-bit long, strtol has
    // already saturated.
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

int PrefsFile::ReadStringBuf(const char* section, const char* key, char* buffer, int size, const char* defaultValue)
{
    if (!buffer || size < 1)
        return 0;
    const char* value = ReadString(section, key, defaultValue);
    if (!value)
        value = "";
    // One byte is reserved for the NUL: "hello" with size 4 is cut to "hel" and 3 is returned.
    size_t length = qMin(std::strlen(value), static_cast<size_t>(size - 1));
    std::memcpy(buffer, value, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int PrefsFile::Write(const char* section, const char* key, std::string_view value)
{
    if (!section || !key)
        return 0;
    // A section or key the file cannot hold would make every later commit fail.
    bool accepted = IniFile::IsStorable(section) && IniFile::IsStorable(key) && IniFile::IsStorable(value);
    if (accepted) {
        // A write may be the first call on the store, so the fixed file has to be loaded before it
        // can refuse the key.
        LoadFixed();
        accepted = !m_fixed.GetValue(section, key);
    }
    if (accepted)
        m_changed.SetValue(section, key, std::string(value).c_str());
    // Runs after the change is stored, so an observer that reads the key back sees an accepted
    // value.
    if (m_writeObserver)
        m_writeObserver(section, key, value, accepted);
    return accepted ? 1 : 0;
}

int PrefsFile::WriteString(const char* section, const char* key, const char* text)
{
    if (!section || !key)
        return 0;
    // A null text is stored as an empty value; it does not delete the key.
    return Write(section, key, text ? text : "");
}

int PrefsFile::WriteInt(const char* section, const char* key, int number)
{
    if (!section || !key)
        return 0;
    return Write(section, key, std::to_string(number));
}

int PrefsFile::DeleteKey(const char* section, const char* key)
{
    LoadFixed();
    // Any fixed entry blocks the deletion, even one without a value, whereas Write is refused only
    // by a fixed value.
    if (const IniSection* fixedSection = m_fixed.FindSection(section)) {
        if (fixedSection->FindEntry(key))
            return 0;
    }
    m_changed.RemoveKey(section, key);
    m_user.RemoveKey(section, key);
    return 1;
}

void PrefsFile::DeleteSection(const char* section)
{
    m_changed.RemoveSection(section);
    m_user.RemoveSection(section);
}

bool PrefsFile::SectionExists(const char* section) const
{
    return m_changed.FindSection(section) || m_user.FindSection(section) || m_global.FindSection(section) ||
        m_fixed.FindSection(section);
}

// An entry without a value counts as existing here, although Read passes over it.
bool PrefsFile::KeyExists(const char* section, const char* key) const
{
    for (const IniSectionList* layer : {&m_changed, &m_user, &m_global, &m_fixed}) {
        const IniSection* found = layer->FindSection(section);
        if (found && found->FindEntry(key))
            return true;
    }
    return false;
}

int PrefsFile::EnumerateKeys(const char* section, std::string& key, std::string* value, bool restart)
{
    if (restart) {
        if (!section)
            return -1;
        // The walk runs over a merged snapshot, so writes made after the restart do not show in
        // it.
        m_enumeration = std::make_unique<IniSection>(section);
        m_enumerationCursor = 0;
        // Later layers overwrite, so each key carries the value a read gives.
        for (const IniSectionList* layer : {&m_global, &m_user, &m_changed, &m_fixed}) {
            if (const IniSection* found = layer->FindSection(section)) {
                for (const auto& entry : found->Entries()) {
                    IniEntry* target = m_enumeration->FindOrAddEntry(entry->Key().c_str());
                    // An entry without a value does not erase one from an earlier layer: with a=1
                    // in the global file and a bare a in the user file, the walk gives 1, as Read
                    // does.
                    if (entry->Value() || !target->Value())
                        target->SetValue(entry->Value());
                }
            }
        }
    }
    if (!m_enumeration || m_enumerationCursor >= m_enumeration->Entries().size())
        return -1;
    const IniEntry& entry = *m_enumeration->Entries()[m_enumerationCursor++];
    key = entry.Key();
    int length = 0;
    if (value) {
        *value = entry.Value() ? entry.Value() : "";
        length = static_cast<int>(value->size());
    }
    // Key and value are already copied out, so the snapshot can go with its last key. A further
    // call without restart then returns -1.
    if (m_enumerationCursor >= m_enumeration->Entries().size())
        m_enumeration.reset();
    return length;
}

bool PrefsFile::Commit()
{
    // Cleared first, so the early returns below also count as success.
    m_commitError = 0;
    if (m_changed.IsEmpty() || m_readOnly || !SavePolicy::SavingAllowed())
        return true;
    LoadFixed();
    // Changes of keys that the fixed file sets are dropped. A fixed entry
    // without value sets nothing, so a change the store accepted for it is kept.
    IniSectionList fixedValues(m_fixed);
    for (const auto& section : fixedValues.Sections()) {
        // The entries are collected first, because deleting them inside the loop would change the
        // container being walked.
        std::vector<IniEntry*> empty;
        for (const auto& entry : section->Entries()) {
            if (!entry->Value())
                empty.push_back(entry.get());
        }
        for (IniEntry* entry : empty)
            section->DeleteEntry(entry);
    }
    m_changed.Prune(fixedValues, false);
    // When pruning leaves no changes, the user file is not rewritten.
    if (m_changed.IsEmpty())
        return true;
    LoadUser();
    m_changed.Prune(m_user, true);
    if (m_changed.IsEmpty())
        return true;
    LoadGlobal();
    m_user.Prune(m_global, true);

    // The file is written from a copy, so a failed write keeps the changes.
    IniSectionList merged(m_user);
    IniSectionList changes(m_changed);
    merged.Merge(changes);
    bool written = m_reader.Write(GetUserPath(), merged);
    m_commitError = written ? 0 : m_reader.LastWriteError();
    if (written)
        m_changed.Clear();
    // The user layer was pruned above and no longer mirrors its file, so it is dropped even when
    // the write failed.
    UnloadUserAndGlobal();
    return written;
}
