// lang/ecmascript/ast/statements/AST_BreakStatement.cpp
// A break sets the travelling label and completes with break.
#include "lang/ecmascript/ast/statements/AST_BreakStatement.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Finishes in a single step: it stores its label, or null for a plain break, in the context and
// returns ES_BREAK, leaving the loops, switches and labelled statements around it to compare that
// label by pointer.
AST_BreakStatement::AST_BreakStatement(JS_Identifier* label) : label(label)
{
    if (label)
        label->AddRef();
}

AST_BreakStatement::~AST_BreakStatement()
{
    if (label)
        label->Release();
}

int AST_BreakStatement::Execute(ES_Context* context, JS_State&)
{
    // A null label is stored as well, since a leftover one would make TakesPendingLabel refuse a
    // plain break.
    context->pending_label = label;
    return ES_BREAK;
}

void AST_BreakStatement::PrintStatement(ES_StringBuffer& buffer)
{
    if (!label) {
        buffer.Append("break;\n");
        return;
    }
    buffer.Append("break ");
    buffer.Append(label->Text());
    buffer.Append(";\n");
}
