// lang/ecmascript/runtime/objects/ES_NativeObject.h
// The ordinary script object: the whole object protocol on a named and an indexed property table.
#pragma once

#include "lang/ecmascript/builtins/ES_NewArray.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <cstdint>

// Named entries are kept in order of creation and searched newest first by
// identifier pointer; from kNameIndexThreshold entries on, a hash index of
// their positions finds them in constant time (a table holds no name twice,
// so the index finds what the search would). Indexed entries are kept sorted by unsigned index (the
// array methods move entries within the order, which must hold for indices
// of 2^31 and above too), and found by binary search.
// Where a named lookup from one place in the code found its name last: how
// many prototype links up, and the entry's position in that object's table.
struct ES_LookupHint {
    uint32_t position = 0;
    uint32_t depth = 0;
};

class ES_NativeObject : public ES_Object {
public:
    // What object->Get(name, result, nullptr) gives, looked up with the hint
    // (which becomes where the name is found now): along the prototype chain
    // each object's own table is searched in place while its lookups are
    // plain, and the entry at the hint's position is taken when it has the
    // name (a table holds no name twice). The first object that is not
    // plain answers by its own Get.
    static void GetHinted(ES_Object* object, JS_Identifier* name, JS_Value& result, ES_LookupHint& hint);
    // The entry GetHinted reads, searching the objects of plain lookups from
    // `object` up. Null when not found there: `object` is then null (the
    // chain holds no such name) or the first object that is not plain,
    // which must be asked itself (HasProperty, Get).
    static JS_Property* FindHinted(ES_Object*& object, JS_Identifier* name, ES_LookupHint& hint);

    ES_NativeObject(ES_Object* owner, ES_Object* prototype, const char* class_name);
    ~ES_NativeObject() override;

    void Finalise() override;
    int Get(JS_Identifier* name, JS_Value& result, ES_Object* this_object) override;
    int GetIndex(uint32_t index, JS_Value& result, ES_Object* this_object) override;
    int Put(ES_Context* context, JS_Identifier* name, const JS_Value& value, ES_Object* this_object, bool dont_enum,
            bool read_only, bool dont_delete) override;
    int PutIndex(uint32_t index, const JS_Value& value, ES_Object* this_object, bool dont_enum, bool read_only,
                 bool dont_delete) override;
    int CanPut(JS_Identifier* name, ES_Object* this_object) override;
    int CanPutIndex(uint32_t index, ES_Object* this_object) override;
    int HasProperty(JS_Identifier* name, ES_Object* this_object) override;
    int HasPropertyIndex(uint32_t index, ES_Object* this_object) override;
    int HasThenGet(JS_Identifier* name, JS_Value& result) override;
    int Delete(JS_Identifier* name) override;
    int DeleteIndex(uint32_t index) override;
    int HasInstance(const JS_Value& value) override;
    JS_Property* FindProperty(JS_Identifier* name) override;
    JS_Property* FindIndexProperty(uint32_t index) override;
    uint32_t CountProperties() override;
    JS_Property& PropertyAt(uint32_t position) override;
    uint32_t CountIndexProperties() override;
    JS_Property& IndexPropertyAt(uint32_t position) override;
    void RemoveIndexPropertyAt(uint32_t position) override;
    int InsertIndexPropertyAt(uint32_t position) override;
    uint32_t FindIndexPosition(uint32_t index) override;

protected:
    // Removes and releases every own property (named, then indexed).
    void ClearProperties();
    // Adds a named property that is not there yet at the position in the
    // creation order (at most the count). 0 done, 1 without memory.
    int InsertNamedAt(uint32_t position, JS_Identifier* name, const JS_Value& value, bool dont_enum, bool read_only,
                      bool dont_delete);

    // Entering names known not to be in the table (a fresh object's own
    // bindings): ReserveFreshNamed gives the empty table room for n named
    // entries (0 without memory), AppendFreshNamed then adds each without a
    // search, and IndexFreshNamed makes the index the puts would have made.
    int ReserveFreshNamed(uint32_t n)
    {
        if (n == 0 || named.Size() != 0)
            return 0;
        if (named.Capacity() == 0)
            return named.ReserveFirst(n);
        return named.Capacity() >= n || named.Reserve(n - named.Capacity());
    }
    void AppendFreshNamed(JS_Identifier* name, const JS_Value& value, bool dont_delete)
    {
        JS_Property* entry = named.AppendReserved();
        entry->SetName(name);
        entry->SetFlags(false, false, dont_delete);
        entry->value = value;
    }
    void IndexFreshNamed()
    {
        if (named.Size() >= kNameIndexThreshold)
            RebuildNameIndex();
    }

    void DropNameIndex();

    NewArray<JS_Property> named;
    NewArray<JS_Property> indexed;

private:
    static constexpr uint32_t kNameIndexThreshold = 5;
    static constexpr uint32_t kFirstNamedBlock = 4;

    // Enters the named entry at the position into the index, growing it to
    // stay at most half full; drops the index when it cannot grow.
    void IndexNamedEntry(uint32_t position);
    // Builds the index afresh over every named entry (none below the
    // threshold, or without memory: the search then serves).
    void RebuildNameIndex();
    uint32_t NameSlot(JS_Identifier* name) const
    {
        return uint32_t((reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 32) & NameIndexMask();
    }

    // Open addressing with linear probing: a slot holds position + 1, 0 when free.
    // The slot count less one (a power of two), stored just before the slots.
    uint32_t NameIndexMask() const { return name_index[-1]; }

    uint32_t* name_index = nullptr;
};
