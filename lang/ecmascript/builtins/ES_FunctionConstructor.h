// lang/ecmascript/builtins/ES_FunctionConstructor.h
// The Function constructor, which compiles parameter and body text, and the compilation it shares with the engine API.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_Function.h"
#include "lang/ecmascript/runtime/ES_Stack.h"

class ES_GlobalObject;
class ES_ScriptFunction;

class ES_FunctionConstructor : public ES_Function {
public:
    ES_FunctionConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // Call and Construct alike: every argument becomes a string; the last is
    // the body, the ones before it the parameter list. Text that does not
    // parse throws the SyntaxError object.
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // Splits one parameter-list piece into names appended to `names` (each
    // interned and held). Blanks and tabs are skipped; names are letters,
    // digits (not first), "$" and "_", separated by commas. 0 when the piece
    // is malformed: empty, an empty name before a comma, nothing after the
    // last comma, or any other character.
    static int ScanParameters(const char* piece, uint32_t length, Stack<JS_Identifier*>& names);
};

// Compiles a function body with the given parameters (each held by the
// caller; the function takes its own references) into a script function
// named "anonymous" whose prototype is `prototype_source`'s prototype (for
// the Function constructor: Function.prototype), closed over the global object and, when given, the
// extra scope object. Null when the text does not parse.
ES_ScriptFunction* CompileFunctionText(ES_Object* prototype_source, ES_GlobalObject* global,
                                       const Stack<JS_Identifier*>* parameters, const char* body, uint32_t length,
                                       int32_t language_version, ES_Object* extra_scope);
