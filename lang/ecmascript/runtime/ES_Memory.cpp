// lang/ecmascript/runtime/ES_Memory.cpp
// Raw allocation for the engine's containers and texts, with the failure hook that tests use.
#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstdlib>

namespace {
long g_successes_left = -1;
}

void* ES_Malloc(std::size_t n)
{
    if (g_successes_left == 0)
        return nullptr;
    if (g_successes_left > 0)
        --g_successes_left;
    return std::malloc(n == 0 ? 1 : n);
}

void ES_Free(void* block)
{
    std::free(block);
}

void ES_SetAllocationFailureAfter(long successes)
{
    g_successes_left = successes < 0 ? -1 : successes;
}
