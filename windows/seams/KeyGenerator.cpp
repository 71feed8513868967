// windows/seams/KeyGenerator.cpp
// The KEYGEN key seam and its stand-in, which makes no key.
#include "windows/seams/KeyGenerator.h"

namespace {

class NoKeys : public KeyGenerator {
public:
    bool GeneratePrivateKey(const char*, int, std::string&) override { return false; }
};

NoKeys g_none;
KeyGenerator* g_installed = nullptr;

}  // namespace

KeyGenerator::~KeyGenerator()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void KeyGenerator::Install(KeyGenerator* generator)
{
    g_installed = generator;
}

KeyGenerator* KeyGenerator::Installed()
{
    return g_installed ? g_installed : &g_none;
}
