// lang/ecmascript/runtime/ES_CallResultStatement.h
// The bottom statement of a host's function call: turns the call's completion into the run's result.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

// One shared instance serves every call; it keeps nothing of its own. The
// call's arguments sit on its state's values, the call state above it.
class ES_CallResultStatement : public AST_Statement {
public:
    static ES_CallResultStatement* Instance();

    // After the call: a throw or an error gives ES_ERROR; a returned value
    // (read through a reference) is the result; anything else gives
    // undefined. Dispatched again after the run turned the result into a
    // string, it keeps only that newest value.
    int Execute(ES_Context* context, JS_State& state) override;
    void PrintStatement(ES_StringBuffer& buffer) override;
};
