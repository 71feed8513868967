// lang/ecmascript/runtime/ES_Stack.h
// The engine's containers of constructed elements: Array (indexed storage) and Stack (push, pop, a blank spare above the top).
#pragma once

#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstdint>
#include <new>
#include <utility>

// Indexed storage of constructed elements. Every allocated element is
// constructed (blank) whether in use or not; `count` elements are in use.
template <typename T>
class Array {
public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { FreeElements(elements, capacity); }

    T& Element(uint32_t i) { return elements[i]; }
    const T& Element(uint32_t i) const { return elements[i]; }
    T& operator[](uint32_t i) { return elements[i]; }
    const T& operator[](uint32_t i) const { return elements[i]; }
    uint32_t Size() const { return count; }
    uint32_t Capacity() const { return capacity; }

protected:
    // Allocates n blank elements; null when no memory is available.
    static T* AllocateElements(uint32_t n)
    {
        if (n == 0 || n > UINT32_MAX / sizeof(T))
            return nullptr;
        T* block = static_cast<T*>(ES_MallocSized(sizeof(T) * n));
        if (!block)
            return nullptr;
        for (uint32_t i = 0; i < n; ++i)
            new (block + i) T();
        return block;
    }
    static void FreeElements(T* block, uint32_t n)
    {
        if (!block)
            return;
        for (uint32_t i = n; i > 0; --i)
            block[i - 1].~T();
        ES_FreeSized(block, sizeof(T) * n);
    }

    uint32_t capacity = 0;
    uint32_t count = 0;
    T* elements = nullptr;
};

// A stack that always keeps one blank element allocated above its top:
// Push is a counter increment in the common case, and Pop resets the
// vacated slot by assigning the blank spare to it, so a slot is blank
// again whenever it becomes the top.
template <typename T>
class Stack : public Array<T> {
    using Array<T>::capacity;
    using Array<T>::count;
    using Array<T>::elements;

public:
    Stack() = default;
    Stack(const Stack& other)
    {
        if (other.capacity == 0)
            return;
        elements = Array<T>::AllocateElements(other.capacity);
        if (!elements)
            return;
        capacity = other.capacity;
        for (uint32_t i = 0; i < other.count; ++i)
            elements[i] = other.elements[i];
        count = other.count;
    }
    Stack& operator=(const Stack& other)
    {
        if (this == &other)
            return *this;
        if (capacity >= other.capacity && capacity != 0) {
            while (count > other.count)
                Pop();
        } else {
            T* block = other.capacity ? Array<T>::AllocateElements(other.capacity) : nullptr;
            if (other.capacity && !block)
                return *this;  // no memory: the stack stays as it was
            Array<T>::FreeElements(elements, capacity);
            elements = block;
            capacity = other.capacity;
            count = 0;
        }
        for (uint32_t i = other.count; i > 0; --i)
            elements[i - 1] = other.elements[i - 1];
        count = other.count;
        return *this;
    }

    // Makes the element above the top the new top without writing it.
    // 1 on success, 0 when no storage is available (the stack is unchanged).
    int Push()
    {
        if (capacity == 0 || count == capacity - 1) {
            if (!Grow())
                return 0;
        }
        ++count;
        return 1;
    }
    int Push(const T& value)
    {
        // The value may live in this very stack: copy it before growing.
        T copy(value);
        if (!Push())
            return 0;
        elements[count - 1] = std::move(copy);
        return 1;
    }
    // Resets the old top to blank (from the spare above it). 0 when empty.
    int Pop()
    {
        if (count == 0)
            return 0;
        --count;
        elements[count] = elements[count + 1];
        return 1;
    }

    // Pops a top that the caller has already made blank (cheaper than the
    // assignment from the spare for elements that can reset themselves).
    void PopBlank()
    {
        if (count > 0)
            --count;
    }

    T& Top() { return elements[count - 1]; }
    const T& Top() const { return elements[count - 1]; }
    T& SecondToTop() { return elements[count - 2]; }

    // Removes element i; the elements above move down one place.
    void RemoveAt(uint32_t i)
    {
        if (i >= count)
            return;
        for (uint32_t j = i; j < count; ++j)
            elements[j] = std::move(elements[j + 1]);
        --count;
    }
    // Opens an unwritten gap at position i. 1 on success, 0 without memory.
    int InsertAt(uint32_t i)
    {
        if (i > count)
            return 0;
        if (capacity != 0 && count < capacity - 1) {
            for (uint32_t j = count; j > i; --j)
                elements[j] = std::move(elements[j - 1]);
            ++count;
            return 1;
        }
        uint32_t new_capacity = capacity == 0 ? 16 : capacity * 2;
        if (capacity > UINT32_MAX / 2)
            return 0;
        T* block = Array<T>::AllocateElements(new_capacity);
        if (!block)
            return 0;
        for (uint32_t j = 0; j < i; ++j)
            block[j] = std::move(elements[j]);
        for (uint32_t j = i; j < count; ++j)
            block[j + 1] = std::move(elements[j]);
        Array<T>::FreeElements(elements, capacity);
        elements = block;
        capacity = new_capacity;
        ++count;
        return 1;
    }

private:
    // Out of line, so that the pushes inlined everywhere stay small.
    [[gnu::noinline]] int Grow()
    {
        if (capacity > UINT32_MAX / 2)
            return 0;
        uint32_t new_capacity = capacity == 0 ? 16 : capacity * 2;
        T* block = Array<T>::AllocateElements(new_capacity);
        if (!block)
            return 0;
        for (uint32_t i = 0; i < count; ++i)
            block[i] = std::move(elements[i]);
        Array<T>::FreeElements(elements, capacity);
        elements = block;
        capacity = new_capacity;
        return 1;
    }
};
