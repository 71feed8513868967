// lang/ecmascript/AST_Literal.cpp
// A literal value: undefined, null, a boolean, a number, a string, or an object the parser made.
#include "lang/ecmascript/AST_Literal.h"

#include "lang/ecmascript/ES_Context.h"
#include "lang/ecmascript/ES_Object.h"
#include "lang/ecmascript/ES_StringBuffer.h"
#include "lang/ecmascript/JS_Identifier.h"

int AST_Literal::Evaluate(ES_Context *, JS_State &state)
{
    if (!state.values.Push(value))
        return 0;
    return ES_NORMAL_VALUE;
}

void AST_Literal::PrintAt(ES_StringBuffer &buffer, int place)
{
    (void)place;
    value.Print(buffer);
}
