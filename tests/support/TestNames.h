// tests/support/TestNames.h
// Turns the texts and numbers of a parameterised test case into a stable GoogleTest name of [A-Za-z0-9_].
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tirel::test {

// The short words that stand for signs in a name.
struct SignWordEntry {
    char sign;
    const char* word;
};

inline constexpr SignWordEntry kSignWords[] = {
    {'.', "dot"},    {'/', "slash"},    {'\\', "backslash"}, {':', "colon"},    {';', "semi"},     {',', "comma"},
    {'<', "lt"},     {'>', "gt"},       {'&', "amp"},        {'?', "question"}, {'#', "hash"},     {'%', "pct"},
    {'=', "eq"},     {'+', "plus"},     {'-', "minus"},      {'*', "star"},     {'@', "at"},       {'"', "quot"},
    {'\'', "apos"},  {'`', "backtick"}, {'!', "bang"},       {'~', "tilde"},    {'|', "bar"},      {'^', "caret"},
    {'$', "dollar"}, {'(', "lparen"},   {')', "rparen"},     {'[', "lbracket"}, {']', "rbracket"}, {'{', "lbrace"},
    {'}', "rbrace"}, {'\t', "tab"},     {'\n', "nl"},        {'\r', "cr"},      {'\v', "vt"},      {'\f', "ff"},
    {'\0', "nul"},
};

// The word of a sign, or null for bytes that have none.
inline const char* SignWord(unsigned char c)
{
    for (const SignWordEntry& entry : kSignWords)
        if (static_cast<unsigned char>(entry.sign) == c)
            return entry.word;
    return nullptr;
}

// Letters and digits are kept in runs; every sign becomes its word, and other
// bytes (controls, bytes of multi-byte characters) become xHH; words are joined
// by one '_'. Blanks and '_' inside the text only separate words; blanks at its
// start or end, which trimming cases are about, are the word "blank". An empty
// text is "empty".
inline std::string NameFromText(std::string_view text)
{
    if (text.empty())
        return "empty";
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "blank";
    const size_t last = text.find_last_not_of(' ');
    std::string name = first > 0 ? "blank" : "";
    bool separate = !name.empty();
    auto add = [&](std::string_view word) {
        if (separate && !name.empty())
            name += '_';
        name += word;
        separate = false;
    };
    for (unsigned char c : text.substr(first, last - first + 1)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            add(std::string_view(reinterpret_cast<const char*>(&c), 1));
        } else if (c == ' ' || c == '_') {
            separate = true;
        } else {
            char hex[4];
            const char* word = SignWord(c);
            if (!word) {
                std::snprintf(hex, sizeof hex, "x%02X", c);
                word = hex;
            }
            separate = true;
            add(word);
            separate = true;
        }
    }
    if (last + 1 < text.size()) {
        separate = true;
        add("blank");
    }
    return name.empty() ? "blank" : name;
}

// A null text is "null", so that it differs from the empty text.
inline std::string NameFromText(const char* text)
{
    return text ? NameFromText(std::string_view(text)) : std::string("null");
}

inline std::string NameFromText(const std::string& text)
{
    return NameFromText(std::string_view(text));
}

// The shortest decimal form that reads back as the same number, as a name:
// -1.5 is "minus_1_dot_5", 1e+21 "1e_plus_21"; -0 is "minus_0".
inline std::string NameFromNumber(double number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "minus_Infinity" : "Infinity";
    if (number == 0)
        return std::signbit(number) ? "minus_0" : "0";
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, number);
        if (std::strtod(text, nullptr) == number)
            break;
    }
    return NameFromText(std::string_view(text));
}

// Name parts joined by '_'; give each part through NameFromText or
// NameFromNumber, or as a plain word of [A-Za-z0-9_].
inline std::string JoinName(std::initializer_list<std::string> parts)
{
    std::string name;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!name.empty())
            name += '_';
        name += part;
    }
    return name.empty() ? "empty" : name;
}

// A name cut to at most `limit` bytes for cases whose text is long (whole programs):
// the words that fit, then a hash of the whole name so that cut names stay apart.
inline std::string LimitName(const std::string& name, size_t limit = 80)
{
    if (name.size() <= limit)
        return name;
    uint32_t hash = 2166136261u;  // FNV-1a: the same on every run and machine
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_h%08X", hash);
    size_t cut = limit - std::strlen(suffix);
    const size_t blank = name.rfind('_', cut);
    if (blank != std::string::npos && blank > cut / 2)
        cut = blank;
    return name.substr(0, cut) + suffix;
}

// A generator for INSTANTIATE_TEST_SUITE_P whose cases carry a `name` field
// (a text, already a fit name or not).
struct NameField {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return NameFromText(info.param.name);
    }
};

}  // namespace tirel::test
