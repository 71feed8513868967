// tests/ecmascript/tst_GlobalObject.cpp
// The standard objects a new global object holds: prototypes, constructors, their links and attributes, the native error objects and teardown.
#include "BuiltinFixture.h"

#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <cmath>
#include <string>

namespace {

// Reads a property through the engine API and gives null both when it is missing and when its
// value is not an object. A null therefore says only that no object was found under the name.
ES_Object* ObjectProperty(ES_Object* object, const char* name)
{
    ES_HostValue value;
    ES_GetProperty(object, name, &value);
    return value.tag == ES_HostValue::HV_OBJECT ? value.value.object : nullptr;
}

// A standard kind with what its prototype must look like. A null constructor limits the test to
// the class name and the prototype link.
struct PrototypeCase {
    int kind;
    const char* class_name;
    const char* constructor;  // global name of the constructor, or null
};

class StandardPrototypeTest : public BuiltinTest, public ::testing::WithParamInterface<PrototypeCase> {};

TEST_P(StandardPrototypeTest, HasClassPrototypeAndConstructorLink)
{
    const PrototypeCase& c = GetParam();
    ES_Object* prototype = ES_GetStandardObject(global, c.kind);
    ASSERT_NE(prototype, nullptr);
    EXPECT_STREQ(prototype->GetClassName(), c.class_name);
    ES_Object* object_prototype = ES_GetStandardObject(global, ES_STANDARD_OBJECT);
    // Object.prototype ends the chain, so it has no prototype itself. The other kinds in the table
    // link to it directly.
    EXPECT_EQ(prototype->GetPrototype(), c.kind == ES_STANDARD_OBJECT ? nullptr : object_prototype);
    // The String, Array and Date rows stop here.
    if (!c.constructor)
        return;
    ES_Object* constructor = ObjectProperty(global, c.constructor);
    ASSERT_NE(constructor, nullptr);
    EXPECT_STREQ(constructor->GetClassName(), "Function");
    EXPECT_EQ(constructor->GetPrototype(), ES_GetStandardObject(global, ES_STANDARD_FUNCTION));
    // The two links must close the circle: from the prototype to its constructor and from the
    // constructor back to the same prototype.
    EXPECT_EQ(ObjectProperty(prototype, "constructor"), constructor);
    EXPECT_EQ(ObjectProperty(constructor, "prototype"), prototype);
    // "prototype" and "length" are fixed on every constructor.
    for (const char* name : {"prototype", "length"}) {
        // The attributes belong to the property entry and are not part of the value ES_GetProperty
        // gives, so the entry itself is looked up.
        JS_Property* entry = ES_Object::FindOwnPropertyByText(constructor, name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->IsDontEnum() && entry->IsReadOnly() && entry->IsDontDelete()) << name;
    }
    JS_Property* link = ES_Object::FindOwnPropertyByText(prototype, "constructor");
    ASSERT_NE(link, nullptr);
    // Only the hiding from enumeration is checked for this link. Whether it can be written or
    // deleted is left open here, unlike for the two properties above.
    EXPECT_TRUE(link->IsDontEnum());
}

const PrototypeCase kPrototypes[] = {
    {ES_STANDARD_OBJECT, "Object", "Object"}, {ES_STANDARD_FUNCTION, "Function", "Function"},
    {ES_STANDARD_NUMBER, "Number", "Number"}, {ES_STANDARD_BOOLEAN, "Boolean", "Boolean"},
    {ES_STANDARD_ERROR, "Error", "Error"},    {ES_STANDARD_STRING, "String", nullptr},
    {ES_STANDARD_ARRAY, "Array", nullptr},    {ES_STANDARD_DATE, "Date", nullptr},
};
// The class names differ from row to row, so they serve as the test names.
INSTANTIATE_TEST_SUITE_P(Kinds, StandardPrototypeTest, ::testing::ValuesIn(kPrototypes),
                         [](const auto& info) { return std::string(info.param.class_name); });

TEST_F(BuiltinTest, UnknownKindsGiveObjectPrototype)
{
    ES_Object* object_prototype = ES_GetStandardObject(global, ES_STANDARD_OBJECT);
    EXPECT_EQ(global->GetPrototype(), object_prototype);
    // An unknown kind falls back to Object.prototype and does not give null, so a caller gets a
    // usable object for 8 and for -1.
    EXPECT_EQ(ES_GetStandardObject(global, 8), object_prototype);
    EXPECT_EQ(ES_GetStandardObject(global, -1), object_prototype);
    // Handing out standard objects must leave the count of the global object alone: it still has
    // the single reference of its creator.
    EXPECT_EQ(global->RefCount(), 1u);
}

TEST_F(BuiltinTest, WrapperPrototypesHoldZeroAndFalse)
{
    // The valueOf methods work on a wrapper of their own kind and fail on other objects. Passing
    // the prototypes themselves as "this" shows that they are such wrappers, with the values 0 and
    // false inside.
    EXPECT_EQ(Run("Number.prototype.valueOf", O(ES_GetStandardObject(global, ES_STANDARD_NUMBER)), {}), "0");
    EXPECT_EQ(Run("Boolean.prototype.valueOf", O(ES_GetStandardObject(global, ES_STANDARD_BOOLEAN)), {}), "false");
    // Calling Function.prototype gives undefined.
    EXPECT_EQ(Run(ES_GetStandardObject(global, ES_STANDARD_FUNCTION), U(), {N(1)}), "undefined");
}

// One built-in method, the object that must hold it and the "length" it must report.
struct MethodCase {
    int kind;  // -1: the global object
    const char* name;
    double length;
};

class InstalledMethodTest : public BuiltinTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(InstalledMethodTest, IsAHiddenNativeFunctionWithItsLength)
{
    const MethodCase& c = GetParam();
    // The marker -1 has to be sorted out before the lookup, because ES_GetStandardObject(global,
    // -1) gives Object.prototype and the test would then search the wrong object.
    ES_Object* target = c.kind < 0 ? global : ES_GetStandardObject(global, c.kind);
    // Only own properties count. A search along the prototypes would find
    // Object.prototype.toString for Number too and hide a missing method.
    JS_Property* entry = ES_Object::FindOwnPropertyByText(target, c.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsDontEnum());
    // Scripts may replace or delete these methods, in contrast to the fixed "prototype" and
    // "length" of the constructors.
    EXPECT_FALSE(entry->IsReadOnly() || entry->IsDontDelete());
    ASSERT_TRUE(entry->value.IsObject());
    ES_Object* function = entry->value.GetObject();
    EXPECT_TRUE(function->IsFunction());
    EXPECT_EQ(function->GetPrototype(), ES_GetStandardObject(global, ES_STANDARD_FUNCTION));
    ES_HostValue length;
    ES_GetProperty(function, "length", &length);
    EXPECT_EQ(length.value.number, c.length);
}

// The lengths are the values the engine reports, such as 2 for apply and 1 for call. A new row
// needs a kind that KindName knows if its test is to have a readable name.
const MethodCase kMethods[] = {
    {ES_STANDARD_OBJECT, "toString", 0},
    {ES_STANDARD_OBJECT, "toLocaleString", 0},
    {ES_STANDARD_OBJECT, "valueOf", 0},
    {ES_STANDARD_OBJECT, "hasProperty", 1},
    {ES_STANDARD_OBJECT, "isPrototypeOf", 1},
    {ES_STANDARD_OBJECT, "propertyIsEnumerable", 0},
    {ES_STANDARD_FUNCTION, "toString", 0},
    {ES_STANDARD_FUNCTION, "apply", 2},
    {ES_STANDARD_FUNCTION, "call", 1},
    {ES_STANDARD_NUMBER, "toString", 0},
    {ES_STANDARD_NUMBER, "toLocaleString", 0},
    {ES_STANDARD_NUMBER, "valueOf", 0},
    {ES_STANDARD_BOOLEAN, "toString", 0},
    {ES_STANDARD_BOOLEAN, "valueOf", 0},
    {ES_STANDARD_ERROR, "toString", 0},
    {-1, "parseInt", 2},
    {-1, "parseFloat", 1},
    {-1, "escape", 1},
    {-1, "unescape", 1},
    {-1, "isNaN", 1},
    {-1, "isFinite", 1},
};
// The object that holds the method, for a case name.
std::string KindName(int kind)
{
    // The marker -1 needs a word of its own, since a minus sign is not allowed in a test name.
    switch (kind) {
    case ES_STANDARD_OBJECT:
        return "Object";
    case ES_STANDARD_FUNCTION:
        return "Function";
    case ES_STANDARD_NUMBER:
        return "Number";
    case ES_STANDARD_BOOLEAN:
        return "Boolean";
    case ES_STANDARD_ERROR:
        return "Error";
    case -1:
        return "global";
    }
    // A kind without a case above still gets a valid name that differs by its number.
    return "kind_" + std::to_string(kind);
}

// The holder is part of the name because methods repeat: toString is listed for five objects,
// which gives Object_toString, Number_toString and so on.
INSTANTIATE_TEST_SUITE_P(Tables, InstalledMethodTest, ::testing::ValuesIn(kMethods),
                         [](const auto& info) { return KindName(info.param.kind) + "_" + info.param.name; });

TEST_F(BuiltinTest, GlobalValuesCanBeReplacedButNotDeleted)
{
    for (const char* name : {"NaN", "Infinity", "undefined"}) {
        JS_Property* entry = ES_Object::FindOwnPropertyByText(global, name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->IsDontEnum() && entry->IsDontDelete() && !entry->IsReadOnly()) << name;
        // A refused deletion is reported as 0 and leaves the value in place for the writes below.
        EXPECT_EQ(ES_DeleteProperty(global, name), 0) << name;
    }
    ES_HostValue one = N(1);
    // Replacing NaN by 1 shows that the write takes effect. Reading Infinity afterwards shows that
    // the neighbouring value was not touched.
    ES_PutProperty(global, "NaN", &one);
    ES_HostValue value;
    ES_GetProperty(global, "NaN", &value);
    EXPECT_EQ(value.value.number, 1);
    ES_GetProperty(global, "Infinity", &value);
    EXPECT_EQ(value.value.number, INFINITY);
}

TEST_F(BuiltinTest, NoStandardNameIsEnumerable)
{
    // One ordinary variable is added so that the expected list is not empty. An empty list would
    // also result from a loop that saw no properties.
    ES_HostValue one = N(1);
    ES_PutProperty(global, "scriptVariable", &one);
    std::vector<std::string> enumerable;
    for (uint32_t i = 0; i < global->CountProperties(); ++i) {
        JS_Property& entry = global->PropertyAt(i);
        // An entry may have no name, so the name is tested before its text is read.
        if (!entry.IsDontEnum() && entry.GetName())
            enumerable.push_back(entry.GetName()->Text());
    }
    EXPECT_EQ(enumerable, std::vector<std::string> {"scriptVariable"});
}

TEST_F(BuiltinTest, NativeErrorsAreThrownValuesNotGlobalNames)
{
    // The position in this list is the kind passed to GetNativeError, so the order must follow the
    // engine's numbering. Too few names would leave null pointers at the end of the array.
    static const char* const kNames[ES_NATIVE_ERROR_COUNT] = {
        "ConversionError", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"};
    auto* g = static_cast<ES_GlobalObject*>(global);
    for (int kind = 0; kind < ES_NATIVE_ERROR_COUNT; ++kind) {
        ES_Object* error = g->GetNativeError(kind);
        ASSERT_NE(error, nullptr);
        // The error value is itself a function object, which is why it can be called further down.
        EXPECT_STREQ(error->GetClassName(), "Function");
        ES_HostValue name;
        ES_GetProperty(error, "name", &name);
        EXPECT_EQ(TestHostObject::Describe(name), std::string("'") + kNames[kind] + "'");
        // Its prototype is an Error-class object below Error.prototype.
        ASSERT_NE(error->GetPrototype(), nullptr);
        EXPECT_STREQ(error->GetPrototype()->GetClassName(), "Error");
        EXPECT_EQ(error->GetPrototype()->GetPrototype(), ES_GetStandardObject(global, ES_STANDARD_ERROR));
        // The object exists in the engine, but a script finds no object under its name in the
        // global object.
        EXPECT_EQ(ObjectProperty(global, kNames[kind]), nullptr);
    }
    // Calling one stores its message; the text then includes it.
    ES_Object* syntax_error = g->GetNativeError(ES_SYNTAX_ERROR);
    EXPECT_EQ(Run(syntax_error, U(), {S("bad")}), "undefined");
    ES_HostValue message;
    ES_GetProperty(syntax_error, "message", &message);
    EXPECT_EQ(TestHostObject::Describe(message), "'bad'");
    // The message was stored on the engine's own SyntaxError object by the call above, so the
    // order matters: the text joins the name and the stored message with a colon.
    EXPECT_EQ(Run("Error.prototype.toString", O(syntax_error), {}), "'SyntaxError: bad'");
}

// A cycle (an object whose property holds an object that holds it back)
// is freed with the global object; the leak checker would report it.
TEST(GlobalObjectTeardown, FreesCyclesAndTellsHosts)
{
    // This test has no fixture, so it sets the callbacks itself before it creates anything and
    // takes them away again at the end.
    ES_SetHostCallbacks(HostObject::InterfaceTable(), &ErrorRecorder::Callback);
    ES_Object* global = ES_CreateGlobalObject();
    ES_Object* a = new ES_NativeObject(global, ES_GetStandardObject(global, ES_STANDARD_OBJECT), "Object");
    // The cycle is closed twice: b has a as its prototype and also holds it in a property, while a
    // holds b. Counting references alone could not free the pair.
    ES_Object* b = new ES_NativeObject(global, a, "Object");
    ES_Object::PutByText(a, nullptr, "b", JS_Value::Object(b), nullptr, false, false, false);
    ES_Object::PutByText(b, nullptr, "a", JS_Value::Object(a), nullptr, false, false, false);
    ES_Object::PutByText(global, nullptr, "a", JS_Value::Object(a), nullptr, false, false, false);

    // A host object its host never released hears of its end; one that
    // was released is not asked.
    TestHostObject kept, released;
    ES_Object* kept_object = ES_CreateHostObject(global, nullptr, &kept, "Kept");
    ES_Object* released_object = ES_CreateHostObject(global, nullptr, &released, "Released");
    ES_Object::PutByText(global, nullptr, "kept", JS_Value::Object(kept_object), nullptr, false, false, false);
    kept_object->Release();  // the global property keeps it now
    ES_Object::PutByText(global, nullptr, "released", JS_Value::Object(released_object), nullptr, false, false, false);
    // This gives up the host's reference and cuts the object's tie to its host, while the global
    // property still holds the object.
    ES_ReleaseObject(released_object);
    ES_DeleteGlobalObject(global);
    // Exactly one entry is expected, so the host hears of the end once and is asked nothing else
    // during the teardown.
    EXPECT_EQ(kept.log, std::vector<std::string> {"release"});
    EXPECT_TRUE(released.log.empty());
    // The callbacks are shared by the whole process, so they are taken out for the tests that run
    // later.
    ES_SetHostCallbacks(nullptr, nullptr);
}

}  // namespace
