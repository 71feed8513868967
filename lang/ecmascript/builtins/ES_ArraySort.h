// lang/ecmascript/builtins/ES_ArraySort.h
// Array.prototype.sort: a resumable stable merge sort of the elements of any object.
#pragma once

#include "lang/ecmascript/runtime/JS_State.h"

class ES_Context;

// The built-in method entry of sort (comparefn): sorts the elements below
// the length of this in place and returns this.
int ES_ArraySort(ES_Context* context, JS_State& caller, JS_State& state, int selector);
