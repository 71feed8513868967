// doc/attr/NumberList.cpp
// Number lists in document memory or on the heap.
#include "doc/attr/NumberList.h"

#include "doc/attr/ValueMemory.h"

#include <new>

// Creates zero-filled lists in document memory or on the heap and frees the heap ones. One slot is
// allocated even for count 0, so numbers is not null in a new list; a negative count becomes 0.
NumberList* NumberList::Create(int32_t count, ValueMemory* memory)
{
    if (count < 0)
        count = 0;
    NumberList* list = nullptr;
    if (memory) {
        list = new (memory->Allocate(sizeof(NumberList))) NumberList;
        list->numbers = static_cast<int32_t*>(memory->Allocate(sizeof(int32_t) * (count ? count : 1)));
    } else {
        list = new NumberList;
        list->numbers = new int32_t[count ? count : 1];
    }
    list->count = count;
    for (int32_t i = 0; i < count; ++i)
        list->numbers[i] = 0;
    return list;
}

// Only for lists created without a ValueMemory, whose blocks must not be deleted singly.
void NumberList::Destroy(NumberList* list)
{
    if (!list)
        return;
    delete[] list->numbers;
    delete list;
}
