// doc/style/BoxStyleRecord.cpp
// Inheriting and copying the inherited part of box styles.
#include "doc/style/BoxStyleRecord.h"

#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"

#include <new>

namespace {

// Merges a record with its parent's and makes copies of it, taking memory from the current pool
// or, failing that, from the heap. InheritProps fills only fields that hold their unset value and
// may share the parent's records. CloneProps allocates new position and side records instead, so
// the copy can change without touching its source.
template <typename T>
T* MakeInCurrentPool()
{
    MemoryManager* manager = MemoryManager::Instance();
    MemoryPool* pool = manager ? manager->currentPool() : nullptr;
    if (pool) {
        // When the pool returns null, control falls through to plain new, so a pool does not
        // guarantee pool memory.
        if (void* p = pool->Allocate(sizeof(T)))
            return new (p) T();
    }
    return new T();
}

}  // namespace

void InheritProps(BoxStyleRecord* record, const BoxStyleRecord* parent)
{
    if (!record || !parent)
        return;
    uint32_t& w = record->word0;
    const uint32_t p = parent->word0;
    if ((w & BoxStyleRecord::kFontMask) == BoxStyleRecord::kUnsetFont)
        w = (w & ~BoxStyleRecord::kFontMask) | (p & BoxStyleRecord::kFontMask);
    // With the child's field 0 and the parent's 13, the OR adds 0x000D0000 and leaves the other
    // bits alone.
    if (!(w & BoxStyleRecord::kSizeMask))
        w |= p & BoxStyleRecord::kSizeMask;
    if (!(w & BoxStyleRecord::kFourBitMask))
        w |= p & BoxStyleRecord::kFourBitMask;
    if (!(w & BoxStyleRecord::kTwoBitMask))
        w |= p & BoxStyleRecord::kTwoBitMask;
    if (record->colour == -1)
        record->colour = parent->colour;
    if (!record->position) {
        record->position = parent->position;
    } else if (parent->position) {
        // Only a, sides and c are merged; the position and visibility keywords stay the record's
        // own.
        BoxPositionRecord& own = *record->position;
        const BoxPositionRecord& from = *parent->position;
        if (!own.a)
            own.a = from.a;
        if (!own.sides)
            own.sides = from.sides;
        if (!own.c)
            own.c = from.c;
    }
}

BoxStyleRecord* CloneProps(const BoxStyleRecord* record)
{
    auto* copy = MakeInCurrentPool<BoxStyleRecord>();
    if (!record)
        return copy;
    copy->word0 = record->word0;
    copy->colour = record->colour;
    if (const BoxPositionRecord* position = record->position) {
        // The new record starts with the default keywords, 31 and 260, whatever the source holds.
        copy->position = MakeInCurrentPool<BoxPositionRecord>();
        copy->position->a = position->a;
        copy->position->c = position->c;
        if (position->sides) {
            copy->position->sides = MakeInCurrentPool<BoxSideRecord>();
            for (int i = 0; i < 4; ++i)
                copy->position->sides->sides[i] = position->sides->sides[i];
        }
    }
    return copy;
}
