// ssl/seams/PasswordPrompt.cpp
// The installed password prompt.
#include "ssl/seams/PasswordPrompt.h"

namespace {
// Keeps a single non-owning pointer to the installed prompt, which a dying prompt clears only if
// it is still the installed one.
PasswordPrompt* g_prompt = nullptr;
}

PasswordPrompt::~PasswordPrompt()
{
    if (g_prompt == this)
        g_prompt = nullptr;
}

void PasswordPrompt::Install(PasswordPrompt* prompt)
{
    g_prompt = prompt;
}

PasswordPrompt* PasswordPrompt::Installed()
{
    return g_prompt;
}
