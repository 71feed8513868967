// lang/ecmascript/ast/expressions/access/AST_NewExpression.cpp
// A new expression, with or without an argument list.
#include "lang/ecmascript/ast/expressions/access/AST_NewExpression.h"

#include "lang/ecmascript/ast/expressions/access/AST_MemberExpression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

void AST_NewExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    (void)place;
    buffer.Append("new ");
    // The constructor is a member expression: a call in it, or a member of
    // a call's result, stands in parentheses, or its argument list would be
    // read as the new's. A new without arguments may stand in another one
    // without them ("new new F"), never in one with them.
    const int level = callee->PrintLevel();
    bool wrap = level < (has_argument_list ? ES_PRINT_MEMBER : ES_PRINT_NEW);
    if (!wrap && level != ES_PRINT_NEW)
        wrap = ES_HasCallOnObjectChain(callee);
    const bool wrapped = OpenParenthesis(buffer, wrap);
    callee->PrintAt(buffer, 0);
    CloseParenthesis(buffer, wrapped);
    if (has_argument_list)
        PrintArguments(buffer);
}

int AST_NewExpression::PrintLevel() const
{
    return has_argument_list ? ES_PRINT_MEMBER : ES_PRINT_NEW;
}
