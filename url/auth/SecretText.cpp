// url/auth/SecretText.cpp
// A text that holds a secret (a password, an Authorization value) and is zeroed when it goes.
#include "url/auth/SecretText.h"

#include <openssl/crypto.h>

#include <cstring>
#include <utility>

// Holds each secret in a block of its own with a closing NUL, and wipes it before the block is
// freed. Assignment and destruction go through Clear for this, while moves hand the block over
// without copying. A null block means absent, which differs from a set but empty text.
void WipeBytes(void* data, size_t size)
{
    if (data && size)
        OPENSSL_cleanse(data, size);
}

SecretText::SecretText(SecretText&& other) noexcept
    : m_data(std::move(other.m_data)),
      m_size(std::exchange(other.m_size, 0))
{
}

SecretText& SecretText::operator=(const SecretText& other)
{
    if (this != &other) {
        if (other.IsSet())
            Assign(other.View());
        else
            Clear();
    }
    return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        // Must come first: moving into m_data would free the old block without wiping it.
        Clear();
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SecretText SecretText::Concat(std::initializer_list<std::string_view> pieces)
{
    size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    SecretText text;
    text.m_data = std::make_unique<char[]>(size + 1);
    char* out = text.m_data.get();
    for (std::string_view piece : pieces) {
        // An empty view may have a null pointer, which memcpy must not get.
        if (!piece.empty())
            std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    *out = '\0';
    text.m_size = size;
    return text;
}

void SecretText::Assign(std::string_view text)
{
    auto data = std::make_unique<char[]>(text.size() + 1);
    if (!text.empty())
        std::memcpy(data.get(), text.data(), text.size());
    data[text.size()] = '\0';
    // The old block goes only after the copy, so text may be a view of this very object.
    Clear();
    m_data = std::move(data);
    m_size = text.size();
}

void SecretText::Clear()
{
    if (m_data)
        WipeBytes(m_data.get(), m_size + 1);
    m_data.reset();
    m_size = 0;
}
