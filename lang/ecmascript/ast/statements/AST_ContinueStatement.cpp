// lang/ecmascript/ast/statements/AST_ContinueStatement.cpp
// A continue sets the travelling label and completes with continue.
#include "lang/ecmascript/ast/statements/AST_ContinueStatement.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Finishes in a single step by storing its label in the context and returning ES_CONTINUE; a loop
// further out takes it when the label is null or found in that loop's label chain.
AST_ContinueStatement::AST_ContinueStatement(JS_Identifier* label) : label(label)
{
    if (label)
        label->AddRef();
}

AST_ContinueStatement::~AST_ContinueStatement()
{
    if (label)
        label->Release();
}

int AST_ContinueStatement::Execute(ES_Context* context, JS_State&)
{
    // Overwrites any earlier label; with null here the nearest enclosing loop accepts the
    // continue.
    context->pending_label = label;
    return ES_CONTINUE;
}

void AST_ContinueStatement::PrintStatement(ES_StringBuffer& buffer)
{
    if (!label) {
        buffer.Append("continue;\n");
        return;
    }
    buffer.Append("continue ");
    buffer.Append(label->Text());
    buffer.Append(";\n");
}
