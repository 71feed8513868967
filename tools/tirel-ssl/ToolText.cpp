// tools/tirel-ssl/ToolText.cpp
// Usage failures, hex and number arguments and file reading for the tirel-ssl commands.
#include "tools/tirel-ssl/ToolText.h"

#include "doc/text/DumpText.h"
#include "ssl/vectors/SSLByteVector.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ssltool {

// Turns command-line words and files into bytes and numbers, and bytes back into printable text,
// for the commands to share. Unusable input ends in Fail, which throws UsageError, so a parser
// returns a complete value or does not return at all. Hex and ParseHex mirror each other,
// including "-" for no bytes, and the overloads for vectors and strings hand on to the
// pointer-and-length forms.
void Fail(const std::string& message)
{
    throw UsageError {message};
}

std::string Hex(const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return "-";
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        // The high half of a byte comes first, so 0x4f becomes "4f".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string Hex(const SSLByteVector& vector)
{
    return Hex(vector.Bytes(), vector.Length());
}

Bytes ParseHex(const std::string& text, const char* what)
{
    if (text == "-")
        return {};
    if (text.size() % 2 != 0)
        Fail(std::string(what) + ": odd-length hex \"" + text + "\"");
    Bytes bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        // The lambda needs no return after the last test because Fail never returns. Upper-case
        // digits are accepted, though Hex writes lower case.
        auto value = [&](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            Fail(std::string(what) + ": not hex \"" + text + "\"");
        };
        // For "a5" this is 10 * 16 + 5 = 165.
        bytes.push_back(static_cast<uint8_t>(value(text[i]) * 16 + value(text[i + 1])));
    }
    return bytes;
}

uint64_t ParseNumber(const std::string& text, const char* what, uint64_t maximum)
{
    // strtoull would accept leading blanks and signs and would turn "-1" into a huge number, so
    // anything but digits is refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        Fail(std::string(what) + ": not a number \"" + text + "\"");
    // strtoull sets errno on overflow but does not clear it on success, so an old value must not
    // remain.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // With a maximum of UINT64_MAX the comparison cannot be true, and ERANGE alone catches text
    // that is too large.
    if (errno == ERANGE || value > maximum)
        Fail(std::string(what) + ": out of range \"" + text + "\"");
    return value;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read \"" + path + "\"");
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ParseBytesArgument(const std::string& text, const char* what)
{
    if (!text.empty() && text[0] == '@')
        return ReadFile(text.substr(1));
    return ParseHex(text, what);
}

std::string Quoted(const uint8_t* bytes, size_t length)
{
    std::string out;
    AppendQuoted(out, reinterpret_cast<const char*>(bytes), length);
    return out;
}

std::string Quoted(const std::string& text)
{
    return Quoted(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string Quoted(const SSLByteVector& vector)
{
    return Quoted(vector.Bytes(), vector.Length());
}

// The certificates of a file: every PEM block in it, else the whole file as DER.
std::vector<Bytes> ReadCertificates(const std::string& path)
{
    const Bytes data = ReadFile(path);
    std::vector<Bytes> found;
    // The BIO reads straight from the vector without copying it, so data must outlive it.
    BIO* bio = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* body = nullptr;
    long length = 0;
    while (bio && PEM_read_bio(bio, &name, &header, &body, &length) == 1) {
        // Each successful read allocates a name, a header and a body. The body is copied out
        // before all three are freed.
        found.emplace_back(body, body + length);
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_free(body);
    }
    BIO_free(bio);
    // Running out of PEM blocks leaves an error in OpenSSL's queue, which later calls could take
    // for their own.
    ERR_clear_error();
    // This keeps the result from ever being empty, and Chain relies on that when it takes front().
    if (found.empty())
        found.push_back(data);
    return found;
}

}  // namespace ssltool
