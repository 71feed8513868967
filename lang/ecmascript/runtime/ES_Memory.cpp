// lang/ecmascript/runtime/ES_Memory.cpp
// Raw allocation for the engine's containers and texts, with the failure hook that tests use.
#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstdlib>

#include <sys/mman.h>

namespace {
long g_successes_left = -1;

// One free list per multiple of 16 bytes; each keeps at most 256 KB.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = kPooledBlockLimit / kGranule;
constexpr std::size_t kBytesKeptPerClass = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
};

SizeClass g_classes[kClassCount];

// How many blocks each class keeps (worked out once: no division per free).
struct ClassLimits {
    std::size_t blocks[kClassCount];
    constexpr ClassLimits() : blocks()
    {
        for (std::size_t c = 0; c < kClassCount; ++c)
            blocks[c] = kBytesKeptPerClass / ((c + 1) * kGranule);
    }
};
constexpr ClassLimits kClassLimits;

// Under AddressSanitizer every block goes straight to the general
// allocator, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

// The class of a block size (0 for sizes up to 16), or kClassCount for
// blocks too large to pool.
std::size_t ClassOf(std::size_t n)
{
    if (n == 0)
        n = 1;
    if (!kPooling || n > kPooledBlockLimit)
        return kClassCount;
    return (n - 1) / kGranule;
}

// Sized blocks from this size on are mapped on their own and unmapped when
// freed, so that the pages of a large table go back as soon as the table
// grows or dies. The C allocator would serve them from its heap once it had
// seen such a block freed, where a freed table's pages stay resident.
constexpr std::size_t kMappedBlockSize = 128 * 1024;

bool IsMapped(std::size_t n)
{
    return kPooling && n >= kMappedBlockSize;
}

std::size_t MappedLength(std::size_t n)
{
    constexpr std::size_t kPage = 4096;
    return (n + kPage - 1) & ~(kPage - 1);
}

void* Take(std::size_t n)
{
    if (IsMapped(n)) {
        void* block = mmap(nullptr, MappedLength(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    std::size_t c = ClassOf(n);
    if (c == kClassCount)
        return std::malloc(n);
    SizeClass& sc = g_classes[c];
    if (FreeBlock* block = sc.head) {
        sc.head = block->next;
        --sc.count;
        return block;
    }
    return std::malloc((c + 1) * kGranule);
}
}  // namespace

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

void* ES_MallocSized(std::size_t n)
{
    if (g_successes_left == 0)
        return nullptr;
    if (g_successes_left > 0)
        --g_successes_left;
    return Take(n);
}

void* ES_AllocateObject(std::size_t n)
{
    return Take(n);
}

void ES_FreeSized(void* block, std::size_t n)
{
    if (!block)
        return;
    if (IsMapped(n)) {
        munmap(block, MappedLength(n));
        return;
    }
    std::size_t c = ClassOf(n);
    if (c == kClassCount || g_classes[c].count >= kClassLimits.blocks[c]) {
        std::free(block);
        return;
    }
    auto* free_block = static_cast<FreeBlock*>(block);
    free_block->next = g_classes[c].head;
    g_classes[c].head = free_block;
    ++g_classes[c].count;
}

void ES_SetAllocationFailureAfter(long successes)
{
    g_successes_left = successes < 0 ? -1 : successes;
}
