// lang/ecmascript/runtime/objects/ES_ScriptFunction.h
// A function object made from compiled script code, closed over a scope chain; calls build an activation and an arguments object.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_Function.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class ES_FunctionCode;

class ES_ScriptFunction : public ES_Function {
public:
    // A function without code (the Function prototype and objects that only
    // need the function layout): own "length" 0 (DontEnum, ReadOnly).
    ES_ScriptFunction(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);
    // A function of the code, closed over a copy of the scope chain (each
    // object one reference). Its own "length" is the number of parameters,
    // and its "prototype" a new object whose "constructor" is the function.
    // Most functions (closures, methods) never have their "prototype" looked
    // at, so that object is made, in its place after "length", when a lookup
    // of "prototype" or an enumeration first meets the function.
    ES_ScriptFunction(ES_Object* owner, ES_Object* object_prototype, ES_Object* function_prototype,
                      const Stack<ES_Object*>& scope_chain, ES_FunctionCode* code, JS_Identifier* name);
    ~ES_ScriptFunction() override;

    void Finalise() override;
    JS_Property* FindProperty(JS_Identifier* name) override;
    uint32_t CountProperties() override;
    JS_Property& PropertyAt(uint32_t position) override;
    int Call(ES_Context* context, JS_State& caller, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& caller, JS_State& state) override;
    // "function ", the name, "(", the parameters, ") ", the body's text.
    void AppendSourceText(ES_StringBuffer& buffer) override;

    ES_FunctionCode* GetCode() const { return code; }

private:
    int SetUpCall(ES_Context* context, JS_State& caller);
    int FinishCall(ES_Context* context, int status);
    void ReleaseScopeChain();
    void MakePrototypeProperty();

    ES_FunctionCode* code = nullptr;
    Stack<ES_Object*> scope_chain;
    uint32_t length = 0;
    // Owner and prototype of the "prototype" object still to make (null
    // when it is made or not wanted). The global object holds both.
    ES_Object* pending_owner = nullptr;
    ES_Object* pending_object_prototype = nullptr;
};

// Appends "function ", the name (when there is one), "(", the parameter
// names separated by ", ", ") " and the body's text.
void ES_PrintFunctionSource(ES_StringBuffer& buffer, JS_Identifier* name, ES_FunctionCode* code);

// Argument conversion by signature letters ("n" number, "s" string, "b"
// boolean, anything else as is) into the first values of the own state: 0
// when all are converted, -8 or -9 when converting an object argument threw
// or failed, otherwise the phase to return (a conversion step was pushed).
int ConvertArguments(ES_Context* context, JS_State& arguments, JS_State& state, const char* signature,
                     uint32_t letter_limit);
