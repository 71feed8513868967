// core/containers/ListRecord.cpp
// A list element carrying an item word and a data block, and the lookups by position.
#include "core/containers/ListRecord.h"

#include "core/containers/LinkedList.h"

static const ListRecord* NthRecord(const LinkedList* list, int n)
{
    if (!list)
        return nullptr;
    const ListElement* e = list->First();
    for (int i = 1; e && i < n; ++i)
        e = e->NextElement();
    return static_cast<const ListRecord*>(e);
}

const void* GetListItemData(const LinkedList* list, int n, size_t* length)
{
    const ListRecord* r = NthRecord(list, n);
    if (length)
        *length = r ? r->Length() : 0;
    return r ? r->Data() : nullptr;
}

quintptr GetListItem(const LinkedList* list, int n)
{
    const ListRecord* r = NthRecord(list, n);
    return r ? r->Item() : 0;
}
