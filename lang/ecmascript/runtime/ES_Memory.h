// lang/ecmascript/runtime/ES_Memory.h
// The engine's raw allocation functions, which report failure by returning null, and a test hook that makes them fail.
#pragma once

#include <cstddef>

// Allocates n bytes aligned for any type; null when no memory is available
// (or when the failure hook says so). Never throws.
void* ES_Malloc(std::size_t n);
void ES_Free(void* block);

// Blocks whose size is known again when they are freed (container storage,
// objects). Freed blocks of up to kPooledBlockLimit bytes wait on a bounded
// free list per size and are handed out again, so that the objects and
// tables every call makes and drops do not go through the general allocator
// each time. ES_MallocSized obeys the failure hook as ES_Malloc does; object
// storage (ES_AllocateObject) never did and does not. Give a block back with
// the size it was asked for. Blocks of 128 KB and more are mapped pages of
// their own, returned to the system when freed.
void* ES_MallocSized(std::size_t n);
void ES_FreeSized(void* block, std::size_t n);
void* ES_AllocateObject(std::size_t n);
inline constexpr std::size_t kPooledBlockLimit = 1024;

// Test hook: after `successes` more successful allocations every further
// ES_Malloc fails, until the hook is reset with a negative count (the default).
void ES_SetAllocationFailureAfter(long successes);
