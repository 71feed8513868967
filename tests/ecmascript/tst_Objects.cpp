// tests/ecmascript/tst_Objects.cpp
// Property tables with attributes, prototype chains, indexed order, wrappers, references, and freeing with the global object.
#include "EngineFixture.h"

#include "lang/ecmascript/builtins/ES_BooleanObject.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/builtins/ES_NumberObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/text/ES_StringObject.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <string>

namespace {

using Objects = EngineTest;

// Every case stores 1 with its attributes, then tries to store 2 with none. For "fixed" the second
// Put still returns 0 although the value stays 1, so a write to a read-only property is ignored
// rather than reported. CanPut is the way to learn of it beforehand.
TEST_F(Objects, AttributesGovernPutDeleteAndCanPut)
{
    ES_NativeObject* o = NewObject();
    // The raw pointer o counts for nothing. This value is what keeps the object alive until the
    // test ends, and the other tests use a holder in the same way.
    JS_Value holder = JS_Value::Object(o);
    struct Case {
        const char* name;
        bool dont_enum, read_only, dont_delete;
        double second_value;  // what a second Put leaves
        // 1 when the name is gone afterwards, 0 when dont_delete refused. The last check of the
        // loop relies on this: the property is still found exactly when the result was 0.
        int delete_result;
        int can_put;
    };
    const Case cases[] = {
        {"plain", false, false, false, 2, 1, 1}, {"hidden", true, false, false, 2, 1, 1},
        {"fixed", false, true, false, 1, 1, 0},  {"kept", false, false, true, 2, 0, 1},
        {"all", true, true, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        JS_Identifier* name = Name(c.name);
        EXPECT_EQ(o->Put(context, name, JS_Value::Number(1), nullptr, c.dont_enum, c.read_only, c.dont_delete), 0);
        // A later Put never changes the attributes.
        EXPECT_EQ(o->Put(context, name, JS_Value::Number(2), nullptr, false, false, false), 0) << c.name;
        JS_Value v;
        EXPECT_EQ(o->Get(name, v, nullptr), 1);
        EXPECT_EQ(v.GetNumber(), c.second_value) << c.name;
        EXPECT_EQ(o->CanPut(name, nullptr), c.can_put) << c.name;
        // Read after the second Put, which passed false for every attribute, so "hidden" and "all"
        // show that the flags of the first Put stay. It has to come before Delete, because
        // FindProperty gives null once the name is gone and the result is dereferenced here.
        EXPECT_EQ(o->FindProperty(name)->IsDontEnum(), c.dont_enum) << c.name;
        EXPECT_EQ(o->Delete(name), c.delete_result) << c.name;
        EXPECT_EQ(o->FindProperty(name) != nullptr, c.delete_result == 0) << c.name;
    }
}

// Get, HasProperty and CanPut consult the prototype, while FindProperty, Put and Delete deal with
// the object's own table. The index forms GetIndex and HasPropertyIndex follow the chain in the
// same way.
TEST_F(Objects, LookupsWalkThePrototypeChainButPutAndDeleteStayOwn)
{
    ES_NativeObject* base = NewObject();
    ES_NativeObject* derived = NewObject(base);
    JS_Value hold_base = JS_Value::Object(base), hold_derived = JS_Value::Object(derived);
    JS_Identifier *inherited = Name("inherited"), *frozen = Name("frozen"), *absent = Name("absent_name");
    base->Put(context, inherited, JS_Value::String("from base"), nullptr, false, false, false);
    // Read-only on the prototype. derived has no such property of its own, yet CanPut on it must
    // answer 0 because the inherited attribute counts.
    base->Put(context, frozen, JS_Value::Number(1), nullptr, false, true, false);
    base->PutIndex(4, JS_Value::Number(44), nullptr, false, false, false);

    JS_Value v;
    EXPECT_EQ(derived->Get(inherited, v, nullptr), 1);
    EXPECT_STREQ(v.GetStringText(), "from base");
    EXPECT_EQ(derived->GetIndex(4, v, nullptr), 1);
    EXPECT_EQ(v.GetNumber(), 44);
    EXPECT_EQ(derived->HasProperty(inherited, nullptr), 1);
    EXPECT_EQ(derived->HasPropertyIndex(4, nullptr), 1);
    EXPECT_EQ(derived->HasProperty(absent, nullptr), 0);
    EXPECT_EQ(derived->CanPut(frozen, nullptr), 0);
    EXPECT_EQ(derived->FindProperty(inherited), nullptr);

    // Delete of a name only the prototype has: 1, and the prototype keeps it.
    EXPECT_EQ(derived->Delete(inherited), 1);
    EXPECT_NE(base->FindProperty(inherited), nullptr);
    // Put shadows on the object itself.
    derived->Put(context, inherited, JS_Value::Number(7), nullptr, false, false, false);
    derived->Get(inherited, v, nullptr);
    EXPECT_EQ(v.GetNumber(), 7);
    // The base is read again to show that the shadowing Put left its string alone and 7 went into
    // derived only.
    base->Get(inherited, v, nullptr);
    EXPECT_TRUE(v.IsString());

    // Absent everywhere, no prototype: undefined and 0.
    ES_NativeObject* lonely = new ES_NativeObject(global, nullptr, "Object");
    JS_Value hold_lonely = JS_Value::Object(lonely);
    // A leftover number makes the next check meaningful: a failed Get must overwrite v with
    // undefined and not just return 0 and leave the old value.
    v.SetNumber(3);
    EXPECT_EQ(lonely->Get(absent, v, nullptr), 0);
    EXPECT_TRUE(v.IsUndefined());
    EXPECT_EQ(lonely->GetIndex(0, v, nullptr), 0);
}

// A reference keeps its base object beside its type: every kind with and
// without a base, each copied, moved and released, gives back what it was
// made of and counts the base exactly once per holder.
TEST_F(Objects, ReferencesKeepTheirTypeBaseAndKey)
{
    // The key is shared by the named cases, and the object serves as base wherever has_base is
    // set. Without a base the getter must return null and the object's count must not move.
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    JS_Identifier* name = Name("key");
    name->AddRef();  // held past the references made of it
    struct Case {
        const char* what;
        bool has_base;
        bool by_index;
        uint32_t index;
    };
    const Case cases[] = {
        {"named", true, false, 0},
        {"unresolved", false, false, 0},
        {"index_0", true, true, 0},
        {"index_max", true, true, 0xffffffffu},
        {"index_without_base", false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken afresh for each case, so that a hold leaked by one case would not hide in the
        // figures of the next. All later counts are relative to it: +1 for ref, +2 while a copy
        // exists, +0 once ref is overwritten.
        const uint32_t base_count = o->RefCount();
        ES_Object* base = c.has_base ? o : nullptr;
        JS_Value ref;
        if (c.by_index)
            ref.SetIndexReference(base, c.index);
        else
            ref.SetReference(base, name);
        EXPECT_TRUE(ref.IsReference());
        EXPECT_TRUE(ref.HoldsReferences());
        EXPECT_FALSE(ref.IsObject() || ref.IsString() || ref.IsNumber() || ref.IsUndefined());
        // The two reference types differ only in the kind of key. Index 0 and 0xffffffff are both
        // ordinary keys, so neither can serve as a mark for "no index", and the type alone tells
        // which getter applies.
        EXPECT_EQ(ref.GetType(), c.by_index ? JS_Value::IS_ARRAY_REFERENCE : JS_Value::IS_REFERENCE);
        EXPECT_EQ(ref.GetBase(), base);
        if (c.by_index)
            EXPECT_EQ(ref.GetPropertyIndex(), c.index);
        else
            EXPECT_EQ(ref.GetPropertyName(), name);
        EXPECT_EQ(o->RefCount(), base_count + (c.has_base ? 1 : 0));
        {
            JS_Value copy = ref;
            EXPECT_EQ(copy.GetBase(), base);
            EXPECT_EQ(copy.GetType(), ref.GetType());
            EXPECT_EQ(o->RefCount(), base_count + (c.has_base ? 2 : 0));
            // A move hands over the hold instead of adding one, so the count stays at +2. The
            // source must become undefined; if it kept the base, both destructors at the end of
            // this block would release the same hold.
            JS_Value moved = std::move(copy);
            EXPECT_TRUE(copy.IsUndefined());
            EXPECT_EQ(moved.GetBase(), base);
            EXPECT_EQ(o->RefCount(), base_count + (c.has_base ? 2 : 0));
        }
        // Overwriting a reference with a number has to release the base. By now the copies of the
        // inner block are gone, so the count drops from +1 to the starting figure.
        ref.SetNumber(2);
        EXPECT_TRUE(ref.IsNumber());
        EXPECT_FALSE(ref.IsReference());
        EXPECT_EQ(ref.GetNumber(), 2);
        EXPECT_EQ(o->RefCount(), base_count);
    }
    // Balances the AddRef at the top, which kept the identifier alive while each case released its
    // own reference to it.
    name->Release();
}

TEST_F(Objects, IndexedPropertiesStaySortedByUnsignedIndex)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    // Inserted out of order on purpose. 0x80000000 and 0xffffffff are negative when taken as
    // signed 32-bit numbers, so a signed comparison would put them ahead of 0.
    for (uint32_t index : {5u, 1u, 3u, 0x80000000u, 0u, 0xffffffffu})
        ASSERT_EQ(o->PutIndex(index, JS_Value::Number(index), nullptr, false, false, false), 0);
    const uint32_t expected[] = {0u, 1u, 3u, 5u, 0x80000000u, 0xffffffffu};
    ASSERT_EQ(o->CountIndexProperties(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(o->IndexPropertyAt(i).GetIndex(), expected[i]) << i;
    for (uint32_t index : expected) {
        JS_Value v;
        EXPECT_EQ(o->GetIndex(index, v, nullptr), 1);
        EXPECT_EQ(v.GetNumber(), double(index));
    }
    // For a missing index this is the place where it would be inserted: among 0, 1, 3, 5 the index
    // 2 belongs at position 2, where 3 now stands. A caller must therefore compare the entry found
    // there, as a position alone does not mean a match.
    EXPECT_EQ(o->FindIndexPosition(2), 2u);
    EXPECT_EQ(o->FindIndexProperty(2), nullptr);
    EXPECT_EQ(o->DeleteIndex(3), 1);
    // Deleting an index that is already absent also returns 1; 0 is kept for a refused delete, as
    // with index 9 below. The count falls by one, not two.
    EXPECT_EQ(o->DeleteIndex(3), 1);
    EXPECT_EQ(o->CountIndexProperties(), 5u);
    // Read-only and undeletable: the second PutIndex leaves 9 in place, CanPutIndex answers 0 and
    // DeleteIndex refuses with 0, matching the rules for named properties.
    o->PutIndex(9, JS_Value::Number(9), nullptr, false, true, true);
    o->PutIndex(9, JS_Value::Number(10), nullptr, false, false, false);
    JS_Value v;
    o->GetIndex(9, v, nullptr);
    EXPECT_EQ(v.GetNumber(), 9);
    EXPECT_EQ(o->CanPutIndex(9, nullptr), 0);
    EXPECT_EQ(o->DeleteIndex(9), 0);
}

TEST_F(Objects, NamedPropertiesEnumerateInOrderOfCreation)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    // The stored value is undefined, which still makes an entry. Presence depends on the entry and
    // not on its value.
    for (const char* name : {"zeta", "alpha", "mid"})
        o->Put(context, Name(name), JS_Value(), nullptr, false, false, false);
    o->Put(context, Name("alpha"), JS_Value::Number(1), nullptr, false, false, false);  // no new entry
    ASSERT_EQ(o->CountProperties(), 3u);
    EXPECT_STREQ(o->PropertyAt(0).GetName()->Text(), "zeta");
    EXPECT_STREQ(o->PropertyAt(1).GetName()->Text(), "alpha");
    EXPECT_STREQ(o->PropertyAt(2).GetName()->Text(), "mid");
    EXPECT_EQ(o->PropertyAt(3).GetName(), nullptr);  // past the end: an empty entry
}

TEST_F(Objects, AFailedPutLeavesTheObjectUnchanged)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    // 16 names and 32 indices are the sizes at which one more entry needs memory, which the two
    // failing calls below depend on. If the growth steps of the tables change, these counts must
    // change with them, or the failure is never reached.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(ES_Object::PutByText(o, context, ("p" + std::to_string(i)).c_str(), JS_Value::Number(i), nullptr,
                                       false, false, false),
                  0);
    // Made before allocations start to fail, so that the failing call tests the growth of the
    // table and not the creation of the name.
    JS_Identifier* extra = Name("p16");
    o->PutIndex(0, JS_Value::Number(0), nullptr, false, false, false);
    for (uint32_t i = 1; i < 32; ++i)
        o->PutIndex(i, JS_Value::Number(i), nullptr, false, false, false);
    ES_SetAllocationFailureAfter(0);
    EXPECT_EQ(o->Put(context, extra, JS_Value::Number(16), nullptr, false, false, false), 1);
    EXPECT_EQ(o->PutIndex(99, JS_Value::Number(99), nullptr, false, false, false), 1);
    // Existing entries are still written: that needs no memory.
    EXPECT_EQ(o->Put(context, Name("p3"), JS_Value::Number(33), nullptr, false, false, false), 0);
    // Switches the failures off before anything else is checked. Both counts must be as before,
    // and the same Put that failed must then succeed, so a failed one may not leave a half-made
    // entry behind.
    ES_SetAllocationFailureAfter(-1);
    EXPECT_EQ(o->CountProperties(), 16u);
    EXPECT_EQ(o->CountIndexProperties(), 32u);
    JS_Value v;
    o->Get(Name("p3"), v, nullptr);
    EXPECT_EQ(v.GetNumber(), 33);
    EXPECT_EQ(o->Put(context, extra, JS_Value::Number(16), nullptr, false, false, false), 0);
    EXPECT_EQ(o->CountProperties(), 17u);
}

// Objects of many names find them through a hash index; adding, deleting
// from the middle and re-adding must keep every lookup and the creation
// order right, also when the index cannot get memory.
TEST_F(Objects, ManyNamedPropertiesStayFoundInOrderThroughDeletes)
{
    // Runs once with memory for everything and once with the index starved, and expects identical
    // results. Lookup must therefore work without the index, only by other means.
    for (bool starve_index : {false, true}) {
        ES_NativeObject* o = NewObject();
        JS_Value holder = JS_Value::Object(o);
        const int n = 300;
        for (int i = 0; i < n; ++i) {
            if (starve_index)
                ES_SetAllocationFailureAfter(1);  // the table may grow, the index not
            int r = ES_Object::PutByText(o, context, ("n" + std::to_string(i)).c_str(), JS_Value::Number(i), nullptr,
                                         false, false, i % 7 == 0);
            // Reset straight after the one call under test, so that neither the retry below nor
            // the test framework runs with failing allocations.
            ES_SetAllocationFailureAfter(-1);
            if (r != 0) {  // the table could not grow either: once more with memory
                ASSERT_TRUE(starve_index);
                ASSERT_EQ(ES_Object::PutByText(o, context, ("n" + std::to_string(i)).c_str(), JS_Value::Number(i),
                                               nullptr, false, false, i % 7 == 0),
                          0);
            }
        }
        // Deletes multiples of 3, except that multiples of 7 were made undeletable: n3 goes and
        // returns 1, while n0 and n21 stay and return 0.
        for (int i = 0; i < n; i += 3)
            EXPECT_EQ(o->Delete(Name(("n" + std::to_string(i)).c_str())), i % 7 == 0 ? 0 : 1) << i;
        ES_Object::PutByText(o, context, "n3", JS_Value::Number(-3), nullptr, false, false, false);
        for (int i = 0; i < n; ++i) {
            JS_Value v;
            // The three ways to be present: never deleted, refused deletion, or added again. For
            // example 6 is absent, 21 is present through the second, and 3 through the third, with
            // the new value -3.
            bool present = i % 3 != 0 || i % 7 == 0 || i == 3;
            EXPECT_EQ(o->Get(Name(("n" + std::to_string(i)).c_str()), v, nullptr), present ? 1 : 0) << i;
            if (present) {
                EXPECT_EQ(v.GetNumber(), i == 3 ? -3 : i) << i;
            }
        }
        // Creation order: the survivors in order, then the re-added "n3".
        std::string order;
        for (uint32_t p = 0; p < o->CountProperties(); ++p)
            order += std::string(o->PropertyAt(p).GetName()->Text()) + ",";
        // n0 leads because it could not be deleted, and n3 is missing between n2 and n4. At the
        // far end n297 was deleted, so n298 and n299 come just before the new n3: a deleted name
        // does not get its old place back.
        EXPECT_EQ(order.substr(0, 12), "n0,n1,n2,n4,") << starve_index;
        EXPECT_EQ(order.substr(order.size() - 13), "n298,n299,n3,") << starve_index;
    }
}

TEST_F(Objects, PropertyNamesHoldTheirIdentifiers)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    EXPECT_EQ(
        ES_Object::PutByText(o, context, "fresh_property_name", JS_Value::Number(3), nullptr, false, false, false), 0);
    JS_Identifier* id = FindIdentifier("fresh_property_name");
    ASSERT_NE(id, nullptr);
    // The property is the only holder, so PutByText has let go of whatever hold it took while
    // creating the name.
    EXPECT_EQ(id->RefCount(), 1u);
    JS_Value v;
    EXPECT_EQ(ES_Object::GetByText(o, "fresh_property_name", v, nullptr), 1);
    EXPECT_EQ(v.GetNumber(), 3);
    // This releases the last hold on id, so the pointer must not be used afterwards. The next
    // check looks the name up by its text instead.
    EXPECT_EQ(o->Delete(id), 1);
    EXPECT_EQ(FindIdentifier("fresh_property_name"), nullptr);
}

TEST_F(Objects, FindOwnPropertyByTextTellsIndicesFromNames)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    o->PutIndex(12, JS_Value::Number(1), nullptr, false, false, false);
    ES_Object::PutByText(o, context, "12x", JS_Value::Number(2), nullptr, false, false, false);
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(o, "12"), o->FindIndexProperty(12));
    // Leading spaces are skipped when the text is tried as an index, but a trailing letter, as in
    // "12x", makes the whole text a name.
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(o, "  12"), o->FindIndexProperty(12));
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(o, "12x"), o->FindProperty(Name("12x")));
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(o, "13"), nullptr);
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(o, "never_made_name"), nullptr);
    // Asking for an unknown name must not create an identifier, otherwise mere lookups would add
    // to the identifier table.
    EXPECT_EQ(FindIdentifier("never_made_name"), nullptr);
}

TEST_F(Objects, DefaultOperationsReportAndFail)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    JS_State parent, state;
    EXPECT_EQ(o->Call(context, parent, state), ES_ERROR);
    EXPECT_EQ(o->Construct(context, parent, state), ES_ERROR);
    // 2 is a third answer beside yes and no. It adds no message: the two counted below come from
    // Call and Construct.
    EXPECT_EQ(o->HasInstance(JS_Value()), 2);
    ES_StringBuffer text("old");
    o->AppendSourceText(text);
    // "old" is gone, so the default replaces what the buffer held.
    EXPECT_STREQ(text.Text(), "internal error--not a function");
    ASSERT_EQ(ErrorRecorder::Messages().size(), 2u);
    EXPECT_EQ(ErrorRecorder::Messages()[0], "object does not implement Call(...)");
    EXPECT_EQ(ErrorRecorder::Messages()[1], "object does not implement Construct(...)");
    EXPECT_EQ(ErrorRecorder::HostData()[0], &host_data);
    EXPECT_TRUE(o->GetInternalValue().IsUndefined());
}

// --- Lifetime ----------------------------------------------------------------

// Counts its destructions, to show when the engine frees objects.
class CountedObject : public ES_NativeObject {
public:
    // The destructor writes through the pointer, so the counter must outlive the object. The tests
    // keep it in a local declared before the object is made.
    CountedObject(ES_Object* owner, int* destroyed) : ES_NativeObject(owner, nullptr, "Object"), counter(destroyed) {}
    ~CountedObject() override { ++*counter; }
    int* counter;
};

TEST_F(Objects, ReleaseFreesAnObjectAndWhatOnlyItHeld)
{
    int destroyed = 0;
    auto* outer = new CountedObject(global, &destroyed);
    auto* inner = new CountedObject(global, &destroyed);
    {
        JS_Value hold = JS_Value::Object(outer);
        outer->Put(context, Name("inner"), JS_Value::Object(inner), nullptr, false, false, false);
        // The temporary passed to Put has released its hold, leaving the one in outer's property.
        // When hold goes out of scope outer is freed, and that releases inner in turn, which gives
        // 2.
        EXPECT_EQ(inner->RefCount(), 1u);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST_F(Objects, CyclesAreFreedWithTheGlobalObjectAndNotBefore)
{
    int destroyed = 0;
    // After both Puts each object is held just by the other's property, so neither count can reach
    // zero by itself. Only the teardown of the global object, which was given as their owner,
    // breaks the cycle.
    auto* a = new CountedObject(global, &destroyed);
    auto* b = new CountedObject(global, &destroyed);
    a->Put(context, Name("other"), JS_Value::Object(b), nullptr, false, false, false);
    b->Put(context, Name("other"), JS_Value::Object(a), nullptr, false, false, false);
    // A cycle through the global object itself, too.
    a->Put(context, Name("global"), JS_Value::Object(global), nullptr, false, false, false);
    EXPECT_EQ(destroyed, 0);
    delete context;
    context = nullptr;
    // Deleted outright although a's property still refers to it, so its own count does not delay
    // the teardown. The context goes first, and both pointers are cleared so that nothing later
    // uses freed memory.
    delete global;
    global = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST_F(Objects, AnObjectHeldFromOutsideOutlivesItsGlobalObject)
{
    int destroyed = 0;
    auto* kept = new CountedObject(global, &destroyed);
    // On the heap so that the test decides when this hold ends, which must be after the global
    // object is gone.
    JS_Value* outside = new JS_Value(JS_Value::Object(kept));
    kept->Put(context, Name("value"), JS_Value::String("dropped"), nullptr, false, false, false);
    delete context;
    context = nullptr;
    delete global;
    global = nullptr;
    EXPECT_EQ(destroyed, 0);
    // The object's memory survives, but its properties have been released. A holder that outlives
    // the global object may still call it, though it finds it empty.
    EXPECT_EQ(kept->CountProperties(), 0u);  // finalised with the rest
    delete outside;
    EXPECT_EQ(destroyed, 1);
}

// --- Wrappers and ToObject -------------------------------------------------------

TEST_F(Objects, ToObjectWrapsPrimitivesWithTheirPrototypes)
{
    struct Case {
        JS_Value primitive;
        const char* class_name;
        int kind;
    };
    const Case cases[] = {
        {JS_Value::Boolean(true), "Boolean", ES_STANDARD_BOOLEAN},
        {JS_Value::Number(5), "Number", ES_STANDARD_NUMBER},
        {JS_Value::String("abc"), "String", ES_STANDARD_STRING},
    };
    for (const Case& c : cases) {
        JS_Value object;
        ASSERT_EQ(ToObject(c.primitive, context, object), 1);
        ASSERT_TRUE(object.IsObject());
        ES_Object* o = object.GetObject();
        EXPECT_STREQ(o->GetClassName(), c.class_name);
        EXPECT_EQ(o->GetPrototype(), global->GetStandardObject(c.kind));
        // The wrapper keeps the primitive itself as its internal value, and just one of the three
        // kind tests below may be true for it.
        EXPECT_TRUE(StrictEquals(o->GetInternalValue(), c.primitive));
        EXPECT_EQ(o->IsBoolean(), c.kind == ES_STANDARD_BOOLEAN);
        EXPECT_EQ(o->IsNumber(), c.kind == ES_STANDARD_NUMBER);
        EXPECT_EQ(o->IsString(), c.kind == ES_STANDARD_STRING);
    }
    JS_Value in_place = JS_Value::Number(1);
    EXPECT_EQ(ToObject(in_place, context), 1);
    EXPECT_TRUE(in_place.IsObject());
    JS_Value same;
    // A value that is already an object passes through as the same object, without a second
    // wrapper.
    EXPECT_EQ(ToObject(in_place, context, same), 1);
    EXPECT_EQ(same.GetObject(), in_place.GetObject());
    EXPECT_TRUE(ErrorRecorder::Messages().empty());

    JS_Value null;
    null.SetNull();
    // Undefined and null each return 0, leave the result undefined and record one message, hence
    // the two messages expected after the loop.
    for (JS_Value bad : {JS_Value(), null}) {
        JS_Value out;
        EXPECT_EQ(ToObject(bad, context, out), 0);
        EXPECT_TRUE(out.IsUndefined());
    }
    ASSERT_EQ(ErrorRecorder::Messages().size(), 2u);
    EXPECT_EQ(ErrorRecorder::Messages()[0], "cannot convert undefined or null to object");
}

TEST_F(Objects, StringWrapperHasAFixedLengthAndNumberWrapperNoProperties)
{
    JS_Value s = JS_Value::Object(new ES_StringObject(global, nullptr, JS_Value::String("abc")));
    ES_Object* o = s.GetObject();
    JS_Identifier* length = Name("length");
    JS_Value v;
    ASSERT_EQ(o->Get(length, v, nullptr), 1);
    EXPECT_EQ(v.GetNumber(), 3);
    // length is read-only, so this Put changes nothing and the next Get still gives 3.
    o->Put(context, length, JS_Value::Number(9), nullptr, false, false, false);
    o->Get(length, v, nullptr);
    EXPECT_EQ(v.GetNumber(), 3);
    EXPECT_EQ(o->Delete(length), 0);
    EXPECT_TRUE(o->FindProperty(length)->IsDontEnum());

    // Without a value the wrapper holds an empty string, not undefined, and so its length is 0.
    // The number and boolean wrappers below likewise start from 0 and false.
    JS_Value empty = JS_Value::Object(new ES_StringObject(global, nullptr));
    empty.GetObject()->Get(length, v, nullptr);
    EXPECT_EQ(v.GetNumber(), 0);
    EXPECT_TRUE(empty.GetObject()->GetInternalValue().IsString());

    JS_Value n = JS_Value::Object(new ES_NumberObject(global, nullptr, JS_Value::Number(5)));
    EXPECT_EQ(n.GetObject()->CountProperties(), 0u);
    JS_Value zero = JS_Value::Object(new ES_NumberObject(global, nullptr));
    EXPECT_EQ(zero.GetObject()->GetInternalValue().GetNumber(), 0);
    JS_Value f = JS_Value::Object(new ES_BooleanObject(global, nullptr));
    EXPECT_FALSE(f.GetObject()->GetInternalValue().GetBoolean());
    // The wrapper's value can be replaced through GetInternalValue.
    n.GetObject()->GetInternalValue().SetNumber(6);
    EXPECT_EQ(n.GetObject()->GetInternalValue().GetNumber(), 6);
}

// --- References ------------------------------------------------------------------

TEST_F(Objects, GetValueAndPutValueThroughReferences)
{
    ES_NativeObject* o = NewObject();
    JS_Value holder = JS_Value::Object(o);
    JS_Identifier* x = Name("x");
    JS_Value ref;
    ref.SetReference(o, x);
    EXPECT_EQ(PutValue(ref, context, JS_Value::Number(4)), 0);
    JS_Value v;
    EXPECT_EQ(GetValue(ref, context, v), 1);
    EXPECT_EQ(v.GetNumber(), 4);
    JS_Value index_ref;
    index_ref.SetIndexReference(o, 2);
    EXPECT_EQ(PutValue(index_ref, context, JS_Value::String("two")), 0);
    // The value replaces the reference in the same variable, so index_ref is a plain string from
    // here on and can no longer be assigned through.
    EXPECT_EQ(GetValue(index_ref, context), 1);  // in place
    EXPECT_STREQ(index_ref.GetStringText(), "two");

    // An assignment to an undeclared name creates a global property.
    JS_Value unresolved;
    unresolved.SetUnresolvedReference(Name("undeclared_global"));
    EXPECT_EQ(PutValue(unresolved, context, JS_Value::Boolean(true)), 0);
    EXPECT_NE(global->FindProperty(Name("undeclared_global")), nullptr);

    // 3 sets this misuse apart from 0 for success, and the attempt is recorded as an error.
    EXPECT_EQ(PutValue(JS_Value::Number(1), context, JS_Value()), 3);
    ASSERT_EQ(ErrorRecorder::Messages().size(), 1u);
    EXPECT_EQ(ErrorRecorder::Messages()[0], "PutValue() attempted on non-reference");
    // A plain value reads as itself.
    EXPECT_EQ(GetValue(JS_Value::Number(8), context, v), 1);
    EXPECT_EQ(v.GetNumber(), 8);
}

TEST_F(Objects, GetValueOfAnUnresolvableNameReportsItCut)
{
    std::string long_name(200, 'n');
    JS_Value unresolved;
    unresolved.SetUnresolvedReference(Name(long_name.c_str()));
    JS_Value v;
    EXPECT_EQ(GetValue(unresolved, context, v), 0);
    ASSERT_EQ(ErrorRecorder::Messages().size(), 1u);
    // Uncut, the text would be 18 characters of prefix, 200 of name and a closing quote, 219 in
    // all. The fixed 126 shows that long names are shortened in the message.
    EXPECT_EQ(ErrorRecorder::Messages()[0].size(), 126u);
    EXPECT_EQ(ErrorRecorder::Messages()[0].substr(0, 18), "no such variable \"");
    unresolved.SetUnresolvedReference(Name("short"));
    EXPECT_EQ(GetValue(unresolved, context), 0);
    // Messages add up within a test, so the second failure is at position 1. A short name is
    // quoted whole.
    EXPECT_EQ(ErrorRecorder::Messages()[1], "no such variable \"short\"");
    EXPECT_EQ(unresolved.GetType(), uint32_t(JS_Value::IS_REFERENCE));  // unchanged
}

TEST_F(Objects, GetValueInPlaceSurvivesTheLastHoldOfItsBase)
{
    ES_NativeObject* o = NewObject();
    o->Put(context, Name("s"), JS_Value::String("kept"), nullptr, false, false, false);
    JS_Value ref;
    ref.SetReference(o, Name("s"));  // the reference is the object's only holder
    // The result overwrites the reference, which releases the object and with it the property
    // holding the string. The value must be secured before that release, or it would be read from
    // freed memory.
    EXPECT_EQ(GetValue(ref, context), 1);
    EXPECT_STREQ(ref.GetStringText(), "kept");
}

}  // namespace
