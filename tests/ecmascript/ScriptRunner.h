// tests/ecmascript/ScriptRunner.h
// Runs a hand-built program in a fresh script environment, in slices of a given budget, and describes the outcome as text.
#pragma once

#include "EngineFixture.h"

#include "lang/ecmascript/ast/statements/AST_Statement.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <functional>
#include <string>

// The outcome of a run: the result's text ("undefined" when there is none),
// or "uncaught " and the thrown primitive's text (or "object"); then the
// reported error messages, each in brackets.
// `setup` may add host objects to the fresh global object before the run.
// Without `standard` the global object has plain objects for prototypes and
// no constructors, so that the nodes are tested alone; with it, the
// standard library.
inline std::string RunProgram(AST_Statement* program, int32_t budget, int* slices_out = nullptr,
                              const std::function<void(ES_GlobalObject*)>& setup = {}, int32_t version = 4,
                              bool standard = false)
{
    ErrorRecorder::Messages().clear();
    ES_SetErrorCallback(&ErrorRecorder::Callback);
    auto* global = new ES_GlobalObject();
    if (standard) {
        global->InitStandardObjects();
    } else {
        global->AddRef();
        auto* object_prototype = new ES_NativeObject(global, nullptr, "Object");
        global->SetStandardObject(ES_STANDARD_OBJECT, object_prototype);
        const char* classes[] = {"Object", "Function", "Number", "String", "Boolean", "Array", "Date", "Error"};
        for (int kind = ES_STANDARD_FUNCTION; kind < ES_STANDARD_KIND_COUNT; ++kind)
            global->SetStandardObject(kind, new ES_NativeObject(global, object_prototype, classes[kind]));
        global->SetNativeError(ES_TYPE_ERROR, new ES_NativeObject(global, object_prototype, "Error"));
    }
    if (setup)
        setup(global);
    auto* context = new ES_Context(global, version, nullptr);
    context->PushStatement(program);
    int result = 0, slices = 0;
    do {
        result = ES_RunSlice(context, budget, true);
        ++slices;
    } while (result == 0 && slices < 1000000);
    std::string outcome;
    if (result == 0) {
        outcome = "(still running)";
    } else if (result == 1) {
        outcome = "undefined";
    } else {
        const JS_Value& top = context->states[0].values.Size() ? context->states[0].values.Top() : JS_UndefinedValue();
        std::string text = top.IsObject() ? "object" : ToStringCopy(top).GetStringText();
        outcome = result == 2 ? text : "uncaught " + text;
    }
    for (const std::string& message : ErrorRecorder::Messages())
        outcome += " [" + message + "]";
    if (slices_out)
        *slices_out = slices;
    delete context;
    delete global;
    ES_SetErrorCallback(nullptr);
    return outcome;
}
