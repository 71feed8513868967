// doc/attr/NumberList.h
// A counted list of signed numbers: the coordinates of an area.
#pragma once

#include <cstdint>

class ValueMemory;

struct NumberList {
    int32_t count = 0;
    int32_t* numbers = nullptr;

    // A list of count zeros in the memory (heap when memory is null: free with Destroy).
    static NumberList* Create(int32_t count, ValueMemory* memory);
    static void Destroy(NumberList* list);
};
