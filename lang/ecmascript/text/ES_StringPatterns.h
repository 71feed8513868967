// lang/ecmascript/text/ES_StringPatterns.h
// The String.prototype methods that work with patterns: match, search, replace and split.
#pragma once

#include "lang/ecmascript/runtime/JS_State.h"

class ES_Context;

int ES_StringMatch(ES_Context* context, JS_State& caller, JS_State& state, int selector);
int ES_StringSearch(ES_Context* context, JS_State& caller, JS_State& state, int selector);
int ES_StringReplace(ES_Context* context, JS_State& caller, JS_State& state, int selector);
int ES_StringSplit(ES_Context* context, JS_State& caller, JS_State& state, int selector);
