// core/prefs/IniFile.cpp
// Reads ini text into an IniSectionList and writes a list back as ini text.
#include "core/prefs/IniFile.h"

#include <cerrno>

#include "core/prefs/IniSectionList.h"
#include "core/files/ReplacingFile.h"

#include <QtGlobal>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

bool IsWhite(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view TrimTrailingWhite(std::string_view text)
{
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

void ParseSectionName(std::string_view line, IniSectionList& list)
{
    std::string_view name = line.substr(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    if (size_t close = name.find(']'); close != std::string_view::npos)
        name = name.substr(0, close);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    list.SelectSection(std::string(name).c_str(), true);
}

void ParseKeyValue(std::string_view line, IniSectionList& list)
{
    size_t equals = line.find('=');
    std::string key(TrimTrailingWhite(line.substr(0, equals)));
    if (equals == std::string_view::npos) {
        list.SetSelectedValue(key.c_str(), nullptr);
        return;
    }
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && IsWhite(value.front()))
        value.remove_prefix(1);
    value = TrimTrailingWhite(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    list.SetSelectedValue(key.c_str(), std::string(value).c_str());
}

bool NeedsQuotes(const std::string& value)
{
    auto special = [](char c) { return IsWhite(c) || c == '"'; };
    return special(value.front()) || special(value.back());
}

}  // namespace

bool IniFile::IsStorable(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void IniFile::ParseLine(std::string_view line, IniSectionList& list)
{
    while (!line.empty() && IsWhite(line.front()))
        line.remove_prefix(1);
    if (line.empty() || line.front() == ';')
        return;
    if (line.front() == '[')
        ParseSectionName(line, list);
    else if (list.Selected())
        ParseKeyValue(line, list);
}

IniFile::ReadResult IniFile::ReadText(std::string_view text, IniSectionList& list)
{
    // Key lines before the first header belong to no section and are dropped.
    list.SelectSection(nullptr, false);
    // A file without any LF whose lines end in CR (saved with old line ends) is read
    // line by line too; every other file has its lines end at LF, and the CRs before
    // the LF are dropped.
    const bool crLines = text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos;
    const char lineEnd = crLines ? '\r' : '\n';
    ReadResult result = ReadWhole;
    while (!text.empty()) {
        size_t end = text.find(lineEnd);
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line with a NUL or a CR inside cannot be written back as it was read;
        // taking it would make every later commit of the file fail.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
            result = ReadDamaged;
            continue;
        }
        ParseLine(line, list);
    }
    return result;
}

IniFile::ReadResult IniFile::Read(const char* path, IniSectionList& list)
{
    if (!path)
        return NotRead;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return NotRead;
    struct stat info;
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return NotRead;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    bool oversized = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (text.size() + n > static_cast<size_t>(kMaxFileSize)) {
            text.append(buffer, static_cast<size_t>(kMaxFileSize) - text.size());
            oversized = true;
            break;
        }
        text.append(buffer, n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (oversized || failed) {
        // Only whole lines are taken from a file that was cut.
        size_t last = text.find_last_of("\r\n");
        text.resize(last == std::string::npos ? 0 : last + 1);
    }
    ReadResult result = ReadText(text, list);
    return oversized || failed ? ReadDamaged : result;
}

bool IniFile::Write(const char* path, const IniSectionList& list)
{
    m_writeError = EINVAL;
    if (!path || !*path)
        return false;

    std::string text;
    for (const auto& section : list.Sections()) {
        if (!IsStorable(section->Name()))
            return false;
        text += "\n[" + section->Name() + "]\n";
        for (const auto& entry : section->Entries()) {
            const std::string& key = entry->Key();
            const auto& value = entry->OptionalValue();
            if (!IsStorable(key) || (value && !IsStorable(*value)))
                return false;
            text += key;
            if (!value)
                text += "\n";
            else if (value->empty())
                text += "=\n";
            else if (NeedsQuotes(*value))
                text += "=\"" + *value + "\"\n";
            else
                text += "=" + *value + "\n";
        }
    }

    // A file that exists keeps its permissions; a new one is private to the user.
    ReplacingFile file(path);
    if (!file.Open("w", true)) {
        m_writeError = file.GetError() ? file.GetError() : EIO;
        return false;
    }
    // A short write leaves the stream's error set, and Commit then keeps the old file.
    std::fwrite(text.data(), 1, text.size(), file.Stream());
    const bool written = file.Commit();
    m_writeError = written ? 0 : (file.GetError() ? file.GetError() : EIO);
    return written;
}
