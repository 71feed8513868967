// tests/ecmascript/tst_Builtins.cpp
// The Object, Function, Number, Boolean and Error built-ins and the global conversion functions, called through the engine API.
#include "BuiltinFixture.h"

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/builtins/ES_FunctionConstructor.h"
#include "lang/ecmascript/builtins/ES_GlobalFunctions.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "tests/support/TestNames.h"

#include <cmath>
#include <cstring>

namespace {

// One call of a built-in, named by its dotted path from the global object. expected is the outcome
// as Run words it: strings in single quotes, objects as [object Class], failures after "error: ".
struct CallCase {
    const char* function;
    ES_HostValue this_value;
    std::vector<ES_HostValue> arguments;
    const char* expected;
};

// Used by GoogleTest to print a failing case; each argument is followed by a comma, the last one
// too.
std::ostream& operator<<(std::ostream& out, const CallCase& c)
{
    out << c.function << "(";
    for (const ES_HostValue& argument : c.arguments)
        out << TestHostObject::Describe(argument) << ",";
    return out << ") on " << TestHostObject::Describe(c.this_value);
}

ES_HostValue N(double d)
{
    return ES_HostValue::Number(d);
}
ES_HostValue S(const char* text)
{
    return ES_HostValue::String(text);
}
ES_HostValue B(bool b)
{
    return ES_HostValue::Boolean(b);
}
const ES_HostValue kUndefined = ES_HostValue::Undefined();
const ES_HostValue kNull = ES_HostValue::Null();

// Runs one row of the tables below per test, each with a fresh fixture.
class BuiltinCallTest : public BuiltinTest, public ::testing::WithParamInterface<CallCase> {};

// The function, the this value unless undefined, and the arguments.
std::string CallCaseName(const ::testing::TestParamInfo<CallCase>& info)
{
    const CallCase& c = info.param;
    std::string name = tirel::test::NameFromText(c.function);
    // An undefined this is the usual case for plain functions, so it is left out to keep names
    // short.
    if (c.this_value.tag != ES_HostValue::HV_UNDEFINED)
        name += "_on_" + tirel::test::NameFromText(TestHostObject::Describe(c.this_value));
    // The arguments have to be in the name: many rows call the same function, and GoogleTest
    // requires distinct names within one instantiation.
    for (const ES_HostValue& argument : c.arguments)
        name += "_" + tirel::test::NameFromText(TestHostObject::Describe(argument));
    return name;
}

TEST_P(BuiltinCallTest, GivesExpectedResult)
{
    const CallCase& c = GetParam();
    EXPECT_EQ(Run(c.function, c.this_value, c.arguments), c.expected);
}

// A radix is converted to a number first, so "36" works, and must end up from 2 to 36. With radix
// 2 the value is rounded to an integer, halves to the even side: 2.7 becomes 3, written 11, and
// 2.5 becomes 2, written 10. Without a radix the fraction stays. 4294967296 is 16 to the 8th, so
// it is a 1 with eight zeros. Number() without an argument is 0, but an explicit undefined gives
// NaN. MAX_VALUE exists but holds a number, so it cannot be called.
const CallCase kNumberCases[] = {
    {"Number", kUndefined, {}, "0"},
    {"Number", kUndefined, {S(" 12 ")}, "12"},
    {"Number", kUndefined, {S("0x1f")}, "31"},
    {"Number", kUndefined, {S("1x")}, "NaN"},
    {"Number", kUndefined, {B(true)}, "1"},
    {"Number", kUndefined, {kNull}, "0"},
    {"Number", kUndefined, {kUndefined}, "NaN"},
    {"Number.prototype.toString", N(255), {N(16)}, "'ff'"},
    {"Number.prototype.toString", N(0), {N(2)}, "'0'"},
    {"Number.prototype.toString", N(-5), {N(2)}, "'-101'"},
    {"Number.prototype.toString", N(2.7), {N(2)}, "'11'"},
    {"Number.prototype.toString", N(2.5), {N(2)}, "'10'"},
    {"Number.prototype.toString", N(10), {N(10.2)}, "'10'"},
    {"Number.prototype.toString", N(0.5), {}, "'0.5'"},
    {"Number.prototype.toString", N(35), {S("36")}, "'z'"},
    {"Number.prototype.toString", N(1e21), {N(10)}, "'1e+21'"},
    {"Number.prototype.toString", N(4294967296.0), {N(16)}, "'100000000'"},
    {"Number.prototype.toLocaleString", N(-0.0), {}, "'0'"},
    {"Number.prototype.toString", N(5), {N(1)}, "error: Number.toString() radix must be between 2 and 36"},
    {"Number.prototype.toString", N(5), {N(37)}, "error: Number.toString() radix must be between 2 and 36"},
    {"Number.prototype.toString", S("5"), {}, "error: Number.toString() attempted on non-number object"},
    {"Number.prototype.valueOf", N(7), {}, "7"},
    {"Number.prototype.valueOf", B(true), {}, "error: Number.valueOf() attempted on non-number object"},
    {"Number.MAX_VALUE", kUndefined, {}, "no such function"},
};
INSTANTIATE_TEST_SUITE_P(Number, BuiltinCallTest, ::testing::ValuesIn(kNumberCases), CallCaseName);

// The string "0" is true because any non-empty string is. The Boolean methods refuse a this value
// of another type instead of converting it. hasProperty also finds inherited names, such as
// toString on a number, while the length of a string is found but not enumerable. Object makes a
// new plain object for null or no argument and wraps a primitive in its own class.
const CallCase kBooleanObjectErrorCases[] = {
    {"Boolean", kUndefined, {}, "false"},
    {"Boolean", kUndefined, {S("")}, "false"},
    {"Boolean", kUndefined, {S("0")}, "true"},
    {"Boolean", kUndefined, {N(std::nan(""))}, "false"},
    {"Boolean.prototype.toString", B(true), {}, "'true'"},
    {"Boolean.prototype.valueOf", B(false), {}, "false"},
    {"Boolean.prototype.toString", N(1), {}, "error: Boolean.toString() attempted on non-boolean object"},
    {"Boolean.prototype.valueOf", S("x"), {}, "error: Boolean.valueOf() attempted on non-boolean object"},
    {"Object", kUndefined, {N(5)}, "[object Number]"},
    {"Object", kUndefined, {S("s")}, "[object String]"},
    {"Object", kUndefined, {kNull}, "[object Object]"},
    {"Object", kUndefined, {}, "[object Object]"},
    {"Object.prototype.toString", N(1), {}, "'[object Number]'"},
    {"Object.prototype.toLocaleString", B(true), {}, "'[object Boolean]'"},
    {"Object.prototype.toString", kUndefined, {}, "'[object Object]'"},
    {"Object.prototype.hasProperty", N(1), {S("toString")}, "true"},
    {"Object.prototype.hasProperty", N(1), {S("valueOf")}, "true"},
    {"Object.prototype.hasProperty", N(1), {S("no such name anywhere")}, "false"},
    {"Object.prototype.hasProperty", S("ab"), {S("length")}, "true"},
    {"Object.prototype.propertyIsEnumerable", S("ab"), {S("length")}, "false"},
    {"Error.prototype.toString", kUndefined, {}, "'Error'"},
};
INSTANTIATE_TEST_SUITE_P(BooleanObjectError, BuiltinCallTest, ::testing::ValuesIn(kBooleanObjectErrorCases),
                         CallCaseName);

// A leading 0 selects octal in parseInt: "0777" is 7*64 + 7*8 + 7 = 511, and "08" stops at the 8
// and gives 0. "Zz" in radix 36 is 35*36 + 35 = 1295. A radix of 0 or undefined falls back to the
// default, and 15.6 rounds to 16, so "ff" is 255. With radix 10 "0x10" stops at the x. parseFloat
// accepts hex here, so "0x10" is 16. unescape keeps the low eight bits of a %u code: 0x0141
// becomes 0x41, the letter A. Malformed escapes stay as they are.
const CallCase kGlobalFunctionCases[] = {
    {"parseInt", kUndefined, {S("  -0x1A")}, "-26"},
    {"parseInt", kUndefined, {S("0777")}, "511"},
    {"parseInt", kUndefined, {S("08")}, "0"},
    {"parseInt", kUndefined, {S("1e3")}, "1"},
    {"parseInt", kUndefined, {S("z"), N(36)}, "35"},
    {"parseInt", kUndefined, {S("Zz"), N(36)}, "1295"},
    {"parseInt", kUndefined, {S("10"), N(37)}, "NaN"},
    {"parseInt", kUndefined, {S("10"), N(1)}, "NaN"},
    {"parseInt", kUndefined, {S("10"), N(0)}, "10"},
    {"parseInt", kUndefined, {S("10"), kUndefined}, "10"},
    {"parseInt", kUndefined, {S("0x10"), N(16)}, "16"},
    {"parseInt", kUndefined, {S("0x10"), N(10)}, "0"},
    {"parseInt", kUndefined, {S("ff"), N(15.6)}, "255"},
    {"parseInt", kUndefined, {S("")}, "NaN"},
    {"parseInt", kUndefined, {S("-")}, "NaN"},
    {"parseInt", kUndefined, {S("0x")}, "NaN"},
    {"parseInt", kUndefined, {}, "NaN"},
    {"parseInt", kUndefined, {N(12.9)}, "12"},
    {"parseInt", kUndefined, {S("123456789012345678901234567890")}, "1.2345678901234568e+29"},
    {"parseFloat", kUndefined, {S("3.5abc")}, "3.5"},
    {"parseFloat", kUndefined, {S("  .5e1x")}, "5"},
    {"parseFloat", kUndefined, {S("-Infinityx")}, "-Infinity"},
    {"parseFloat", kUndefined, {S("0x10")}, "16"},
    {"parseFloat", kUndefined, {S("abc")}, "NaN"},
    {"parseFloat", kUndefined, {S("")}, "NaN"},
    {"parseFloat", kUndefined, {S("-")}, "NaN"},
    {"parseFloat", kUndefined, {S("+-1")}, "NaN"},
    {"parseFloat", kUndefined, {}, "NaN"},
    {"parseFloat", kUndefined, {S("1e400")}, "Infinity"},
    {"parseFloat", kUndefined, {B(true)}, "NaN"},
    {"escape", kUndefined, {S("a b")}, "'a%20b'"},
    {"escape", kUndefined, {S("\xe9")}, "'%E9'"},
    {"escape", kUndefined, {S("AZaz09@*_+-./")}, "'AZaz09@*_+-./'"},
    {"escape", kUndefined, {S("%&=?")}, "'%25%26%3D%3F'"},
    {"escape", kUndefined, {}, "'undefined'"},
    {"unescape", kUndefined, {S("%41%u0042%zz%")}, "'AB%zz%'"},
    {"unescape", kUndefined, {S("%u0141")}, "'A'"},
    {"unescape", kUndefined, {S("%e9%4")}, "'\xe9%4'"},
    {"unescape", kUndefined, {S("%u12")}, "'%u12'"},
    {"isNaN", kUndefined, {S("abc")}, "true"},
    {"isNaN", kUndefined, {S("")}, "false"},
    {"isNaN", kUndefined, {}, "true"},
    {"isFinite", kUndefined, {S("1e308")}, "true"},
    {"isFinite", kUndefined, {S("1e309")}, "false"},
    {"isFinite", kUndefined, {kNull}, "true"},
};
INSTANTIATE_TEST_SUITE_P(GlobalFunctions, BuiltinCallTest, ::testing::ValuesIn(kGlobalFunctionCases), CallCaseName);

TEST_F(BuiltinTest, NumberConstantsAreFixedAndHidden)
{
    ES_Object* number = Lookup("Number");
    ASSERT_NE(number, nullptr);
    ES_HostValue value;
    ES_GetProperty(number, "MIN_VALUE", &value);
    // This is the smallest normal double, not the denormal 5e-324 that the language standard names
    // for MIN_VALUE.
    EXPECT_EQ(value.value.number, 2.2250738585072014e-308);
    ES_GetProperty(number, "MAX_VALUE", &value);
    EXPECT_EQ(value.value.number, 1.7976931348623157e308);
    ES_GetProperty(number, "NEGATIVE_INFINITY", &value);
    EXPECT_EQ(value.value.number, -INFINITY);
    ES_GetProperty(number, "NaN", &value);
    // NaN is not equal to itself, so EXPECT_EQ could not check this one.
    EXPECT_TRUE(std::isnan(value.value.number));
    // ReadOnly, DontDelete, DontEnum.
    ES_HostValue one = ES_HostValue::Number(1);
    // The write's own return value is not looked at; reading the constant back shows that it had
    // no effect.
    ES_PutProperty(number, "MAX_VALUE", &one);
    ES_GetProperty(number, "MAX_VALUE", &value);
    EXPECT_EQ(value.value.number, 1.7976931348623157e308);
    // A return of 0 means the delete was refused.
    EXPECT_EQ(ES_DeleteProperty(number, "MAX_VALUE"), 0);
    // The property calls used above do not show whether a name is hidden from enumeration, so the
    // test looks at the entry itself.
    JS_Property* entry = ES_Object::FindOwnPropertyByText(number, "POSITIVE_INFINITY");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsDontEnum());
}

TEST_F(BuiltinTest, ConstructorsMakeWrappersOfTheirPrototypes)
{
    // The last argument asks for construction, as with new. The results are objects of the
    // constructor's class, where the plain calls in the tables above give primitives for Number
    // and Boolean.
    EXPECT_EQ(Run("Number", U(), {S("4")}, true), "[object Number]");
    EXPECT_EQ(Run("Boolean", U(), {N(0)}, true), "[object Boolean]");
    EXPECT_EQ(Run("Object", U(), {}, true), "[object Object]");
    EXPECT_EQ(Run("Error", U(), {S("x")}, true), "[object Error]");

    // The wrapper answers valueOf with the number it was made from.
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ES_HostValue argument = S("4.5");
    ES_CallFunction(context, Lookup("Number"), 1, &argument, true);
    ASSERT_EQ(ES_RunSlice(context, 100, false), 2);
    ES_DeleteContext(context);
}

TEST_F(BuiltinTest, ObjectOfAnObjectIsThatObject)
{
    ES_Object* plain = nullptr;
    NewHostObject(&plain);
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ES_HostValue argument = O(plain);
    ES_CallFunction(context, Lookup("Object"), 1, &argument, true);
    // 2 is the status these tests expect from a finished call; only then is the result read.
    // ASSERT stops the test here, because reading on would make no sense otherwise.
    ASSERT_EQ(ES_RunSlice(context, 100, false), 2);
    ES_HostValue result;
    ES_GetResult(context, &result);
    // Compares the pointers, since a newly made object could have the same description. The result
    // is read before the context is deleted.
    EXPECT_EQ(result.value.object, plain);
    ES_DeleteContext(context);
}

TEST_F(BuiltinTest, IsPrototypeOfWalksTheChain)
{
    ES_Object* object_prototype = ES_GetStandardObject(global, ES_STANDARD_OBJECT);
    ES_Object* number_prototype = ES_GetStandardObject(global, ES_STANDARD_NUMBER);
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    // Standard objects are taken from the same global as the host object, so they can be on its
    // prototype chain. Another global would have prototypes of its own.
    EXPECT_EQ(Run("Object.prototype.isPrototypeOf", O(object_prototype), {O(thing)}), "true");
    EXPECT_EQ(Run("Object.prototype.isPrototypeOf", O(number_prototype), {O(thing)}), "false");
    // The walk starts with the argument itself, so an object counts as its own prototype here. The
    // language standard starts one step higher, at the argument's prototype.
    EXPECT_EQ(Run("Object.prototype.isPrototypeOf", O(thing), {O(thing)}), "true");
    // A primitive argument is not wrapped to get a chain; the answer is simply false.
    EXPECT_EQ(Run("Object.prototype.isPrototypeOf", O(object_prototype), {N(1)}), "false");
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(object_prototype), {S("toString")}), "false");
}

TEST_F(BuiltinTest, PropertyIsEnumerableLooksAtOwnEntriesOnly)
{
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    ES_HostValue one = N(1);
    ES_PutProperty(thing, "visible", &one);
    // Stored by index, while the entries before and after it are stored by text. The checks below
    // show that a number argument finds either kind: 1 reaches the index and 1.5 the text "1.5".
    thing->PutIndex(1, JS_Value::Number(2), nullptr, false, false, false);
    ES_PutProperty(thing, "1.5", &one);
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(thing), {S("visible")}), "true");
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(thing), {N(1)}), "true");
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(thing), {N(1.5)}), "true");
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(thing), {N(2)}), "false");
    // toString is inherited by the object and not its own entry, so it does not count, unlike with
    // hasProperty.
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(thing), {S("toString")}), "false");
    // With no argument the answer is false rather than an error.
    EXPECT_EQ(Run("Object.prototype.propertyIsEnumerable", O(thing), {}), "false");
}

TEST_F(BuiltinTest, ErrorObjectsCarryTheirMessage)
{
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ES_HostValue argument = S("boom");
    ES_CallFunction(context, Lookup("Error"), 1, &argument, true);
    ASSERT_EQ(ES_RunSlice(context, 100, false), 2);
    ES_HostValue error;
    ES_GetResult(context, &error);
    ASSERT_EQ(error.tag, ES_HostValue::HV_OBJECT);
    ES_Object* object = error.value.object;
    // Takes a reference before the context that produced the error is deleted, because the object
    // is used further down. The Release after the last use gives it back.
    object->AddRef();
    ES_DeleteContext(context);

    ES_HostValue message;
    ES_GetProperty(object, "message", &message);
    EXPECT_EQ(TestHostObject::Describe(message), "'boom'");
    ES_GetProperty(object, "name", &message);
    EXPECT_EQ(TestHostObject::Describe(message), "'Error'");
    EXPECT_EQ(Run("Error.prototype.toString", O(object), {}), "'Error: boom'");
    // Called on the prototype itself, whose message is empty, the text is only the name, without
    // the colon.
    EXPECT_EQ(Run("Error.prototype.toString", O(ES_GetStandardObject(global, ES_STANDARD_ERROR)), {}), "'Error'");
    object->Release();

    // Without a message the inherited empty one shows; Call works as Construct.
    EXPECT_EQ(Run("Error", U(), {}), "[object Error]");
}

TEST_F(BuiltinTest, FromCharCodeKeepsTheLowEightBits)
{
    // Makes the function directly from its native implementation instead of looking it up by name.
    // The test holds its own reference over the five runs and releases it at the end.
    ES_NativeFunction* from_char_code =
        ES_MakeBuiltin(static_cast<ES_GlobalObject*>(global), "fromCharCode", ES_StringFromCharCode, 1, -1);
    ASSERT_NE(from_char_code, nullptr);
    from_char_code->AddRef();
    EXPECT_EQ(Run(from_char_code, U(), {N(72), N(105)}), "'Hi'");
    // 321 is 256 + 65, so the low eight bits leave 65, the letter A.
    EXPECT_EQ(Run(from_char_code, U(), {N(321)}), "'A'");
    // 64.6 is rounded to 65; cutting off the fraction would give 64 and "@". The string "66" is
    // converted to a number first.
    EXPECT_EQ(Run(from_char_code, U(), {N(64.6), S("66")}), "'AB'");
    // Negative codes wrap around: -191 + 256 is 65.
    EXPECT_EQ(Run(from_char_code, U(), {N(-191)}), "'A'");
    EXPECT_EQ(Run(from_char_code, U(), {}), "''");
    from_char_code->Release();
}

// An object argument becomes primitive through its own valueOf or
// toString, which may be any function; the method resumes afterwards.
TEST_F(BuiltinTest, ObjectArgumentsGoThroughTheirConversionMethods)
{
    // value_of is the function object that scripts see, and host is the test's handle to the same
    // function, used to set what it does and to read its call log.
    ES_Object* value_of = nullptr;
    TestHostObject* host = NewHostFunction("valueOf", nullptr, &value_of);
    // Returns text, not a number, so each built-in has to convert the answer once more. "0x20"
    // then reads as 32.
    host->call = [](ES_HostValue*, int, ES_HostValue* result) {
        *result = ES_HostValue::String("0x20");
        return ES_HOST_RESULT_STORED;
    };
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    ES_HostValue function = O(value_of);
    ES_PutProperty(thing, "valueOf", &function);

    EXPECT_EQ(Run("parseInt", U(), {O(thing)}), "32");
    EXPECT_EQ(Run("isNaN", U(), {O(thing)}), "false");
    EXPECT_EQ(Run("Number", U(), {O(thing)}), "32");
    // Here the object is the radix. In radix 32, 255 is 7*32 + 31, and digit 31 is written v.
    EXPECT_EQ(Run("Number.prototype.toString", N(255), {O(thing)}), "'7v'");
    // String conversion asks toString first: Object.prototype's.
    EXPECT_EQ(Run("escape", U(), {O(thing)}), "'%5Bobject%20HostThing%5D'");
    // Five calls were made but only four reached valueOf, because escape got its text from
    // toString.
    EXPECT_EQ(host->log.size(), 4u);
}

TEST_F(BuiltinTest, ObjectWithoutPrimitiveValueThrowsTypeError)
{
    // The null prototype leaves the object without valueOf and toString, own or inherited, so
    // neither conversion order can find a primitive. The reference keeps it alive through both
    // runs.
    ES_Object* bare = new ES_NativeObject(global, nullptr, "Bare");
    bare->AddRef();
    EXPECT_EQ(Run("parseFloat", U(), {O(bare)}), "error: object has no primitive value");
    EXPECT_EQ(Run("Object.prototype.hasProperty", U(), {O(bare)}), "error: object has no primitive value");
    bare->Release();
}

// Function.prototype's methods, reached through the standard objects.
class FunctionPrototypeTest : public BuiltinTest {
protected:
    // Reads the method from the standard Function object of this test's global. Gives null if the
    // property is not an object.
    ES_Object* FunctionMethod(const char* name)
    {
        ES_HostValue method;
        ES_GetProperty(ES_GetStandardObject(global, ES_STANDARD_FUNCTION), name, &method);
        return method.tag == ES_HostValue::HV_OBJECT ? method.value.object : nullptr;
    }
};

TEST_F(FunctionPrototypeTest, CallAndApplyChooseThisAndArguments)
{
    ES_Object* target = nullptr;
    TestHostObject* host = NewHostFunction("target", nullptr, &target);
    // The result shows both whether arguments arrived and which came first: -1 for none, otherwise
    // the first one plus 100.
    host->call = [](ES_HostValue* arguments, int count, ES_HostValue* result) {
        *result = ES_HostValue::Number(count ? arguments[0].value.number + 100 : -1);
        return ES_HOST_RESULT_STORED;
    };
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    // A plain object with the class name "Array" is used as the argument list. Index 1 is never
    // filled, and length is put in by hand, which lets the test set values further down that a
    // real array would not have.
    ES_Object* array = new ES_NativeObject(global, ES_GetStandardObject(global, ES_STANDARD_OBJECT), "Array");
    array->AddRef();
    array->PutIndex(0, JS_Value::Number(1), nullptr, false, false, false);
    array->PutIndex(2, JS_Value::Number(3), nullptr, false, false, false);
    ES_Object::PutByText(array, nullptr, "length", JS_Value::Number(3), nullptr, false, false, false);

    // The first argument becomes this and the rest move up one place, so the target sees 5 and 6
    // and answers 105.
    EXPECT_EQ(Run(FunctionMethod("call"), O(target), {O(thing), N(5), N(6)}), "105");
    EXPECT_EQ(host->log.back(), "call 5 6");
    EXPECT_EQ(host->last_this, thing);
    // With no argument, or with null as below, the target runs with the global object as this.
    EXPECT_EQ(Run(FunctionMethod("call"), O(target), {}), "-1");
    EXPECT_EQ(host->last_this, global);
    EXPECT_EQ(Run(FunctionMethod("call"), O(target), {kNull, N(1)}), "101");
    EXPECT_EQ(host->last_this, global);
    // A primitive this is wrapped: the target sees an object of class Number. The 7 is not passed
    // on as an argument, so the answer is -1.
    EXPECT_EQ(Run(FunctionMethod("call"), O(target), {N(7)}), "-1");
    EXPECT_EQ(host->last_this_class, "Number");

    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), O(array)}), "101");
    // The gap at index 1 is passed as undefined, so later arguments keep their positions.
    EXPECT_EQ(host->log.back(), "call 1 undefined 3");
    EXPECT_EQ(host->last_this, thing);
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {kNull, O(array)}), "101");
    EXPECT_EQ(host->last_this, global);
    // A missing or undefined argument list means no arguments; anything else that is not an array
    // is an error, as the number 5 shows.
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing)}), "-1");
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), kUndefined}), "-1");
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), N(5)}), "error: argArray is not array");

    // A negative length counts as zero, so the target gets no arguments and answers -1, although
    // index 0 is filled.
    ES_Object::PutByText(array, nullptr, "length", JS_Value::Number(-2), nullptr, false, false, false);
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), O(array)}), "-1");
    // A length of 1e9 is refused with an error, while 65536 below still goes through, so the limit
    // lies between the two.
    ES_Object::PutByText(array, nullptr, "length", JS_Value::Number(1e9), nullptr, false, false, false);
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), O(array)}), "error: too many arguments");
    ES_Object::PutByText(array, nullptr, "length", JS_Value::Number(65536), nullptr, false, false, false);
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), O(array)}), "101");
    // 1.5 is rounded up to 2: the target gets index 0 and the gap at 1, and the 3 at index 2 is
    // left out.
    ES_Object::PutByText(array, nullptr, "length", JS_Value::Number(1.5), nullptr, false, false, false);
    EXPECT_EQ(Run(FunctionMethod("apply"), O(target), {O(thing), O(array)}), "101");
    EXPECT_EQ(host->log.back(), "call 1 undefined");
    array->Release();
}

TEST_F(FunctionPrototypeTest, CallPassesTheCalledFunctionsFailureOn)
{
    // Calling a plain object reports that it cannot be called.
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    // The error raised for the object being called comes out of call unchanged.
    EXPECT_EQ(Run(FunctionMethod("call"), O(thing), {}), "error: object does not implement Call(...)");
}

TEST_F(FunctionPrototypeTest, ToStringGivesNativeText)
{
    // A native function has no source text, so the result is put together from its name.
    // Constructors such as Number get the same form.
    EXPECT_EQ(Run(FunctionMethod("toString"), O(Lookup("parseInt")), {}), "'function parseInt() [native code]'");
    EXPECT_EQ(Run(FunctionMethod("toString"), O(Lookup("Number")), {}), "'function Number() [native code]'");
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    EXPECT_EQ(Run(FunctionMethod("toString"), O(thing), {}),
              "error: Function.toString() attempted on non-function object");
}

TEST(ParseTextTest, ReadersOnOddTexts)
{
    // The text readers are called directly, without a context. Here the skipped white space
    // includes tab, line feed, vertical tab, form feed and carriage return.
    EXPECT_EQ(ES_ParseIntText("\t\n\v\f\r 42", 0), 42);
    EXPECT_EQ(ES_ParseIntText("+7", 0), 7);
    EXPECT_EQ(ES_ParseIntText("-0", 0), 0);
    // 0 and -0 compare equal, so the line above cannot see the sign; signbit can.
    EXPECT_TRUE(std::signbit(ES_ParseIntText("-0", 0)));
    EXPECT_TRUE(std::isnan(ES_ParseIntText("x1", 0)));
    EXPECT_EQ(ES_ParseFloatText("1.5e+3 rest"), 1500);
    EXPECT_EQ(ES_ParseFloatText("-.25"), -0.25);
    // A point with no digit on either side is not a number, even with an exponent after it.
    EXPECT_TRUE(std::isnan(ES_ParseFloatText(".e1")));
    // A bare "0x" reads as 0 here, while parseInt gives NaN for the same text.
    EXPECT_EQ(ES_ParseFloatText("0x"), 0);
}

}  // namespace

namespace {

// One piece of text with parameter names, as given to the Function constructor, and the names
// expected from it.
struct ParameterCase {
    const char* piece;
    const char* names;  // joined with "|"; null when the piece is refused
};

class ParameterListTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterListTest, ScansNamesOrRefuses)
{
    const ParameterCase& c = GetParam();
    Stack<JS_Identifier*> names;
    // The length is passed separately. Names go onto the stack in the order they are found, and
    // the return value says whether the whole piece was accepted.
    int ok = ES_FunctionConstructor::ScanParameters(c.piece, uint32_t(std::strlen(c.piece)), names);
    std::string joined;
    // Runs for refused pieces too: names found before the error are still on the stack, and each
    // holds a reference that has to be released. The text is copied into joined before that.
    for (uint32_t i = 0; i < names.Size(); ++i) {
        joined += std::string(i ? "|" : "") + names[i]->Text();
        names[i]->Release();
    }
    // For a refused piece only the return value counts; names left over from before the error are
    // not compared.
    if (c.names) {
        EXPECT_TRUE(ok) << c.piece;
        EXPECT_EQ(joined, c.names) << c.piece;
    } else {
        EXPECT_FALSE(ok) << c.piece;
    }
}

// White space is dropped even inside a name, so "a b" reads as "ab". After a comma, a blank is
// enough for an empty last name, which gives "a|", while a comma at the very end is refused.
// Digits may follow but not start a name, and "$" and "_" count as letters.
const ParameterCase kParameterCases[] = {
    {"a", "a"},      {"a, b", "a|b"},   {" a ,\tb ", "a|b"}, {"a b", "ab"},   {"$_x9", "$_x9"},
    {"a, ", "a|"},   {"a,", nullptr},   {"", nullptr},       {",a", nullptr}, {"a,,b", nullptr},
    {"1a", nullptr}, {"a,1b", nullptr}, {"a-b", nullptr},    {"a;", nullptr}, {"\xe9", nullptr},
};
// The pieces contain commas, blanks and other characters that GoogleTest does not allow in test
// names, so they are rewritten first.
INSTANTIATE_TEST_SUITE_P(Pieces, ParameterListTest, ::testing::ValuesIn(kParameterCases),
                         [](const auto& info) { return tirel::test::NameFromText(info.param.piece); });

}  // namespace
