// url/auth/AuthDigest.cpp
// The MD5 digest and the random bytes that Digest authentication needs, over libcrypto.
#include "url/auth/AuthDigest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

AuthDigest::AuthDigest() : m_context(EVP_MD_CTX_new())
{
    Reset();
}

AuthDigest::~AuthDigest()
{
    EVP_MD_CTX_free(m_context);
}

void AuthDigest::Reset()
{
    if (m_context && EVP_DigestInit_ex(m_context, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

void AuthDigest::UpdateString(std::string_view text)
{
    if (m_context && !text.empty())
        EVP_DigestUpdate(m_context, text.data(), text.size());
}

SecretText AuthDigest::HexDigest()
{
    static const char kDigits[] = "0123456789abcdef";
    unsigned char raw[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!m_context || EVP_DigestFinal_ex(m_context, raw, &size) != 1 || size != kSize) {
        Reset();
        return SecretText();
    }
    char hex[2 * kSize + 1];
    for (unsigned int i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[raw[i] >> 4];
        hex[2 * i + 1] = kDigits[raw[i] & 0x0F];
    }
    hex[2 * kSize] = '\0';
    SecretText text(std::string_view(hex, 2 * kSize));
    WipeBytes(raw, sizeof raw);
    WipeBytes(hex, sizeof hex);
    Reset();
    return text;
}

bool InitCryptoLibrary()
{
    static const bool ready = [] {
        AuthDigest probe;
        return probe.IsReady();
    }();
    return ready;
}

bool GetRandomBytes(uint8_t* buffer, size_t count)
{
    return buffer && count <= 0x7FFFFFFF && RAND_bytes(buffer, static_cast<int>(count)) == 1;
}
