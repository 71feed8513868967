// lang/ecmascript/text/ES_StringConstructor.h
// The String constructor and the methods of String.prototype.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"
#include "lang/ecmascript/runtime/JS_State.h"

// String called as a function converts its argument to a string; with new it
// makes a String wrapper of that string.
class ES_StringConstructor : public ES_Function {
public:
    ES_StringConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};

// The phase after which a String method's own phases start.
inline constexpr int kStringMethodPhase = 100;

// The text of this in values[0] (a conversion step for an object that is no
// String wrapper), then the first `count` arguments in values 1 .. count,
// converted by letter: 's' to a string, 'n' to a number, 'r' and 'f' to a
// string unless they are a RegExp object ('r') or a function ('f'), anything
// else left as it is; letters past the end of the text repeat the last one. Missing
// arguments are undefined. 0 when done, otherwise the phase or status to
// return. Called while state.phase is below kStringMethodPhase.
int ES_StringPrologue(ES_Context* context, JS_State& caller, JS_State& state, const char* letters, uint32_t count);
