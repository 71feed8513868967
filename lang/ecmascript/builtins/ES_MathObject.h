// lang/ecmascript/builtins/ES_MathObject.h
// The Math object: its eight constants and the table of its eighteen functions.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class ES_MathObject : public ES_NativeObject {
public:
    // Class "Math"; puts the constants E, LN10, LN2, LOG2E, LOG10E, PI, SQRT2
    // and SQRT1_2 (DontEnum, ReadOnly, DontDelete), then the functions.
    ES_MathObject(ES_GlobalObject* owner, ES_Object* prototype);
    ~ES_MathObject() override;

    static const ES_BuiltinSpec kFunctions[];
    static const uint32_t kFunctionCount;

    // The functions' arithmetic, for the callers and the tests: `round` as
    // the language rounds (halves up, -0.5 to -0), `pow` with the language's
    // special cases, and the next value of the engine's generator, from 0 up
    // to but not including 1.
    static double Round(double x);
    static double Pow(double base, double exponent);
    static double Random();

    // True for the entry of the functions of one number (abs, floor, sqrt
    // and the rest), whose call with a number argument takes one step and
    // changes nothing; OneArgument is then their arithmetic by selector.
    static bool IsOneArgumentEntry(ES_NativeEntry entry);
    static double OneArgument(int selector, double x);
};
