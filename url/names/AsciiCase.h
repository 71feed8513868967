// url/names/AsciiCase.h
// ASCII case folding and comparison of the texts the URL layer matches: host labels, header tokens.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// The text with A-Z turned into a-z.
inline std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Whether two texts are equal without regard to ASCII case.
inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
