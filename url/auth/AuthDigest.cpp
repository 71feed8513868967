// url/auth/AuthDigest.cpp
// The MD5 digest and the random bytes that Digest authentication needs, through the DigestServices seam.
#include "url/auth/AuthDigest.h"

#include "url/auth/DigestServices.h"

// Wraps the MD5 context of the installed DigestServices: the constructor obtains it, UpdateString
// feeds it, and HexDigest finishes and resets it, so one object can compute several digests in
// turn. If the services are absent or not ready, or the context's size is not 16 bytes, m_context
// stays null; updates then do nothing and HexDigest answers an absent SecretText, so callers check
// IsReady first.
AuthDigest::AuthDigest()
{
    DigestServices* services = DigestServices::Installed();
    if (services && services->Ready()) {
        m_context = services->NewMd5();
        if (m_context && m_context->Size() != kSize)
            m_context.reset();
    }
    Reset();
}

AuthDigest::~AuthDigest() = default;

void AuthDigest::Reset()
{
    if (m_context)
        m_context->Reset();
}

void AuthDigest::UpdateString(std::string_view text)
{
    if (m_context && !text.empty())
        m_context->Update(text);
}

SecretText AuthDigest::HexDigest()
{
    static const char kDigits[] = "0123456789abcdef";
    uint8_t raw[kSize];
    if (!m_context || !m_context->Final(raw)) {
        Reset();
        return SecretText();
    }
    char hex[2 * kSize + 1];
    for (size_t i = 0; i < kSize; ++i) {
        // The high four bits go first: the byte 0x3A becomes "3a".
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
    DigestServices* services = DigestServices::Installed();
    if (!services || !services->Ready())
        return false;
    AuthDigest probe;
    return probe.IsReady();
}

bool GetRandomBytes(uint8_t* buffer, size_t count)
{
    DigestServices* services = DigestServices::Installed();
    return buffer && services && services->RandomBytes(buffer, count);
}
