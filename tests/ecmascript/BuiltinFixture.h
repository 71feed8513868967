// tests/ecmascript/BuiltinFixture.h
// A full script environment made through the engine API, a configurable test host, and helpers that call built-ins and describe results.
#pragma once

#include "EngineFixture.h"

#include "lang/ecmascript/runtime/ES_CallResultStatement.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/ES_ValueExchange.h"
#include "lang/ecmascript/runtime/values/ES_NumberText.h"
#include "lang/ecmascript/HostInterfaceTable.h"
#include "lang/ecmascript/HostObject.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A host object whose answers the test sets, and which logs what the
// engine asked of it.
class TestHostObject : public HostObject {
public:
    // Logs the question even when the name is unknown. The engine may ask with a null result
    // pointer, so the value is stored only when there is a place for it.
    int GetName(const char* name, ES_HostValue* result, ES_Object*) override
    {
        log.push_back(std::string("get ") + name);
        auto found = names.find(name);
        if (found == names.end())
            return 0;
        if (result)
            *result = found->second;
        return 1;
    }
    // Works like GetName but answers from the separate map of indices; an index set there is not
    // found by its name.
    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object*) override
    {
        log.push_back("get [" + std::to_string(index) + "]");
        auto found = indices.find(index);
        if (found == indices.end())
            return 0;
        if (result)
            *result = found->second;
        return 1;
    }
    // The value is logged but not stored, so a later GetIndex still answers from what the test put
    // into the map.
    int PutIndex(uint32_t index, const ES_HostValue* value, ES_Object*) override
    {
        log.push_back("put [" + std::to_string(index) + "] " + Describe(*value));
        return index_put_code;
    }
    int PutName(const char* name, const ES_HostValue* value, ES_Object*, void* host_data) override
    {
        log.push_back(std::string("put ") + name + " " + Describe(*value));
        last_put_host_data = host_data;
        auto code = put_codes.find(name);
        // A name without a set code is accepted with 1. A code other than 0 and 1 is returned once
        // for each name: with code 3 the first put answers 3, and the later ones answer 1.
        int answer = code == put_codes.end() ? 1 : code->second;
        // A host that asked for a conversion accepts the value it is given next.
        if (answer != 0 && answer != 1 && converted_once.insert(name).second)
            return answer;
        // Only 0 is still a refusal here; a conversion code that was already used turns into
        // acceptance.
        return answer == 0 ? 0 : 1;
    }
    int Call(ES_Object* this_object, ES_HostValue* arguments, int count, ES_HostValue* result, void* host_data) override
    {
        std::string line = "call";
        for (int i = 0; i < count; ++i)
            line += " " + Describe(arguments[i]);
        log.push_back(line);
        last_this = this_object;
        // The class name is copied during the call, so a test can read it without touching the
        // object, which this host holds no reference to.
        last_this_class = this_object ? ES_GetClassName(this_object) : "";
        last_call_host_data = host_data;
        // Without a handler the result is left unset and 0 is returned.
        if (call)
            return call(arguments, count, result);
        return 0;
    }
    // Uses the same handler as Call, told apart only by the first word of the log line. It leaves
    // the recorded this object and host data as they were.
    int Construct(ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result) override
    {
        std::string line = "construct";
        for (int i = 0; i < count; ++i)
            line += " " + Describe(arguments[i]);
        log.push_back(line);
        if (call)
            return call(arguments, count, result);
        return 0;
    }
    // Logs first, then lets the base class do the actual detaching.
    void Detach() override
    {
        log.push_back("release");
        HostObject::Detach();
    }
    void Init(void*) override { log.push_back("init"); }

    // Gives the text that log lines and run results are compared with. Strings are quoted, so the
    // string 'null' differs from the value null, and an object shows only its class name.
    static std::string Describe(const ES_HostValue& value)
    {
        switch (value.tag) {
        case ES_HostValue::HV_UNDEFINED:
            return "undefined";
        case ES_HostValue::HV_NULL:
            return "null";
        case ES_HostValue::HV_BOOLEAN:
            return value.value.boolean ? "true" : "false";
        case ES_HostValue::HV_NUMBER: {
            char text[kNumberTextSize];
            // The returned string holds its own copy of the digits, so the local buffer may go.
            return NumberToText(text, value.value.number);
        }
        case ES_HostValue::HV_STRING:
            return std::string("'") + value.value.string + "'";
        case ES_HostValue::HV_OBJECT:
            return std::string("[object ") + ES_GetClassName(value.value.object) + "]";
        default:
            return "?";
        }
    }

    std::map<std::string, ES_HostValue> names;
    // Answers for PutName by property name; a name that is absent is accepted.
    std::map<std::string, int> put_codes;
    std::map<uint32_t, ES_HostValue> indices;
    int index_put_code = 1;
    // Names whose conversion code has been given out. It is never emptied, so each host object
    // asks once for each name.
    std::set<std::string> converted_once;
    // Serves both calls and constructions; its return value goes back to the engine unchanged.
    std::function<int(ES_HostValue*, int, ES_HostValue*)> call;
    std::vector<std::string> log;
    ES_Object* last_this = nullptr;
    std::string last_this_class;
    void* last_put_host_data = nullptr;
    void* last_call_host_data = nullptr;
};

// Gives each test a global object of its own and ways to run code on it, by calling one function
// or by compiling a text. The helpers return a short text in place of a value, so a test can
// compare any outcome, errors included, with one string.
class BuiltinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder's lists are reached through static functions and outlive a test, so
        // leftovers are cleared first.
        ErrorRecorder::Messages().clear();
        ErrorRecorder::HostData().clear();
        // The callbacks are in place before the global object is made, and are withdrawn only
        // after it is deleted.
        ES_SetHostCallbacks(HostObject::InterfaceTable(), &ErrorRecorder::Callback);
        global = ES_CreateGlobalObject();
        ASSERT_NE(global, nullptr);
    }
    void TearDown() override
    {
        // Host objects give their script objects back before the global
        // object goes, as a host does.
        hosts.clear();
        ES_DeleteGlobalObject(global);
        ES_SetHostCallbacks(nullptr, nullptr);
    }

    // Follows a dotted path of properties from the global object.
    ES_Object* Lookup(const std::string& path)
    {
        // Takes one name per round: "String.prototype.charAt" reads String from the global object,
        // then prototype, then charAt. A part that is missing or not an object makes the result
        // null.
        ES_Object* object = global;
        std::size_t start = 0;
        while (object && start <= path.size()) {
            std::size_t dot = path.find('.', start);
            std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            ES_HostValue value;
            ES_GetProperty(object, name.c_str(), &value);
            object = value.tag == ES_HostValue::HV_OBJECT ? value.value.object : nullptr;
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        return object;
    }

    // A host function (or object) owned by the test.
    TestHostObject* NewHostFunction(const char* name, const char* signature, ES_Object** script_object)
    {
        // The engine gets a raw pointer while the fixture keeps ownership. Moving the unique_ptr
        // into the list does not move the object, so both pointers hold until the list is cleared.
        auto host = std::make_unique<TestHostObject>();
        ES_Object* function = ES_CreateHostFunction(global, ES_GetStandardObject(global, ES_STANDARD_FUNCTION),
                                                    host.get(), name, "Function", signature);
        // Links the host back to its script object, the other half of the link made by the
        // creation call.
        host->SetScriptObject(function);
        *script_object = function;
        hosts.push_back(std::move(host));
        return hosts.back().get();
    }
    // The same steps as for a function, but with the standard object as prototype and nothing that
    // names it or gives it a signature.
    TestHostObject* NewHostObject(ES_Object** script_object)
    {
        auto host = std::make_unique<TestHostObject>();
        ES_Object* object =
            ES_CreateHostObject(global, ES_GetStandardObject(global, ES_STANDARD_OBJECT), host.get(), "HostThing");
        host->SetScriptObject(object);
        *script_object = object;
        hosts.push_back(std::move(host));
        return hosts.back().get();
    }

    // The object that serves as this: a primitive is wrapped.
    ES_Object* ThisObject(const ES_HostValue& value)
    {
        if (value.tag == ES_HostValue::HV_OBJECT)
            return value.value.object;
        // Undefined means a call without a this object. Null is not caught here and goes to the
        // conversion, whose failure gives a null pointer as well.
        if (value.tag == ES_HostValue::HV_UNDEFINED)
            return nullptr;
        // A context of its own for the conversion keeps it off the context that will run the
        // function.
        ES_Context scratch(global, 4, nullptr);
        JS_Value script_value, object;
        ES_HostValueToValue(value, script_value);
        if (!ToObject(script_value, &scratch, object))
            return nullptr;
        // The wrapper lives on the global object's list until teardown.
        object.GetObject()->AddRef();
        // The added reference keeps the wrapper alive after the local value goes; Run gives it
        // back once its context is deleted.
        wrappers.push_back(object.GetObject());
        return object.GetObject();
    }

    // Calls (or constructs with) a function and describes the outcome.
    std::string Run(ES_Object* function, const ES_HostValue& this_value, const std::vector<ES_HostValue>& arguments,
                    bool construct = false, int32_t budget = 10000)
    {
        // Covers a path that Lookup could not follow, so a misspelt name shows up as text and not
        // as a crash.
        if (!function)
            return "no such function";
        // Cleared for each run, so the outcome lists only the errors of this call.
        ErrorRecorder::Messages().clear();
        ES_Context* context = ES_CreateContext(global, ThisObject(this_value), 4, &host_data);
        if (!construct) {
            ES_CallFunction(context, function, int(arguments.size()), arguments.data(), true);
        } else {
            // A construction is set up by hand. The statement that takes the result goes first,
            // then the arguments in order onto the current state's values, and the function last,
            // so that it runs on top of them.
            context->PushStatement(ES_CallResultStatement::Instance());
            for (const ES_HostValue& argument : arguments) {
                JS_Value value;
                ES_HostValueToValue(argument, value);
                context->states.Top().values.Push(value);
            }
            context->PushFunction(ES_KIND_CONSTRUCT, function);
        }
        int r = 0;
        // A result of 0 means the slice used up its budget. At most 1000 slices run, so an endless
        // function is reported as "unfinished".
        for (int slices = 0; slices < 1000 && r == 0; ++slices)
            r = ES_RunSlice(context, budget, false);
        std::string outcome;
        // 1 and 2 are the two good endings, without telling them apart in the outcome.
        if (r == 2 || r == 1) {
            ES_HostValue result;
            // The result is read and turned into text before the context is deleted.
            ES_GetResult(context, &result);
            outcome = TestHostObject::Describe(result);
        } else if (r == 3) {
            outcome = "error:";
            for (const std::string& message : ErrorRecorder::Messages())
                outcome += " " + message;
        } else {
            outcome = "unfinished";
        }
        ES_DeleteContext(context);
        // Returns the reference that ThisObject added, after the context that used the wrapper is
        // gone.
        for (ES_Object* wrapper : wrappers)
            wrapper->Release();
        wrappers.clear();
        return outcome;
    }
    std::string Run(const std::string& path, const ES_HostValue& this_value, const std::vector<ES_HostValue>& arguments,
                    bool construct = false)
    {
        return Run(Lookup(path), this_value, arguments, construct);
    }

    // Runs a whole program through the engine API; the value of a global
    // variable afterwards, or what went wrong.
    std::string RunText(const std::string& text, const char* variable, int* slice_result = nullptr)
    {
        ES_TextPiece piece = {text.data(), uint32_t(text.size())};
        uint32_t line = 0, column = 0;
        ES_Program* program = ES_CompileProgram(global, &piece, 1, &line, &column);
        if (!program)
            return "syntax error at " + std::to_string(line) + ":" + std::to_string(column);
        ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
        // A failed start gives -1, which skips the loop and reaches the caller through
        // slice_result.
        int r = ES_StartProgram(global, context, program) ? 0 : -1;
        // There is no cap on the slices here, so the text must be a program that ends.
        while (r == 0)
            r = ES_RunSlice(context, 10000, false);
        if (slice_result)
            *slice_result = r;
        ES_DeleteContext(context);
        ES_DeleteProgram(program);
        ES_HostValue value;
        // The variable belongs to the global object and can be read after the context is gone. A
        // runtime error does not show in the returned text; only slice_result tells of it.
        ES_GetProperty(global, variable, &value);
        return TestHostObject::Describe(value);
    }

    // Runs a program in slices of the budget (the count of slices to
    // *slices when given); the global r afterwards, or how the run ended.
    std::string RunAtBudget(const char* text, int32_t budget, int* slices = nullptr)
    {
        // The length is taken up to the closing null, so the text can't contain one.
        ES_TextPiece piece = {text, uint32_t(std::char_traits<char>::length(text))};
        ES_Program* program = ES_CompileProgram(global, &piece, 1, nullptr, nullptr);
        if (!program)
            return "did not parse";
        ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
        int r = ES_StartProgram(global, context, program) ? 0 : -1;
        int count = 0;
        // The cap is far higher than in Run, because a budget of a few steps cuts even a short
        // program into many slices.
        while (r == 0 && count < 10000000) {
            r = ES_RunSlice(context, budget, false);
            ++count;
        }
        // Set for failed runs too, but left untouched when the text does not parse.
        if (slices)
            *slices = count;
        ES_DeleteContext(context);
        ES_DeleteProgram(program);
        // Reaching the cap gives "ended with 0" and a failed start "ended with -1", so neither can
        // pass for a value of r.
        if (r != 1 && r != 2)
            return "ended with " + std::to_string(r);
        ES_HostValue value;
        ES_GetProperty(global, "r", &value);
        return TestHostObject::Describe(value);
    }

    // Short makers for host values, which keep argument lists in the tests on one line.
    static ES_HostValue N(double d) { return ES_HostValue::Number(d); }
    static ES_HostValue S(const char* text) { return ES_HostValue::String(text); }
    static ES_HostValue B(bool b) { return ES_HostValue::Boolean(b); }
    static ES_HostValue O(ES_Object* object) { return ES_HostValue::Object(object); }
    static ES_HostValue U() { return ES_HostValue::Undefined(); }
    static ES_HostValue Null() { return ES_HostValue::Null(); }

    // Its address is given to each context the helpers make, so a test can compare it with the
    // host data pointer a host object or the recorder received.
    int host_data = 0;
    ES_Object* global = nullptr;
    // Owns the host objects; the pointers handed to tests become invalid when TearDown clears it.
    std::vector<std::unique_ptr<TestHostObject>> hosts;
    // Holds one counted reference for each wrapped primitive until the end of the run that made
    // it.
    std::vector<ES_Object*> wrappers;
};
