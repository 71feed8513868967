// lang/ecmascript/runtime/objects/ES_NativeObject.cpp
// Lookup, storage, attributes and deletion of properties in the two tables of an ordinary object.
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

namespace {
// An entry handed out for a position outside a table: blank, and reset on
// every request, so a caller that writes to it changes nothing lasting.
JS_Property& EmptyEntry()
{
    static JS_Property entry;
    entry.value.SetUndefined();
    entry.SetName(nullptr);
    entry.SetAttributes(0);
    return entry;
}
}  // namespace

ES_NativeObject::ES_NativeObject(ES_Object* owner, ES_Object* prototype_object, const char* name)
    : ES_Object(owner, prototype_object, name)
{
    plain_lookup = true;
}

ES_NativeObject::~ES_NativeObject()
{
    DropNameIndex();
    indexed.Clear();
    named.Clear();
}

void ES_NativeObject::DropNameIndex()
{
    if (!name_index)
        return;
    ES_Free(name_index - 1);
    name_index = nullptr;
}

void ES_NativeObject::RebuildNameIndex()
{
    DropNameIndex();
    uint32_t n = named.Size();
    if (n < kNameIndexThreshold || n > UINT32_MAX / 8)
        return;
    uint32_t slots = 16;
    while (slots < n * 4)
        slots *= 2;
    // The mask first, then the slots: the object keeps one pointer.
    auto* block = static_cast<uint32_t*>(ES_Malloc(sizeof(uint32_t) * (slots + 1)));
    if (!block)
        return;
    block[0] = slots - 1;
    for (uint32_t i = 1; i <= slots; ++i)
        block[i] = 0;
    name_index = block + 1;
    for (uint32_t position = 0; position < n; ++position) {
        uint32_t slot = NameSlot(named[position].GetName());
        while (name_index[slot])
            slot = (slot + 1) & NameIndexMask();
        name_index[slot] = position + 1;
    }
}

void ES_NativeObject::IndexNamedEntry(uint32_t position)
{
    if (!name_index) {
        if (named.Size() >= kNameIndexThreshold)
            RebuildNameIndex();
        return;
    }
    if (uint64_t(named.Size()) * 2 > uint64_t(NameIndexMask()) + 1) {
        RebuildNameIndex();
        return;
    }
    uint32_t slot = NameSlot(named[position].GetName());
    while (name_index[slot])
        slot = (slot + 1) & NameIndexMask();
    name_index[slot] = position + 1;
}

void ES_NativeObject::ClearProperties()
{
    DropNameIndex();
    // Entries are taken off one at a time, newest first, so that an object
    // destroyed by the release of a value never sees a half-cleared table.
    while (named.Size() > 0)
        named.RemoveAt(named.Size() - 1);
    while (indexed.Size() > 0)
        indexed.RemoveAt(indexed.Size() - 1);
}

void ES_NativeObject::Finalise()
{
    ClearProperties();
    ES_Object::Finalise();
}

JS_Property* ES_NativeObject::FindProperty(JS_Identifier* name)
{
    if (name_index) {
        const uint32_t mask = NameIndexMask();
        for (uint32_t slot = NameSlot(name);; slot = (slot + 1) & mask) {
            uint32_t entry = name_index[slot];
            if (!entry)
                return nullptr;
            if (named[entry - 1].HasName(name))
                return &named[entry - 1];
        }
    }
    for (uint32_t i = named.Size(); i > 0; --i)
        if (named[i - 1].HasName(name))
            return &named[i - 1];
    return nullptr;
}

uint32_t ES_NativeObject::FindIndexPosition(uint32_t index)
{
    // Indices are kept sorted without repeats, so in a table dense from 0
    // (an array's elements) index i sits at position i, and an index above
    // the last goes after it: both without the search.
    uint32_t n = indexed.Size();
    if (n == 0 || indexed[n - 1].GetIndex() < index)
        return n;
    if (index < n && indexed[index].GetIndex() == index)
        return index;
    uint32_t low = 0, high = n;
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        if (indexed[mid].GetIndex() < index)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

JS_Property* ES_NativeObject::FindIndexProperty(uint32_t index)
{
    uint32_t position = FindIndexPosition(index);
    if (position < indexed.Size() && indexed[position].GetIndex() == index)
        return &indexed[position];
    return nullptr;
}

int ES_NativeObject::Get(JS_Identifier* name, JS_Value& result, ES_Object* this_object)
{
    if (JS_Property* entry = FindProperty(name)) {
        result = entry->value;
        return 1;
    }
    if (prototype)
        return prototype->Get(name, result, this_object);
    result.SetUndefined();
    return 0;
}

JS_Property* ES_NativeObject::FindHinted(ES_Object*& object, JS_Identifier* name, ES_LookupHint& hint)
{
    uint32_t depth = 0;
    for (; object && object->HasPlainLookup(); object = object->GetPrototype(), ++depth) {
        auto* native = static_cast<ES_NativeObject*>(object);
        NewArray<JS_Property>& table = native->named;
        if (depth == hint.depth && hint.position < table.Size() && table[hint.position].HasName(name))
            return &table[hint.position];
        if (JS_Property* entry = native->ES_NativeObject::FindProperty(name)) {
            hint.depth = depth;
            hint.position = uint32_t(entry - &table[0]);
            return entry;
        }
    }
    return nullptr;
}

void ES_NativeObject::GetHinted(ES_Object* object, JS_Identifier* name, JS_Value& result, ES_LookupHint& hint)
{
    if (JS_Property* entry = FindHinted(object, name, hint)) {
        result = entry->value;
        return;
    }
    if (object) {
        object->Get(name, result, nullptr);
        return;
    }
    result.SetUndefined();
}

int ES_NativeObject::GetIndex(uint32_t index, JS_Value& result, ES_Object* this_object)
{
    if (JS_Property* entry = FindIndexProperty(index)) {
        result = entry->value;
        return 1;
    }
    if (prototype)
        return prototype->GetIndex(index, result, this_object);
    result.SetUndefined();
    return 0;
}

int ES_NativeObject::Put(ES_Context*, JS_Identifier* name, const JS_Value& value, ES_Object*, bool dont_enum,
                         bool read_only, bool dont_delete)
{
    if (JS_Property* entry = FindProperty(name)) {
        if (!entry->IsReadOnly())
            entry->value = value;
        return 0;
    }
    // Most objects have a few named properties: the first block holds four,
    // then the block doubles up to sixteen (then blocks grow by twice the
    // count, as always), so that an object of up to eight keeps no more
    // than eight entries.
    if (named.Capacity() == 0) {
        if (!named.ReserveFirst(kFirstNamedBlock))
            return 1;
    } else if (named.Size() == named.Capacity() && named.Capacity() < 16) {
        if (!named.Reserve(named.Capacity() < 8 ? named.Capacity() : 16 - named.Capacity()))
            return 1;
    }
    JS_Property* entry = named.Append();
    if (!entry)
        return 1;
    entry->SetName(name);
    entry->SetFlags(dont_enum, read_only, dont_delete);
    entry->value = value;
    IndexNamedEntry(named.Size() - 1);
    return 0;
}

int ES_NativeObject::InsertNamedAt(uint32_t position, JS_Identifier* name, const JS_Value& value, bool dont_enum,
                                   bool read_only, bool dont_delete)
{
    if (position > named.Size())
        position = named.Size();
    if (!named.InsertAt(position))
        return 1;
    JS_Property& entry = named[position];
    entry.SetName(name);
    entry.SetFlags(dont_enum, read_only, dont_delete);
    entry.value = value;
    // The entries above moved up a place.
    RebuildNameIndex();
    return 0;
}

int ES_NativeObject::PutIndex(uint32_t index, const JS_Value& value, ES_Object*, bool dont_enum, bool read_only,
                              bool dont_delete)
{
    uint32_t position = FindIndexPosition(index);
    if (position < indexed.Size() && indexed[position].GetIndex() == index) {
        JS_Property& entry = indexed[position];
        if (!entry.IsReadOnly())
            entry.value = value;
        return 0;
    }
    if (!indexed.InsertAt(position))
        return 1;
    JS_Property& entry = indexed[position];
    entry.SetIndex(index);
    entry.SetFlags(dont_enum, read_only, dont_delete);
    entry.value = value;
    return 0;
}

int ES_NativeObject::CanPut(JS_Identifier* name, ES_Object* this_object)
{
    if (JS_Property* entry = FindProperty(name))
        return entry->IsReadOnly() ? 0 : 1;
    return prototype ? prototype->CanPut(name, this_object) : 1;
}

int ES_NativeObject::CanPutIndex(uint32_t index, ES_Object* this_object)
{
    if (JS_Property* entry = FindIndexProperty(index))
        return entry->IsReadOnly() ? 0 : 1;
    return prototype ? prototype->CanPutIndex(index, this_object) : 1;
}

// Get finds exactly what HasProperty finds (the own entry, else the
// prototype's answer), so one search serves both.
int ES_NativeObject::HasThenGet(JS_Identifier* name, JS_Value& result)
{
    if (JS_Property* entry = FindProperty(name)) {
        result = entry->value;
        return 1;
    }
    return prototype ? prototype->HasThenGet(name, result) : 0;
}

int ES_NativeObject::HasProperty(JS_Identifier* name, ES_Object* this_object)
{
    if (FindProperty(name))
        return 1;
    return prototype ? prototype->HasProperty(name, this_object) : 0;
}

int ES_NativeObject::HasPropertyIndex(uint32_t index, ES_Object* this_object)
{
    if (FindIndexProperty(index))
        return 1;
    return prototype ? prototype->HasPropertyIndex(index, this_object) : 0;
}

int ES_NativeObject::Delete(JS_Identifier* name)
{
    JS_Property* entry = FindProperty(name);
    if (!entry)
        return 1;
    if (entry->IsDontDelete())
        return 0;
    // The entries above move down a place: the index is made afresh before
    // the entry's release can run anything that looks properties up.
    uint32_t position = uint32_t(entry - &named[0]);
    DropNameIndex();
    named.RemoveAt(position);
    RebuildNameIndex();
    return 1;
}

int ES_NativeObject::DeleteIndex(uint32_t index)
{
    uint32_t position = FindIndexPosition(index);
    if (position < indexed.Size() && indexed[position].GetIndex() == index) {
        if (indexed[position].IsDontDelete())
            return 0;
        indexed.RemoveAt(position);
    }
    return 1;
}

int ES_NativeObject::HasInstance(const JS_Value&)
{
    return 2;
}

uint32_t ES_NativeObject::CountProperties()
{
    return named.Size();
}

JS_Property& ES_NativeObject::PropertyAt(uint32_t position)
{
    return position < named.Size() ? named[position] : EmptyEntry();
}

uint32_t ES_NativeObject::CountIndexProperties()
{
    return indexed.Size();
}

JS_Property& ES_NativeObject::IndexPropertyAt(uint32_t position)
{
    return position < indexed.Size() ? indexed[position] : EmptyEntry();
}

void ES_NativeObject::RemoveIndexPropertyAt(uint32_t position)
{
    indexed.RemoveAt(position);
}

int ES_NativeObject::InsertIndexPropertyAt(uint32_t position)
{
    if (!indexed.InsertAt(position))
        return 0;
    indexed[position].SetIndex(0);
    return 1;
}

// A plain object takes an 80-byte block (the allocator's classes are 16
// bytes apart): the class name is a code and the name index keeps its mask.
static_assert(sizeof(ES_NativeObject) <= 80, "a plain object fits 80 bytes");
