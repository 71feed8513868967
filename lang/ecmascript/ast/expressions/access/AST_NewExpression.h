// lang/ecmascript/ast/expressions/access/AST_NewExpression.h
// A new expression, with or without an argument list.
#pragma once

#include "lang/ecmascript/ast/expressions/access/AST_CallExpression.h"

class AST_NewExpression : public AST_CallExpression {
public:
    // has_argument_list: false for `new f` (no parentheses).
    AST_NewExpression(AST_Expression* constructor, bool has_argument_list)
        : AST_CallExpression(constructor, true, has_argument_list)
    {
    }

    void PrintAt(ES_StringBuffer& buffer, int place) override;
    int PrintLevel() const override;
};
