// lang/ecmascript/ast/statements/AST_VarDeclarationList.cpp
// Two declarations of a var statement, nested to the left for longer lists.
#include "lang/ecmascript/ast/statements/AST_VarDeclarationList.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <new>

// Evaluates the left side and then the right, one child per phase, so declarations run in source
// order. For `var a = 1, b = 2, c = 3` the outer list holds (a, b) and c: it first runs the inner
// list to its end, then c.
int AST_VarDeclarationList::Evaluate(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        ES_StartChild(context, state, left);
        return 1;
    case 1:
        ES_StartChild(context, state, right);
        return 2;
    default:
        return ES_NORMAL_VALUE;
    }
}

void AST_VarDeclarationList::PrintAt(ES_StringBuffer& buffer, int place)
{
    left->PrintAt(buffer, place);
    buffer.Append(", ");
    // Both sides get the same place, so its ES_PLACE_NO_IN flag reaches the initialisers on either
    // side.
    right->PrintAt(buffer, place);
}
