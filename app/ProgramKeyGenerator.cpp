// app/ProgramKeyGenerator.cpp
// The program's KEYGEN key maker: a new key stored in the security store, its signed public part for the form.
#include "app/ProgramKeyGenerator.h"

#include "ssl/store/KeyGeneration.h"

#include <cstring>
#include <limits>
#include <vector>

bool ProgramKeyGenerator::GeneratePrivateKey(const char* challenge, int keyBits, std::string& out)
{
    out.clear();
    if (keyBits <= 0 || keyBits > std::numeric_limits<uint16_t>::max())
        return false;
    const char* text = challenge ? challenge : "";
    // Room for the base64 of the largest signed public key and challenge the choices can make
    // (3072-bit key and signature, the challenge itself).
    const size_t size = 4096 + 2 * std::strlen(text);
    if (size > std::numeric_limits<unsigned>::max())
        return false;
    std::vector<char> value(size, '\0');
    if (!::GeneratePrivateKey(text, static_cast<uint16_t>(keyBits), value.data(), static_cast<unsigned>(size)))
        return false;
    out.assign(value.data());
    return !out.empty();
}
