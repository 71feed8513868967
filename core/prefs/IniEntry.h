// core/prefs/IniEntry.h
// One key of an ini section with its value, which may be absent (a key line without '=').
#pragma once

#include <optional>
#include <string>
#include <string_view>

class IniEntry {
public:
    explicit IniEntry(std::string_view key, const char* value = nullptr);

    // Replaces the value; null leaves the entry without value.
    void SetValue(const char* value);
    void SetValue(std::optional<std::string> value) { m_value = std::move(value); }

    // True when the key names this entry; keys compare without case.
    bool HasKey(const char* key) const;

    const std::string& Key() const { return m_key; }
    // The value text, or null when the entry has no value.
    const char* Value() const { return m_value ? m_value->c_str() : nullptr; }
    const std::optional<std::string>& OptionalValue() const { return m_value; }

private:
    std::string m_key;
    std::optional<std::string> m_value;
};
