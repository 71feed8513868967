// lang/ecmascript/runtime/ES_FunctionCode.h
// One compiled function, shared by every function object made from it: body, parameters, variables and nested declarations.
#pragma once

#include "lang/ecmascript/runtime/ES_Stack.h"

#include <cstdint>

class AST_Block;
class ES_FunctionDeclaration;
class JS_Identifier;

// Reference counted: held by function objects, function expression nodes
// and the enclosing code's declaration list; deleted when the last holder
// lets go. The parser builds it with the Set and Add operations below; each
// takes ownership of (or a reference to) what it is given and gives 0 when
// no memory is available.
class ES_FunctionCode {
public:
    ES_FunctionCode() = default;
    ES_FunctionCode(const ES_FunctionCode&) = delete;
    ES_FunctionCode& operator=(const ES_FunctionCode&) = delete;
    virtual ~ES_FunctionCode();

    // The body (owned); replaces and deletes an earlier one.
    void SetBody(AST_Block* body);
    // A parameter name, in source order (a reference is held).
    int AddParameter(JS_Identifier* name);
    // A name declared with var in the function (a reference is held).
    int AddVariable(JS_Identifier* name);
    // A function declared directly in the body (a reference is held).
    int AddFunctionDeclaration(ES_FunctionDeclaration* declaration);

    AST_Block* Body() const { return body; }
    uint32_t ParameterCount() const { return parameters.Size(); }
    JS_Identifier* Parameter(uint32_t i) const { return parameters[i]; }
    uint32_t VariableCount() const { return variables.Size(); }
    JS_Identifier* Variable(uint32_t i) const { return variables[i]; }
    uint32_t DeclarationCount() const { return declarations.Size(); }
    ES_FunctionDeclaration* Declaration(uint32_t i) const { return declarations[i]; }

    // True when a call can enter its bindings straight into a fresh
    // activation, each name once and in the order the general binding gives:
    // the parameters and nested functions all have names of their own, and
    // none is "arguments" (whose lookup makes the arguments object). The
    // variables to bind then are those that name neither a parameter, a
    // function nor an earlier variable (the others bind nothing). Worked out
    // on first use and again after the code changed.
    bool HasDistinctBindings();
    uint32_t DistinctVariableCount() const { return distinct_variables.Size(); }
    JS_Identifier* DistinctVariable(uint32_t i) const { return distinct_variables[i]; }

    void AddRef() { ++ref_count; }
    // Deletes the record at the step from 1 to 0; nothing at 0.
    void Release();
    uint32_t RefCount() const { return ref_count; }

private:
    void FindDistinctBindings();

    uint32_t ref_count = 0;
    // 0 not worked out yet, 1 distinct, 2 not.
    uint8_t bindings_state = 0;
    AST_Block* body = nullptr;
    Stack<JS_Identifier*> parameters;
    Stack<JS_Identifier*> variables;
    Stack<ES_FunctionDeclaration*> declarations;
    // The variables a call binds when the bindings are distinct (the
    // references are those of `variables`).
    Stack<JS_Identifier*> distinct_variables;
};
