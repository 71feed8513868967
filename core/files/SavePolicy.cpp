// core/files/SavePolicy.cpp
// Whether this run may write its files: off for a run that must leave its configuration folder alone.
#include "core/files/SavePolicy.h"

namespace {
bool g_savingAllowed = true;
}

bool SavePolicy::SavingAllowed()
{
    return g_savingAllowed;
}

void SavePolicy::SetSavingAllowed(bool allowed)
{
    g_savingAllowed = allowed;
}
