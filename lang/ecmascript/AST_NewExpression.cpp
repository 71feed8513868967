// lang/ecmascript/AST_NewExpression.cpp
// A new expression, with or without an argument list.
#include "lang/ecmascript/AST_NewExpression.h"

#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Conversion.h"
#include "lang/ecmascript/ES_Object.h"
#include "lang/ecmascript/ES_StringBuffer.h"
#include "lang/ecmascript/JS_Identifier.h"

void AST_NewExpression::Print(ES_StringBuffer &buffer)
{
    buffer.Append("new ");
    callee->Print(buffer);
    if (has_argument_list)
        PrintArguments(buffer);
}
