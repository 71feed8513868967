// lang/ecmascript/ast/statements/AST_LabelledStatement.cpp
// Running a labelled statement: it consumes a break that names its label.
#include "lang/ecmascript/ast/statements/AST_LabelledStatement.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Runs the wrapped statement as a child and turns a break carrying this label into a normal
// completion. The constructor also links the statement back to this node, so a loop or switch
// wrapped here can follow label_link and consume the label itself.
AST_LabelledStatement::AST_LabelledStatement(JS_Identifier* label, AST_Statement* statement)
    : label(label),
      statement(statement)
{
    if (label)
        label->AddRef();
    if (statement)
        statement->label_link = this;
}

AST_LabelledStatement::~AST_LabelledStatement()
{
    delete statement;
    if (label)
        label->Release();
}

int AST_LabelledStatement::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        if (!statement)
            return ES_NORMAL;
        context->PushStatement(statement);
        return 1;
    }
    int s = state.child_status;
    // The second test keeps a node without a label from matching when no label is pending, as both
    // pointers are null then.
    if (context->pending_label == label && label) {
        if (s == ES_BREAK) {
            context->pending_label = nullptr;
            return state.values.Size() ? ES_NORMAL_VALUE : ES_NORMAL;
        }
        // `A: { 1; break A; }` comes this way: the block already holds 1 and reports
        // ES_BREAK_VALUE, so the statement ends with 1.
        if (s == ES_BREAK_VALUE) {
            context->pending_label = nullptr;
            return ES_NORMAL_VALUE;
        }
    }
    return s;
}

void AST_LabelledStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append(label ? label->Text() : "");
    buffer.Append(" : ");
    if (statement)
        statement->PrintStatement(buffer);
    else
        buffer.Append(";\n");
}
