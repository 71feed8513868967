// lang/ecmascript/runtime/ES_Memory.h
// The engine's raw allocation functions, which report failure by returning null, and a test hook that makes them fail.
#pragma once

#include <cstddef>

// Allocates n bytes aligned for any type; null when no memory is available
// (or when the failure hook says so). Never throws.
void* ES_Malloc(std::size_t n);
void ES_Free(void* block);

// Test hook: after `successes` more successful allocations every further
// ES_Malloc fails, until the hook is reset with a negative count (the default).
void ES_SetAllocationFailureAfter(long successes);
