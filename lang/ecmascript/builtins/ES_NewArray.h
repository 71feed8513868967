// lang/ecmascript/builtins/ES_NewArray.h
// The engine's containers over raw storage whose entries move bitwise: NewArray (tables) and NewStack (value stacks).
#pragma once

#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstdint>
#include <cstring>
#include <new>

// Raw storage of entries that may be moved with memcpy: entries keep the
// references they hold when they move, and only entries in use
// (`block_used` of them) are constructed. Used for property tables.
template <typename T>
class NewArray {
public:
    NewArray() = default;
    NewArray(const NewArray&) = delete;
    NewArray& operator=(const NewArray&) = delete;
    ~NewArray()
    {
        Clear();
        ES_FreeSized(storage, sizeof(T) * capacity);
    }

    // Adds room for n more entries. 1 on success, 0 without memory (unchanged).
    // Out of line, so that the appends inlined everywhere stay small.
    [[gnu::noinline]] int Reserve(uint32_t n)
    {
        uint64_t wanted = storage ? uint64_t(capacity) + n : uint64_t(n) + 16;
        if (wanted > UINT32_MAX / sizeof(T))
            return 0;
        T* block = static_cast<T*>(ES_MallocSized(sizeof(T) * wanted));
        if (!block)
            return 0;
        if (storage) {
            std::memcpy(static_cast<void*>(block), static_cast<const void*>(storage), sizeof(T) * block_used);
            ES_FreeSized(storage, sizeof(T) * capacity);
        }
        storage = block;
        capacity = uint32_t(wanted);
        return 1;
    }

    // Gives an empty table without storage room for exactly n entries (a
    // smaller first block than Append's 16). 1 on success or when the table
    // has storage already, 0 without memory.
    int ReserveFirst(uint32_t n)
    {
        if (storage)
            return 1;
        if (n == 0 || n > UINT32_MAX / sizeof(T))
            return 0;
        T* block = static_cast<T*>(ES_MallocSized(sizeof(T) * n));
        if (!block)
            return 0;
        storage = block;
        capacity = n;
        return 1;
    }

    // Opens a cleared entry at position i (entries i and above move up).
    // 1 on success, 0 without memory (unchanged).
    int InsertAt(uint32_t i)
    {
        if (i > block_used)
            return 0;
        if (!storage) {
            if (!Reserve(16))
                return 0;
        } else if (block_used == capacity) {
            if (capacity > UINT32_MAX / 2 / sizeof(T))
                return 0;
            T* block = static_cast<T*>(ES_MallocSized(sizeof(T) * capacity * 2));
            if (!block)
                return 0;
            std::memcpy(static_cast<void*>(block), static_cast<const void*>(storage), sizeof(T) * i);
            std::memcpy(static_cast<void*>(block + i + 1), static_cast<const void*>(storage + i),
                        sizeof(T) * (block_used - i));
            ES_FreeSized(storage, sizeof(T) * capacity);
            storage = block;
            capacity *= 2;
            new (storage + i) T();
            ++block_used;
            return 1;
        }
        std::memmove(static_cast<void*>(storage + i + 1), static_cast<const void*>(storage + i),
                     sizeof(T) * (block_used - i));
        new (storage + i) T();
        ++block_used;
        return 1;
    }

    // Releases entry i and closes the gap.
    void RemoveAt(uint32_t i)
    {
        if (i >= block_used)
            return;
        // The gap is closed before the entry is released, so that whatever
        // its release destroys finds the table consistent.
        alignas(T) unsigned char removed[sizeof(T)];
        std::memcpy(static_cast<void*>(removed), static_cast<const void*>(storage + i), sizeof(T));
        std::memmove(static_cast<void*>(storage + i), static_cast<const void*>(storage + i + 1),
                     sizeof(T) * (block_used - i - 1));
        --block_used;
        reinterpret_cast<T*>(removed)->~T();
    }

    // Appends a cleared entry, growing by twice the count when full (the
    // first allocation holds 16 entries). Null without memory.
    T* Append()
    {
        if (!storage || block_used == capacity) {
            if (!Reserve(block_used * 2))
                return nullptr;
        }
        T* entry = new (storage + block_used) T();
        ++block_used;
        return entry;
    }

    // Appends a cleared entry where room was reserved (Size() < Capacity()).
    T* AppendReserved() { return new (storage + block_used++) T(); }

    // Releases every entry, keeping the storage.
    void Clear()
    {
        while (block_used > 0) {
            --block_used;
            storage[block_used].~T();
        }
    }

    T& Element(uint32_t i) { return storage[i]; }
    const T& Element(uint32_t i) const { return storage[i]; }
    T& operator[](uint32_t i) { return storage[i]; }
    const T& operator[](uint32_t i) const { return storage[i]; }
    uint32_t Size() const { return block_used; }
    uint32_t Capacity() const { return capacity; }

    // Finds the last entry equal to the value (by the element type's
    // StrictEquals), releases it and closes the gap. 1 when found.
    template <typename V>
    int RemoveValue(const V& value)
    {
        for (uint32_t i = block_used; i > 0; --i) {
            if (StrictEquals(storage[i - 1], value)) {
                RemoveAt(i - 1);
                return 1;
            }
        }
        return 0;
    }

protected:
    uint32_t capacity = 0;
    uint32_t block_used = 0;
    T* storage = nullptr;
};

// A stack over NewArray storage. A push onto a full stack reserves twice the
// count, so the capacities run 16, 48, 144, ...
template <typename T>
class NewStack : public NewArray<T> {
    using NewArray<T>::capacity;
    using NewArray<T>::block_used;
    using NewArray<T>::storage;

public:
    NewStack() = default;
    NewStack(const NewStack& other) : NewArray<T>() { *this = other; }
    NewStack(NewStack&& other) noexcept : NewArray<T>() { Swap(other); }
    NewStack& operator=(NewStack&& other) noexcept
    {
        if (this != &other) {
            this->Clear();
            Swap(other);
        }
        return *this;
    }
    // Pops every own value, then copies the source's values (adding their
    // references). The own storage is kept when it is large enough, so a
    // reused stack does not reallocate. Without memory the stack stays empty.
    NewStack& operator=(const NewStack& other)
    {
        if (this == &other)
            return *this;
        this->Clear();
        if (capacity < other.block_used) {
            T* block = static_cast<T*>(ES_MallocSized(sizeof(T) * other.capacity));
            if (!block)
                return *this;
            ES_FreeSized(storage, sizeof(T) * capacity);
            storage = block;
            capacity = other.capacity;
        }
        for (uint32_t i = 0; i < other.block_used; ++i)
            new (storage + i) T(other.storage[i]);
        block_used = other.block_used;
        return *this;
    }

    // Pushes a cleared (undefined) entry. 1 on success, 0 without memory.
    int Push() { return this->Append() ? 1 : 0; }
    int Push(const T& value)
    {
        // The value may live in this very stack: copy it before growing.
        T copy(value);
        T* entry = this->Append();
        if (!entry)
            return 0;
        *entry = static_cast<T&&>(copy);
        return 1;
    }
    // Moves a value that does not live in this stack onto it (the source is
    // left undefined). 1 on success, 0 without memory (the source unchanged).
    int PushMoved(T& value)
    {
        if (!storage || block_used == capacity) {
            if (!this->Reserve(block_used * 2))
                return 0;
        }
        new (storage + block_used) T(static_cast<T&&>(value));
        ++block_used;
        return 1;
    }
    // Removes and releases the top entry.
    void Pop()
    {
        if (block_used == 0)
            return;
        --block_used;
        storage[block_used].~T();
    }
    T& Top() { return storage[block_used - 1]; }
    const T& Top() const { return storage[block_used - 1]; }

private:
    void Swap(NewStack& other) noexcept
    {
        uint32_t c = capacity, u = block_used;
        T* s = storage;
        capacity = other.capacity;
        block_used = other.block_used;
        storage = other.storage;
        other.capacity = c;
        other.block_used = u;
        other.storage = s;
    }
};
