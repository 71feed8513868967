// core/prefs/PrefsFile.h
// Layered key store over ini files: fixed file, uncommitted changes, user file, global file.
#pragma once

#include "core/prefs/IniFile.h"
#include "core/prefs/IniSectionList.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Reads look in the fixed file, the changes, the user file and the global
// file, in that order; a layer has a key when it holds a value for it. Writes
// go to the changes unless the fixed file sets the key. Commit folds the
// changes into the user file and writes it. The user and global files are
// loaded when a lookup needs them and can be dropped and re-read.
class PrefsFile {
public:
    PrefsFile() = default;
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;
    // Commits what is still pending.
    virtual ~PrefsFile();

    void SetUserPath(const char* path) { SetPath(m_userPath, path); }
    void SetGlobalPath(const char* path) { SetPath(m_globalPath, path); }
    void SetFixedPath(const char* path) { SetPath(m_fixedPath, path); }
    const char* GetUserPath() const { return m_userPath ? m_userPath->c_str() : nullptr; }
    const char* GetGlobalPath() const { return m_globalPath ? m_globalPath->c_str() : nullptr; }
    const char* GetFixedPath() const { return m_fixedPath ? m_fixedPath->c_str() : nullptr; }

    // A read-only store (the toolbar button set) is never committed, and no copy
    // is kept when its file is damaged.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void LoadFixed();
    void LoadGlobal();
    void LoadUser();
    virtual void LoadAll();
    // Drops the user and global layers; the next lookup reads the files again.
    void UnloadUserAndGlobal();

    // The value of the first layer that has the key, or null. The text
    // belongs to the store and stays valid until that layer changes.
    const char* Read(const char* section, const char* key);
    const char* ReadString(const char* section, const char* key, const char* defaultValue);
    int ReadInt(const char* section, const char* key, int defaultValue);
    // Copies the value (or the default) into a buffer of size bytes, always
    // terminated; returns the length copied.
    int ReadStringBuf(const char* section, const char* key, char* buffer, int size, const char* defaultValue);

    // Puts the value into the changes: 1 on success, 0 when the fixed file
    // sets the key, a name is null, or the value holds CR, LF or NUL.
    int Write(const char* section, const char* key, std::string_view value);
    int WriteString(const char* section, const char* key, const char* text);
    int WriteInt(const char* section, const char* key, int number);
    // Removes the key from the changes and the loaded user layer; 0 when the
    // fixed file has an entry of the key. The global file is untouched.
    int DeleteKey(const char* section, const char* key);
    void DeleteSection(const char* section);

    bool SectionExists(const char* section) const;
    bool KeyExists(const char* section, const char* key) const;

    // Walks the keys of one section across the loaded layers, each key with
    // the value a read would give, in order of first appearance (global file
    // first). Restart begins a new walk. Returns the value's length, or -1
    // at the end (or for a null section).
    int EnumerateKeys(const char* section, std::string& key, std::string* value, bool restart);

    // Folds the changes into the user file and writes it when anything
    // changed. False when the file could not be written: the old file and the
    // changes are kept then, so a later commit can try again. In a run that
    // saves nothing (SavePolicy) the changes stay in memory and true is returned.
    bool Commit();

    // The errno of the last failed Commit, 0 when the last one succeeded.
    int LastCommitError() const { return m_commitError; }

    bool HasChanges() const { return !m_changed.IsEmpty(); }

    // Hears every write with a section and key: accepted, or refused (the fixed file
    // sets the key, or a text cannot be stored). Developer tools print these.
    using WriteObserver =
        std::function<void(const char* section, const char* key, std::string_view value, bool accepted)>;
    void SetWriteObserver(WriteObserver observer) { m_writeObserver = std::move(observer); }
    // Forgets the uncommitted changes, so that nothing reaches the user file.
    void DropChanges() { m_changed.Clear(); }

private:
    static void SetPath(std::optional<std::string>& member, const char* path);
    // A damaged file is reported once; a copy is kept only of the user file, the one
    // layer that commits replace.
    void LoadList(const std::optional<std::string>& path, IniSectionList& list, bool isUserFile);

    IniFile m_reader;
    IniSectionList m_changed;
    IniSectionList m_user;
    IniSectionList m_global;
    IniSectionList m_fixed;
    std::optional<std::string> m_userPath;
    std::optional<std::string> m_globalPath;
    std::optional<std::string> m_fixedPath;
    bool m_globalLoaded = false;
    bool m_userLoaded = false;
    bool m_fixedLoaded = false;
    bool m_readOnly = false;
    int m_commitError = 0;
    WriteObserver m_writeObserver;
    std::set<std::string> m_reportedDamage;
    std::unique_ptr<IniSection> m_enumeration;
    size_t m_enumerationCursor = 0;
};
