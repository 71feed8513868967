// lang/ecmascript/builtins/ES_DateConstructor.h
// The Date constructor with parse and UTC, and the methods of Date.prototype.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"

class ES_DateConstructor : public ES_Function {
public:
    ES_DateConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // The current local time as text; the arguments are ignored.
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    // A Date object: the current time without arguments; from a number or
    // date text with one; from year, month[, date, hours, minutes, seconds,
    // ms] in local time with more.
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // parse, UTC.
    static const ES_BuiltinSpec kFunctions[];
    static const uint32_t kFunctionCount;
    // The 40 methods of Date.prototype.
    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};
