// lang/ecmascript/ast/statements/AST_VarStatement.cpp
// Running a var statement's declarations.
#include "lang/ecmascript/ast/statements/AST_VarStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

// Runs the declarations as one child expression, then completes without the value they produced.
AST_VarStatement::AST_VarStatement(AST_Expression* declarations) : declarations(declarations)
{
}

AST_VarStatement::~AST_VarStatement()
{
    delete declarations;
}

int AST_VarStatement::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        // With no declarations there is no child to wait for, so the statement completes at once.
        if (!declarations)
            return ES_NORMAL;
        ES_StartChild(context, state, declarations);
        return 1;
    }
    // Only ES_NORMAL_VALUE is turned into ES_NORMAL; any other status, such as a throw in an
    // initialiser, passes on unchanged.
    return state.child_status == ES_NORMAL_VALUE ? int(ES_NORMAL) : int(state.child_status);
}

void AST_VarStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("var ");
    if (declarations)
        declarations->Print(buffer);
    buffer.Append(";\n");
}
