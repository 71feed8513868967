// core/prefs/IniFile.h
// Reads ini text into an IniSectionList and writes a list back as ini text.
#pragma once

#include <string_view>

class IniSectionList;

// The ini text: "[Name]" headers, "Key=Value" lines (a value with surrounding
// blanks or quotes is written between double quotes), "Key" alone for a key
// without value, ';' comment lines. Names and keys compare without case.
class IniFile {
public:
    enum ReadResult {
        NotRead,  // no such file, or it cannot be opened
        ReadWhole,
        // Read with lines left out: lines holding NUL or a CR inside them, or
        // everything past kMaxFileSize.
        ReadDamaged,
    };
    // Files beyond this size are read only up to it.
    static constexpr long kMaxFileSize = 16L * 1024 * 1024;

    // Merges the file into the list; a file that cannot be opened leaves the
    // list unchanged. Lines of any length are read whole. Lines end in LF,
    // CR LF or, in a file without any LF, CR.
    ReadResult Read(const char* path, IniSectionList& list);
    // The same for ini text held in memory.
    static ReadResult ReadText(std::string_view text, IniSectionList& list);

    // Writes the list to a temporary file in the target's directory and
    // renames it over the target, so a failed write keeps the old file.
    // Refuses (false, nothing written) a list holding a name, key or value
    // with CR, LF or NUL, since those would plant new lines in the file.
    bool Write(const char* path, const IniSectionList& list);
    // The errno of the last failed Write (EINVAL for a refused list), 0 after a good one.
    int LastWriteError() const { return m_writeError; }

    // One line of ini text applied to the list (leading white space,
    // comments, headers and key lines).
    static void ParseLine(std::string_view line, IniSectionList& list);

    // True when a text can be stored in an ini line as it is.
    static bool IsStorable(std::string_view text);

private:
    int m_writeError = 0;
};
