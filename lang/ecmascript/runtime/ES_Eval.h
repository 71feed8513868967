// lang/ecmascript/runtime/ES_Eval.h
// The entry point of the global eval function.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeFunction.h"

// eval(x): undefined without an argument, x itself when it is no string;
// otherwise the string is compiled as eval code and run in the caller's
// scope with the caller's this. Its declarations go on the innermost object
// of the scope chain; a variable that already exists keeps its value. The
// value of the code's last statement with a value is the result. Text that
// does not parse throws the SyntaxError object.
int ES_Eval(ES_Context* context, JS_State& caller, JS_State& state, int selector);
