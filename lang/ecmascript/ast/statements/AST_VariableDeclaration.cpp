// lang/ecmascript/ast/statements/AST_VariableDeclaration.cpp
// One declared variable with its optional initialiser.
#include "lang/ecmascript/ast/statements/AST_VariableDeclaration.h"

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

// Evaluates the name to a reference, then the initialiser if there is one, and stores the second
// through the first. A child that can finish at once lets the phases fall through, so a
// declaration may complete in one call; otherwise the returned phase says where to resume.
AST_VariableDeclaration::AST_VariableDeclaration(AST_Identifier* identifier, AST_Expression* initialiser)
    : identifier(identifier),
      initialiser(initialiser)
{
}

AST_VariableDeclaration::~AST_VariableDeclaration()
{
    delete identifier;
    delete initialiser;
}

int AST_VariableDeclaration::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
        if (!ES_FinishChildNow(context, state, identifier))
            return 1;
        [[fallthrough]];
    case 1:
        if (!initialiser)
            return ES_NORMAL_VALUE;  // the reference is the value
        if (!ES_FinishValueNow(context, state, initialiser))
            return 2;
        [[fallthrough]];
    default:
        // Here v[0] is the variable's reference and v[1] the initialiser's result, which may
        // itself be a reference and must be resolved before it is stored.
        if (!GetValue(v[1], context))
            return ES_ERROR;
        if (int r = ES_PutValueFailure(context, state, PutValue(v[0], context, v[1])))
            return r;
        // Dropping the stored value leaves the reference on top, the same result as without an
        // initialiser.
        v.Pop();
        return ES_NORMAL_VALUE;
    }
}

void AST_VariableDeclaration::PrintAt(ES_StringBuffer& buffer, int place)
{
    identifier->Print(buffer);
    if (initialiser) {
        buffer.Append(" = ");
        // Printed at assignment level, since a bare comma in the initialiser would read as the
        // start of another declaration.
        PrintOperand(buffer, initialiser, ES_PRINT_ASSIGN, place & ES_PLACE_NO_IN);
    }
}
