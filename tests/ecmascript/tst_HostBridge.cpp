// tests/ecmascript/tst_HostBridge.cpp
// The engine API with a test host: host objects' gets and puts, host functions and their arguments, slices, results and string lifetimes.
#include "BuiltinFixture.h"

#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"
#include "tests/support/TestNames.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Log = std::vector<std::string>;

TEST_F(BuiltinTest, HostIsAskedOnlyAfterOwnPropertiesAndPrototypes)
{
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    int environment = 0;
    // With an environment set, the log checked below begins with "init". The tests in this file
    // that set no environment expect no such entry.
    host->SetEnvironment(&environment);
    host->names["answer"] = ES_HostValue::Number(42);
    ES_HostValue own = S("mine");
    ES_PutProperty(object, "stored", &own);
    EXPECT_TRUE(host->log.empty()) << "ES_PutProperty does not ask the host";

    ES_HostValue value;
    // An own value is found first, so the host is not asked for "stored".
    ES_GetProperty(object, "stored", &value);
    EXPECT_EQ(TestHostObject::Describe(value), "'mine'");
    ES_GetProperty(object, "toString", &value);  // found on Object.prototype
    EXPECT_EQ(value.tag, ES_HostValue::HV_OBJECT);
    ES_GetProperty(object, "answer", &value);
    EXPECT_EQ(TestHostObject::Describe(value), "42");
    ES_GetProperty(object, "missing", &value);
    EXPECT_EQ(value.tag, ES_HostValue::HV_UNDEFINED);
    // The first operation prepared the object once.
    EXPECT_EQ(host->log, (Log {"init", "get answer", "get missing"}));
    // Asking for a name no object has still leaves an identifier for it in the engine's table.
    EXPECT_NE(FindIdentifier("missing"), nullptr);
}

// A code the host answers a put with, and what must follow from it. The expected log covers the
// put and the later read, so a row can end in a "get" entry.
struct PutCase {
    int code;
    ES_HostValue value;
    Log host_log;    // what the host saw
    int put_result;  // of the object's Put
    const char* stored;
};

class HostPutTest : public BuiltinTest, public ::testing::WithParamInterface<PutCase> {};

TEST_P(HostPutTest, FollowsThePutCode)
{
    const PutCase& c = GetParam();
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    host->put_codes["x"] = c.code;
    // The context carries the host data that the put has to pass on to the host, which is checked
    // after the call.
    ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
    JS_Value value;
    ES_HostValueToValue(c.value, value);
    EXPECT_EQ(object->Put(context, JS_Identifier::Intern("x"), value, nullptr, false, false, false), c.put_result);
    EXPECT_EQ(host->last_put_host_data, &host_data);
    ES_HostValue read;
    // This read comes before the log is compared on purpose. If nothing was stored, it goes on to
    // the host and adds an entry, which shows that the object has no property of its own.
    ES_GetProperty(object, "x", &read);
    EXPECT_EQ(TestHostObject::Describe(read), c.stored);
    EXPECT_EQ(host->log, c.host_log);
    ES_DeleteContext(context);
}

// Code 1 accepts the value and the object stores it. Code 0 leaves nothing stored, so the later
// read asks the host and gives undefined. Codes 3 and 2 make the engine offer the value again as a
// number or as a string: '12' is shown a second time as 12, true as 'true' and null as 0. The
// object stores the first, unconverted value in these cases.
const PutCase kPutCases[] = {
    {1, ES_HostValue::Number(1), {"put x 1"}, 0, "1"},
    {0, ES_HostValue::Number(1), {"put x 1", "get x"}, 0, "undefined"},
    {3, ES_HostValue::String("12"), {"put x '12'", "put x 12"}, 0, "'12'"},
    {2, ES_HostValue::Boolean(true), {"put x true", "put x 'true'"}, 0, "true"},
    {3, ES_HostValue::Null(), {"put x null", "put x 0"}, 0, "null"},
};
// Code 3 occurs twice, so the value is added to keep the names distinct. Its description can
// contain quotes, which a test name may not have, so it goes through NameFromText.
INSTANTIATE_TEST_SUITE_P(Codes, HostPutTest, ::testing::ValuesIn(kPutCases), [](const auto& info) {
    return "code_" + std::to_string(info.param.code) + "_" +
        tirel::test::NameFromText(TestHostObject::Describe(info.param.value));
});

TEST_F(BuiltinTest, AcceptedPutIsStoredAndNotShownAgain)
{
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    JS_Identifier* name = JS_Identifier::Intern("y");
    // The first put is shown to the host and stored. The second finds the property already on the
    // object and changes it there, so the host does not learn of the 2. Both work without a
    // context.
    EXPECT_EQ(object->Put(nullptr, name, JS_Value::Number(1), nullptr, false, false, false), 0);
    EXPECT_EQ(object->Put(nullptr, name, JS_Value::Number(2), nullptr, false, false, false), 0);
    ES_HostValue read;
    ES_GetProperty(object, "y", &read);
    EXPECT_EQ(TestHostObject::Describe(read), "2");
    EXPECT_EQ(host->log, (Log {"put y 1"}));
}

TEST_F(BuiltinTest, ObjectValueForAConvertingHostIsHandedBack)
{
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    // Code 3 asks for a number, as in the table above, but here the value is an object.
    host->put_codes["z"] = 3;
    JS_Value value;
    value.SetObject(ES_GetStandardObject(global, ES_STANDARD_OBJECT));
    // The result 2 tells the caller that the put is not finished: the object must be converted
    // first. Until then the host has seen the value once and nothing is stored.
    EXPECT_EQ(object->Put(nullptr, JS_Identifier::Intern("z"), value, nullptr, false, false, false), 2);
    EXPECT_EQ(host->log, (Log {"put z [object Object]"}));
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(object, "z"), nullptr);
}

TEST_F(BuiltinTest, HostFunctionArgumentsFollowTheSignature)
{
    struct Case {
        const char* signature;
        std::vector<ES_HostValue> arguments;
        const char* seen;
    };
    // The last letter applies to the arguments left over: with "ns" the text '12' becomes 12, and
    // both 5 and true become strings. Letters without an argument are ignored, so "sn" with one
    // null gives 'null' alone. A null signature passes undefined and null on unchanged.
    const Case cases[] = {
        {"ns", {S("12"), N(5), B(true)}, "call 12 '5' 'true'"},
        {"b", {S(""), N(2)}, "call false true"},
        {"sn", {Null()}, "call 'null'"},
        {"", {S("as is"), N(1)}, "call 'as is' 1"},
        {nullptr, {U(), Null()}, "call undefined null"},
        {"x", {}, "call"},
    };
    for (const Case& c : cases) {
        ES_Object* function = nullptr;
        TestHostObject* host = NewHostFunction("f", c.signature, &function);
        EXPECT_EQ(Run(function, U(), c.arguments), "undefined") << c.seen;
        // The test must stop here on an empty log, since back() on an empty vector is undefined.
        ASSERT_FALSE(host->log.empty());
        EXPECT_EQ(host->log.back(), c.seen);
        EXPECT_EQ(host->last_call_host_data, &host_data);
    }
}

TEST_F(BuiltinTest, ObjectArgumentsOfHostFunctionsAreConvertedByScriptMethods)
{
    // The conversion method is a host function as well, so the test needs no script source. It is
    // stored with ES_PutProperty, which does not ask the host of "thing".
    ES_Object* to_string = nullptr;
    TestHostObject* method = NewHostFunction("toString", nullptr, &to_string);
    method->call = [](ES_HostValue*, int, ES_HostValue* result) {
        *result = ES_HostValue::String("converted");
        return ES_HOST_RESULT_STORED;
    };
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    ES_HostValue function = O(to_string);
    ES_PutProperty(thing, "toString", &function);
    ES_Object* print = nullptr;
    TestHostObject* host = NewHostFunction("print", "s", &print);
    // The single letter s covers the three arguments, and the object comes twice, so the
    // conversion has to go on correctly after a method call has returned. The host of "print" is
    // called once the arguments are strings.
    EXPECT_EQ(Run(print, U(), {N(1), O(thing), O(thing)}), "undefined");
    EXPECT_EQ(host->log.back(), "call '1' 'converted' 'converted'");
}

TEST_F(BuiltinTest, HostResultsAndThis)
{
    ES_Object* function = nullptr;
    TestHostObject* host = NewHostFunction("f", nullptr, &function);
    host->call = [](ES_HostValue*, int, ES_HostValue* result) {
        *result = ES_HostValue::String("text");
        return ES_HOST_RESULT_STORED;
    };
    ES_Object* thing = nullptr;
    NewHostObject(&thing);
    EXPECT_EQ(Run(function, O(thing), {}), "'text'");
    EXPECT_EQ(host->last_this, thing);
    // A call without a "this" value gets the global object, so the host never sees undefined
    // there.
    EXPECT_EQ(Run(function, U(), {}), "'text'");
    EXPECT_EQ(host->last_this, global);
    host->call = [](ES_HostValue*, int, ES_HostValue* result) {
        *result = ES_HostValue::Number(9);  // not stored: bit 0 clear
        return 0;
    };
    EXPECT_EQ(Run(function, U(), {}), "undefined");
}

TEST_F(BuiltinTest, ConstructPassesAtMostEightArguments)
{
    ES_Object* function = nullptr;
    TestHostObject* host = NewHostFunction("F", nullptr, &function);
    // An object that already exists serves as the constructed one, so its class in the description
    // proves that the host's answer was used.
    ES_Object* made = ES_GetStandardObject(global, ES_STANDARD_ERROR);
    host->call = [made](ES_HostValue*, int, ES_HostValue* result) {
        *result = ES_HostValue::Object(made);
        return ES_HOST_RESULT_STORED;
    };
    std::vector<ES_HostValue> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(N(i));
    // The last argument makes this a construct call. Ten values are given and the host sees 0 to
    // 7; the two beyond the limit are dropped without an error.
    EXPECT_EQ(Run(function, U(), ten, true), "[object Error]");
    EXPECT_EQ(host->log.back(), "construct 0 1 2 3 4 5 6 7");
}

TEST_F(BuiltinTest, HostCanEndTheSliceAndTheRunResumes)
{
    ES_Object* function = nullptr;
    TestHostObject* host = NewHostFunction("yield", nullptr, &function);
    host->call = [](ES_HostValue*, int, ES_HostValue* result) {
        *result = ES_HostValue::Number(1);
        // The two bits are independent: one says that the result was stored, the other asks for
        // the slice to end after this call.
        return ES_HOST_RESULT_STORED | ES_HOST_END_SLICE;
    };
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ASSERT_EQ(ES_CallFunction(context, function, 0, nullptr, true), 1);
    // The budget of 10000 is far from used up, so the 0 comes from the host's request. The next
    // slice ends with 2 and the result 1 has survived the break.
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 0);
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 2);
    ES_HostValue result;
    ES_GetResult(context, &result);
    EXPECT_EQ(TestHostObject::Describe(result), "1");
    ES_DeleteContext(context);
}

TEST_F(BuiltinTest, KeptResultBecomesText)
{
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ES_HostValue argument = S("255");
    ASSERT_EQ(ES_CallFunction(context, Lookup("parseInt"), 1, &argument, true), 1);
    // The third argument asks for the result to be kept as text. The first slice gives 0 and the
    // second 2, and the number from parseInt is then the string '255'.
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 0);
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 2);
    ES_HostValue result;
    ES_GetResult(context, &result);
    EXPECT_EQ(TestHostObject::Describe(result), "'255'");
    // The context can be used for a second call.
    argument = S("x");
    ASSERT_EQ(ES_CallFunction(context, Lookup("isNaN"), 1, &argument, true), 1);
    // Without that request the run ends in one slice and the result stays a boolean.
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 2);
    ES_GetResult(context, &result);
    EXPECT_EQ(TestHostObject::Describe(result), "true");
    ES_DeleteContext(context);
}

TEST_F(BuiltinTest, FailingCallEndsWithSliceResultThree)
{
    ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
    // Starting the call succeeds. The failure shows only when the slice runs, because valueOf
    // checks its "this" then, and the call was given no number object.
    ASSERT_EQ(ES_CallFunction(context, Lookup("Number.prototype.valueOf"), 0, nullptr, true), 1);
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 3);
    ASSERT_EQ(ErrorRecorder::Messages().size(), 1u);
    EXPECT_EQ(ErrorRecorder::Messages()[0], "Number.valueOf() attempted on non-number object");
    // The error callback receives the host data of the context, so a host can tell which run
    // failed.
    EXPECT_EQ(ErrorRecorder::HostData()[0], &host_data);
    ES_DeleteContext(context);
}

TEST_F(BuiltinTest, ThrowingCallEndsWithSliceResultThree)
{
    // An object without a prototype has neither valueOf nor toString, so isNaN cannot turn it into
    // a number.
    ES_Object* bare = new ES_NativeObject(global, nullptr, "Bare");
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ES_HostValue argument = O(bare);
    ASSERT_EQ(ES_CallFunction(context, Lookup("isNaN"), 1, &argument, true), 1);
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 3);
    // The thrown value is the TypeError object.
    ES_HostValue thrown;
    ES_GetResult(context, &thrown);
    ASSERT_EQ(thrown.tag, ES_HostValue::HV_OBJECT);
    // After a result of 3, ES_GetResult gives the thrown value. It is the error object the global
    // object holds, not a new one, so it can be compared by address.
    EXPECT_EQ(thrown.value.object, static_cast<ES_GlobalObject*>(global)->GetNativeError(ES_TYPE_ERROR));
    ES_DeleteContext(context);
}

TEST_F(BuiltinTest, HandedOutStringOutlivesItsValue)
{
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    std::string answer = "a text held by nothing but the answer";
    host->names["volatile"] = ES_HostValue::String(answer.c_str());
    ES_HostValue first;
    ES_GetProperty(object, "volatile", &first);
    // The text is overwritten with the same number of characters, so it is the content that
    // changes. The string handed out before must therefore be a copy the engine holds.
    answer.assign(answer.size(), '#');  // the host's own text changes
    ASSERT_EQ(first.tag, ES_HostValue::HV_STRING);
    EXPECT_STREQ(first.value.string, "a text held by nothing but the answer");
    // Still valid through other API calls until the next string is handed out.
    ES_HostValue one = N(1);
    ES_PutProperty(object, "other", &one);
    EXPECT_STREQ(first.value.string, "a text held by nothing but the answer");
}

TEST_F(BuiltinTest, DeletionAndRelease)
{
    // A name without a property gives 0, the same answer as a refused deletion; only a property
    // that was really removed gives 1.
    EXPECT_EQ(ES_DeleteProperty(global, "a name no script has used"), 0);
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    ES_HostValue one = N(1);
    ES_PutProperty(object, "gone", &one);
    EXPECT_EQ(ES_DeleteProperty(object, "gone"), 1);
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(object, "gone"), nullptr);
    // A DontDelete property stays, and deleting it is refused.
    object->Put(nullptr, JS_Identifier::Intern("fixed"), JS_Value::Number(1), nullptr, false, false, true);
    EXPECT_EQ(ES_DeleteProperty(object, "fixed"), 0);

    EXPECT_EQ(ES_GetHostHandle(object), host);
    EXPECT_EQ(ES_GetHostHandle(global), nullptr);
    EXPECT_STREQ(ES_GetClassName(object), "HostThing");
    // The extra reference keeps the object alive after the host gives its own up, so the handle
    // can still be examined.
    object->AddRef();
    ES_ReleaseObject(object);
    EXPECT_EQ(ES_GetHostHandle(object), nullptr);
    // The host must forget the object as well, before the test drops the last reference it took.
    host->SetScriptObject(nullptr);
    object->Release();
    // The host let go of the object itself, so it must not be told of the end a second time.
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "release"), 0);
}

TEST_F(BuiltinTest, HasAndCanPutAskTheHostLast)
{
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    host->names["hosted"] = ES_HostValue::Number(1);
    EXPECT_EQ(object->HasProperty(JS_Identifier::Intern("hosted"), nullptr), 1);
    EXPECT_EQ(object->HasProperty(JS_Identifier::Intern("valueOf"), nullptr), 1);
    EXPECT_EQ(object->HasProperty(JS_Identifier::Intern("absent"), nullptr), 0);
    // The name found on Object.prototype is missing here, so the host was asked only for the two
    // names the object could not answer. The log is compared before the calls to CanPut, whose own
    // questions are not part of this check.
    EXPECT_EQ(host->log, (Log {"get hosted", "get absent"}));
    EXPECT_EQ(object->CanPut(JS_Identifier::Intern("free"), nullptr), 1);
    // The flag before the last one makes the property read-only.
    object->Put(nullptr, JS_Identifier::Intern("ro"), JS_Value::Number(1), nullptr, false, true, false);
    EXPECT_EQ(object->CanPut(JS_Identifier::Intern("ro"), nullptr), 0);  // the default host refuses
}

TEST_F(BuiltinTest, HostFunctionInstanceofAndText)
{
    ES_Object* function = nullptr;
    NewHostFunction("Maker", nullptr, &function);
    ES_Object* prototype = ES_GetStandardObject(global, ES_STANDARD_NUMBER);
    ES_HostValue link = O(prototype);
    // For HasInstance 0 means yes, 1 means no and 2 means that the question cannot be answered. A
    // number gives 1 even before the function has a "prototype", because it is no object.
    EXPECT_EQ(function->HasInstance(JS_Value::Number(1)), 1);
    EXPECT_EQ(function->HasInstance(JS_Value::Object(global)), 2);  // no "prototype" object yet
    ES_PutProperty(function, "prototype", &link);
    // The wrapper for 3 has Number.prototype as its prototype, so it counts as an instance.
    ES_Object* wrapper = ThisObject(N(3));
    EXPECT_EQ(function->HasInstance(JS_Value::Object(wrapper)), 0);
    // The search starts at the prototype of the value, so an object is not an instance through
    // being the "prototype" itself.
    EXPECT_EQ(function->HasInstance(JS_Value::Object(prototype)), 1);
    wrapper->Release();
    // The wrapper has just been released here, so the fixture's list is emptied with it.
    wrappers.clear();
    ES_StringBuffer text;
    function->AppendSourceText(text);
    EXPECT_STREQ(text.Text(), "function Maker() [native code]");
}

TEST_F(BuiltinTest, GlobalHostObjectAnswersUnknownNames)
{
    TestHostObject window;
    window.names["location"] = ES_HostValue::String("home");
    ES_SetGlobalHostObject(global, &window);
    // Attaching a host adds one reference to the single one of the creator.
    EXPECT_EQ(global->RefCount(), 2u);
    ES_HostValue value;
    ES_GetProperty(global, "location", &value);
    EXPECT_EQ(TestHostObject::Describe(value), "'home'");
    ES_GetProperty(global, "parseInt", &value);
    EXPECT_EQ(value.tag, ES_HostValue::HV_OBJECT);
    // The global object has parseInt as its own property, so that read does not reach the host.
    EXPECT_EQ(window.log, (Log {"get location"}));
    // The host is a local and is gone before the fixture deletes the global object, so the link
    // must be cut first or it would point to a dead object.
    static_cast<ES_GlobalObject*>(global)->SetHostHandle(nullptr);
}

TEST_F(BuiltinTest, ScriptsAskTheHostOfEveryNameAsTheLookupsGo)
{
    // A name on the scope chain is looked for (the host's answer to "has")
    // and then read, in that order, for every use; the host sees each.
    TestHostObject window;
    window.names["location"] = ES_HostValue::String("home");
    ES_SetGlobalHostObject(global, &window);
    EXPECT_EQ(RunText("var r = location + '/' + (location ? 1 : 0); if (location) r += typeof location;", "r"),
              "'home/1string'");
    // The script uses the name four times: in the sum, in the condition, in the if and after
    // typeof. Each use is looked for and then read, which makes eight entries.
    EXPECT_EQ(window.log, Log(8, "get location"));
    window.log.clear();
    ES_Object* object = nullptr;
    TestHostObject* host = NewHostObject(&object);
    host->names["x"] = ES_HostValue::Number(2);
    ES_HostValue link = O(object);
    ES_PutProperty(global, "h", &link);
    // The product 2 * 2 is stored in r. The second assignment then throws at y, before r is
    // changed, so 4 remains.
    EXPECT_EQ(RunText("var r; with (h) { r = x * x; r = [r, y]; }", "r"), "4");  // y is not defined
    EXPECT_EQ(RunText("var r; with (h) { r = x + ',' + typeof y; }", "r"), "'2,undefined'");
    EXPECT_EQ(host->log,
              (Log {"get r", "get x", "get x", "get x", "get x", "get r", "get r", "get y", "get r", "get x", "get x",
                    "get y"}));
    host->log.clear();
    host->indices[0] = ES_HostValue::Number(5);
    EXPECT_EQ(RunText("var i = 0; var r = h[i] + h[0] + (h[1] === undefined ? 'u' : 'd');", "r"), "'10u'");
    // Reads by index ask twice even when the host has no such element, as the two entries for [1]
    // show. A variable index and a constant one behave alike, and 5 + 5 gives the 10 in the
    // result.
    EXPECT_EQ(host->log, (Log {"get [0]", "get [0]", "get [0]", "get [0]", "get [1]", "get [1]"}));
    // The local host object ends with this test, so the global object must let go of it here.
    static_cast<ES_GlobalObject*>(global)->SetHostHandle(nullptr);
}

}  // namespace
