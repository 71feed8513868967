// url/mime/MimeHeaderText.cpp
// Decoding of mail header values: encoded words, quoted strings, comments and parameters.
#include "url/mime/MimeHeaderText.h"
#include "url/names/UrlEscape.h"

#include <array>

namespace {

// Turns raw mail header text into readable text and cuts header values into parameters.
// DecodeHeaderText walks a value once from left to right and hands encoded words to
// ParseEncodedWord, which chooses the base64 or the Q decoder and appends to the caller's output.
// NextMimeParameter decodes nothing: it returns views into the caller's text, and
// DecodeMimeParameterValue later makes an owned string from such a view, so the source text must
// stay alive between the two calls. The constant base64 table is the only shared data.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Built once, at compile time, so every user sees the whole table.
constexpr std::array<signed char, 256> MakeBase64Table()
{
    std::array<signed char, 256> table {};
    // A zero-filled table would read every unknown byte as "A", whose value is 0, so the filler
    // goes in first and the real characters overwrite it.
    for (auto& value : table)
        value = -2;
    // The bound is 65 so that "=" at index 64 gets the value 64; the string's terminating zero at
    // index 65 stays out and keeps -2.
    for (int i = 0; i < 65; ++i)
        table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
    table[' '] = table['\t'] = table['\r'] = table['\n'] = -1;
    return table;
}

constexpr std::array<signed char, 256> kBase64Table = MakeBase64Table();

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The data of a "B" word: groups of four give up to three bytes; a "=" in the third or
// fourth place ends the data after its group, in the first or second without output; an
// incomplete last group gives nothing; characters outside the alphabet are skipped.
void DecodeBase64Word(std::string_view text, std::string& out)
{
    int values[4];
    int count = 0;
    for (char c : text) {
        const int v = MimeBase64Value(static_cast<unsigned char>(c));
        // Skipped characters leave count alone, so a group of four may span them.
        if (v < 0)
            continue;
        if (v == 64) {
            // Two values hold 12 bits, enough for one byte, and three hold 18, enough for two.
            // "QQ==" gives 16 and 16, and (16 << 2) | (16 >> 4) is 65, "A".
            if (count >= 2) {
                out += static_cast<char>((values[0] << 2) | (values[1] >> 4));
                if (count == 3)
                    out += static_cast<char>(((values[1] & 15) << 4) | (values[2] >> 2));
            }
            return;
        }
        values[count++] = v;
        if (count == 4) {
            // Four 6-bit values make three bytes: "TWFu" is 19, 22, 5, 46 and gives 77, 97, 110,
            // "Man".
            out += static_cast<char>((values[0] << 2) | (values[1] >> 4));
            out += static_cast<char>(((values[1] & 15) << 4) | (values[2] >> 2));
            out += static_cast<char>(((values[2] & 3) << 6) | values[3]);
            count = 0;
        }
    }
}

void DecodeQWord(std::string_view text, std::string& out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_') {
            out += ' ';
        } else if (c == '=' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
                   HexDigitValue(text[i + 2]) >= 0) {
            // "=E9" becomes 14 * 16 + 9 = 233. An "=" without two hex digits after it falls to the
            // last branch and is copied.
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
}

// An encoded word at position (which holds "=?"): its decoded text and the position after
// its "?=", or the position where scanning failed.
bool ParseEncodedWord(std::string_view s, size_t at, std::string& out, size_t& end)
{
    size_t i = at + 2;
    const size_t charsetStart = i;
    while (i < s.size() && s[i] != '?')
        ++i;
    if (i >= s.size() || i == charsetStart) {
        end = i;
        return false;
    }
    ++i;  // the "?" after the charset
    // The form is exactly one character followed by "?". The length test also keeps the read of
    // s[i] below in range.
    if (i + 1 >= s.size() || s[i + 1] != '?') {
        end = i;
        return false;
    }
    const char form = s[i];
    if (form != 'Q' && form != 'q' && form != 'B' && form != 'b') {
        end = i;
        return false;
    }
    i += 2;
    const size_t textStart = i;
    // The search starts after the second "?", so that "?" and a leading "=" of the text, as in
    // "?Q?=41?=", are not taken for the end mark.
    const size_t close = s.find("?=", textStart);
    if (close == std::string_view::npos || close == textStart) {
        end = close == std::string_view::npos ? s.size() : close;
        return false;
    }
    // Output is written only from here on, after every check has passed, so on failure the caller
    // can copy the raw text without first removing a half-decoded word.
    const std::string_view text = s.substr(textStart, close - textStart);
    if (form == 'B' || form == 'b')
        DecodeBase64Word(text, out);
    else
        DecodeQWord(text, out);
    end = close + 2;
    return true;
}

// Position after the comment that opens at position, or npos when its parentheses do not
// balance.
size_t CommentEnd(std::string_view s, size_t at)
{
    // The text at the start position is "(", so depth is 1 after the first step; "(a(b)c)d"
    // returns 7, the index of "d".
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')' && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

}  // namespace

int MimeBase64Value(unsigned char c)
{
    return kBase64Table[c];
}

std::string DecodeHeaderText(std::string_view s, bool structured, bool decode)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // Text from "<" up to the ">" is copied without looking for quotes, comments or encoded
        // words. The ">" itself is left for the next round, which copies it as an ordinary
        // character.
        if (structured && decode && c == '<') {
            const size_t close = s.find('>', i);
            const size_t stop = close == std::string_view::npos ? s.size() : close;
            out.append(s.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (structured && decode && c == '"') {
            out += '"';
            ++i;
            while (i < s.size() && s[i] != '"') {
                if (s[i] != '\\') {
                    out += s[i++];
                    continue;
                }
                if (i + 1 >= s.size()) {
                    ++i;  // a backslash before the end is dropped
                    break;
                }
                // An escaped line break stays in the output, but one space after it is swallowed.
                if (s[i + 1] == '\r' && i + 2 < s.size() && s[i + 2] == '\n') {
                    out += "\r\n";
                    i += 3;
                    if (i < s.size() && s[i] == ' ')
                        ++i;
                    continue;
                }
                out += s[i + 1];
                i += 2;
            }
            if (i < s.size()) {
                out += '"';  // the closing quote, copied as an ordinary character
                ++i;
            }
            continue;
        }
        // When the parentheses do not balance, the whole rest is copied raw and decoding ends
        // there.
        if (decode && c == '(') {
            const size_t close = CommentEnd(s, i);
            if (close == std::string_view::npos) {
                out.append(s.substr(i));
                break;
            }
            out += '(';
            // With both flags off the inner call treats parentheses as ordinary characters, so the
            // recursion is one level deep however far comments nest. For "(ab)" at 0, close is 4
            // and the length 4 - 0 - 2 = 2.
            out += DecodeHeaderText(s.substr(i + 1, close - i - 2), false, false);
            out += ')';
            i = close;
            continue;
        }
        if (c == '=' && i + 1 < s.size() && s[i + 1] == '?' && s.size() - i >= 3) {
            size_t end = i;
            if (!ParseEncodedWord(s, i, out, end)) {
                // A failed parse still reports an end beyond the "=?", so the loop moves forward
                // on malformed input.
                out.append(s.substr(i, end - i));
                i = end;
                continue;
            }
            i = end;
            size_t after = i;
            while (after < s.size() && IsSpace(s[after]))
                ++after;
            // "=?x?Q?a?= =?x?Q?b?=" gives "ab", while the space in "=?x?Q?a?= b" stays. after may
            // equal the size, where substr gives an empty view.
            if (after > i && s.substr(after, 2) == "=?")
                i = after;  // white space between two encoded words goes
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool NextMimeParameter(std::string_view text, size_t& position, MimeParameter& parameter)
{
    size_t i = position;
    while (i < text.size() && (IsSpace(text[i]) || text[i] == ';'))
        ++i;
    if (i >= text.size()) {
        position = i;
        return false;
    }
    // The character here is neither white space nor ";", so it either extends the name or is the
    // "=" of an empty name; each successful call therefore moves position forward.
    const size_t nameStart = i;
    while (i < text.size() && text[i] != '=' && !IsSpace(text[i]) && text[i] != ';')
        ++i;
    parameter = {};
    parameter.name = text.substr(nameStart, i - nameStart);
    // A separate index looks for "=" past blanks, so "a = 1" is one parameter, while in "a b=1"
    // position stays right after "a" and the next call finds "b".
    size_t look = i;
    while (look < text.size() && (text[look] == ' ' || text[look] == '\t'))
        ++look;
    if (look < text.size() && text[look] == '=') {
        i = look + 1;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        const size_t valueStart = i;
        bool quoted = false;
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (quoted) {
                // Steps over the escaped character, so an escaped quote does not close the string.
                // A ";" in quotes or parentheses stays in the value.
                if (c == '\\' && i + 1 < text.size())
                    ++i;
                else if (c == '"')
                    quoted = false;
            } else if (c == '"') {
                quoted = true;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && depth > 0) {
                --depth;
            } else if (depth == 0 && (IsSpace(c) || c == ';')) {
                break;
            }
            ++i;
        }
        parameter.value = text.substr(valueStart, i - valueStart);
        parameter.hasValue = true;
    }
    position = i;
    return true;
}

std::string UnescapeQuotedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied itself.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::string_view TrimMimeSpace(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string DecodeMimeParameterValue(const MimeParameter& parameter)
{
    if (!parameter.hasValue)
        return {};
    const std::string_view value = parameter.value;
    if (!value.empty() && value.front() == '"') {
        size_t i = 1;
        while (i < value.size() && value[i] != '"') {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            ++i;
        }
        // i stands on the closing quote or at the end, so i - 1 is the length between the quotes:
        // 3 for "a b" in quotes. The trimmed view points into a temporary, which lives until the
        // returned string has been built.
        return std::string(TrimMimeSpace(UnescapeQuotedText(value.substr(1, i - 1))));
    }
    return DecodeHeaderText(value, true, true);
}
