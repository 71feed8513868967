// url/mime/MimeHeaderText.h
// Decoding of mail header values: encoded words, quoted strings, comments and parameters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The value of each base64 character (0-63, 64 for "="), -1 for space, tab, CR and LF,
// which are skipped, and -2 for every other byte. Shared by header words and bodies.
int MimeBase64Value(unsigned char c);

// A header value decoded as mail headers are: with structured and decode set, route
// addresses and quoted strings are copied with their escapes removed; with decode set,
// balanced comments keep their parentheses and decode only encoded words inside; encoded
// words (=?charset?Q|B?text?=) are decoded everywhere, their charset left unconverted.
// Anything that does not parse is copied as it stands.
std::string DecodeHeaderText(std::string_view source, bool structured, bool decode);

// One parameter of a header value: the token's name, and its raw value (quotes kept)
// when the token had "=".
struct MimeParameter {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};

// The next parameter at or after position, which moves past it: white space and ";" are
// skipped, the name runs to "=", white space or ";", and the value to the next white space
// or ";" outside quoted strings and parentheses. False when nothing is left.
bool NextMimeParameter(std::string_view text, size_t& position, MimeParameter& parameter);

// The text of a parameter value: a quoted value is the text between its quote and the next
// unescaped one, escapes removed and trimmed (a value without closing quote runs to its
// end); any other value goes through DecodeHeaderText. No value gives the empty text.
std::string DecodeMimeParameterValue(const MimeParameter& parameter);

// The text with each backslash escape replaced by the character it escapes.
std::string UnescapeQuotedText(std::string_view text);

// The text without white space (space, tab, CR, LF) at either end.
std::string_view TrimMimeSpace(std::string_view text);
