// url/auth/SecretText.h
// A text that holds a secret (a password, an Authorization value) and is zeroed when it goes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>

// One heap block of exactly the text's size, never grown in place, so that no copy of the
// secret is left behind in freed memory. Every replaced or destroyed text is overwritten
// with zero bytes first.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) { Assign(text); }
    SecretText(const SecretText& other)
    {
        if (other.IsSet())
            Assign(other.View());
    }
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(const SecretText& other);
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText() { Clear(); }

    // The pieces joined into one new text.
    static SecretText Concat(std::initializer_list<std::string_view> pieces);

    void Assign(std::string_view text);
    // Zeroes and frees the text; it is then empty and absent.
    void Clear();

    // Set (possibly to an empty text) rather than absent.
    bool IsSet() const { return m_data != nullptr; }
    bool Empty() const { return m_size == 0; }
    size_t Size() const { return m_size; }
    // NUL-terminated; "" when absent.
    const char* CStr() const { return m_data ? m_data.get() : ""; }
    std::string_view View() const { return std::string_view(CStr(), m_size); }
    bool operator==(std::string_view other) const { return IsSet() && View() == other; }

private:
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
};

// Overwrites the bytes with zeros in a way the compiler keeps.
void WipeBytes(void* data, size_t size);
