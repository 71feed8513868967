// lang/ecmascript/builtins/ES_GlobalFunctions.h
// The functions installed on every global object: eval and the conversion functions.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"

// eval, parseInt, parseFloat, escape, unescape, isNaN, isFinite.
extern const ES_BuiltinSpec kGlobalFunctions[];
extern const uint32_t kGlobalFunctionCount;

// The text readers behind parseInt and parseFloat, on NUL-terminated text.
// parseInt's radix 0 means "choose by the text's prefix".
double ES_ParseIntText(const char* text, int radix);
double ES_ParseFloatText(const char* text);

// String.fromCharCode: each argument's number, rounded, gives the character
// of its low 8 bits. Installed with the String constructor.
int ES_StringFromCharCode(ES_Context* context, JS_State& caller, JS_State& state, int selector);
