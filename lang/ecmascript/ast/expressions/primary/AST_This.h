// lang/ecmascript/ast/expressions/primary/AST_This.h
// The this keyword.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"

// A leaf without operands, whose leaf kind lets ES_LeafValue read the this object without running
// Evaluate.
class AST_This : public AST_Expression {
public:
    AST_This() { leaf_kind = ES_LEAF_THIS; }

    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;
};
