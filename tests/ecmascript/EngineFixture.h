// tests/ecmascript/EngineFixture.h
// A small script environment for engine tests: a global object with plain standard prototypes and an error recorder.
#pragma once

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records the engine's error messages with the host data they came with.
struct ErrorRecorder {
    static std::vector<std::string>& Messages()
    {
        // Function-local statics live for the whole process, so messages carry over from test to
        // test until SetUp clears them.
        static std::vector<std::string> messages;
        return messages;
    }
    static std::vector<void*>& HostData()
    {
        static std::vector<void*> data;
        return data;
    }
    // Adds one entry to each list per call, so index i in both belongs to the same report. The
    // message is copied into a std::string and must not be null; the host pointer is stored as is.
    static void Callback(const char* message, void* host_data)
    {
        Messages().push_back(message);
        HostData().push_back(host_data);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorRecorder::Messages().clear();
        ErrorRecorder::HostData().clear();
        ES_SetErrorCallback(&ErrorRecorder::Callback);
        global = new ES_GlobalObject();
        global->AddRef();
        // Made first, with a null prototype that ends the chain, because the loop below passes it
        // as the prototype of the other kinds.
        object_prototype = new ES_NativeObject(global, nullptr, "Object");
        global->SetStandardObject(ES_STANDARD_OBJECT, object_prototype);
        for (int kind = ES_STANDARD_FUNCTION; kind < ES_STANDARD_KIND_COUNT; ++kind)
            global->SetStandardObject(kind, new ES_NativeObject(global, object_prototype, kPrototypeClass[kind]));
        type_error = new ES_NativeObject(global, object_prototype, "Error");
        global->SetNativeError(ES_TYPE_ERROR, type_error);
        context = new ES_Context(global, 4, &host_data);
    }
    void TearDown() override
    {
        // The context was built on the global object, so it goes first.
        delete context;
        delete global;
        ES_SetErrorCallback(nullptr);
    }

    // A new plain object owned by the global object.
    ES_NativeObject* NewObject(ES_Object* proto = nullptr)
    {
        // A null proto selects object_prototype, so this helper cannot make an object without a
        // prototype.
        return new ES_NativeObject(global, proto ? proto : object_prototype, "Object");
    }
    static JS_Identifier* Name(const char* text) { return JS_Identifier::Intern(text); }

    // Indexed by the ES_STANDARD_ kind, so the order must follow that enum.
    static constexpr const char* kPrototypeClass[ES_STANDARD_KIND_COUNT] = {"Object",  "Function", "Number", "String",
                                                                            "Boolean", "Array",    "Date",   "Error"};

    // Only its address matters here: SetUp hands it to the context as the host pointer.
    int host_data = 0;
    ES_GlobalObject* global = nullptr;
    ES_NativeObject* object_prototype = nullptr;
    ES_NativeObject* type_error = nullptr;
    ES_Context* context = nullptr;
};
