// url/auth/AuthCredentials.cpp
// The encodings of credentials: base64, the Basic credentials text, and port comparison.
#include "url/auth/AuthCredentials.h"

#include <cstring>
#include <memory>

// Builds the text sent for Basic authentication and orders port numbers. MakeBasicCredentials
// joins name and password with a colon, sizes a buffer and lets Base64Encode fill it. The encoder
// checks no bounds: out must hold four characters per started group of three bytes, plus the
// terminator.
size_t Base64Encode(const uint8_t* bytes, size_t length, char* out)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t n = 0;
    size_t i = 0;
    for (; i + 2 < length; i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out[n++] = kAlphabet[v >> 18 & 63];
        out[n++] = kAlphabet[v >> 12 & 63];
        out[n++] = kAlphabet[v >> 6 & 63];
        out[n++] = kAlphabet[v & 63];
    }
    // One or two bytes remain, with the missing bits left zero: "M" becomes "TQ==" and "Ma"
    // becomes "TWE=".
    if (i < length) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < length)
            v |= uint32_t(bytes[i + 1]) << 8;
        out[n++] = kAlphabet[v >> 18 & 63];
        out[n++] = kAlphabet[v >> 12 & 63];
        out[n++] = i + 1 < length ? kAlphabet[v >> 6 & 63] : '=';
        out[n++] = '=';
    }
    out[n] = '\0';
    return n;
}

SecretText MakeBasicCredentials(const char* userName, const char* password)
{
    if (!userName)
        return SecretText();
    const size_t userLength = std::strlen(userName);
    const size_t passwordLength = password ? std::strlen(password) : 0;
    // The 1 counts the colon. Text that is too long gives an empty result, as a null user name
    // does.
    if (userLength + passwordLength + 1 > kMaxCredentialsLength)
        return SecretText();
    const SecretText plain = SecretText::Concat(
        {std::string_view(userName, userLength), ":", std::string_view(password ? password : "", passwordLength)});
    // Rounds up to whole groups: "a:b" has 3 bytes and needs 5, "a:bc" has 4 and needs 9.
    const size_t encodedSize = 4 * ((plain.Size() + 2) / 3) + 1;
    auto encoded = std::make_unique<char[]>(encodedSize);
    const size_t n = Base64Encode(reinterpret_cast<const uint8_t*>(plain.CStr()), plain.Size(), encoded.get());
    SecretText text(std::string_view(encoded.get(), n));
    // Base64 is easily turned back into the password, so the whole buffer is wiped before it is
    // freed.
    WipeBytes(encoded.get(), encodedSize);
    return text;
}

int ComparePorts(uint16_t a, uint16_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
