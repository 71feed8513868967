// lang/ecmascript/ast/statements/AST_CatchClause.cpp
// Running a catch block; an error inside it continues as a throw of undefined.
#include "lang/ecmascript/ast/statements/AST_CatchClause.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Runs the catch block as a child state and hands its completion on, changing only ES_ERROR. The
// clause holds a reference to the identifier and owns the block, but Execute binds nothing itself;
// the name is there for others through GetIdentifier.
AST_CatchClause::AST_CatchClause(JS_Identifier* identifier, AST_Statement* block) : identifier(identifier), block(block)
{
    if (identifier)
        identifier->AddRef();
}

AST_CatchClause::~AST_CatchClause()
{
    delete block;
    if (identifier)
        identifier->Release();
}

int AST_CatchClause::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        if (!block)
            return ES_NORMAL;
        context->PushStatement(block);
        return 1;
    }
    // Phase 1: the block has finished. A throw carries a value on the stack, so one has to be
    // pushed before the error becomes ES_THROW.
    if (state.child_status == ES_ERROR) {
        state.values.Push(JS_Value());
        return ES_THROW;
    }
    return state.child_status;
}

void AST_CatchClause::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("catch (");
    buffer.Append(identifier ? identifier->Text() : "");
    buffer.Append(") ");
    if (block)
        block->PrintStatement(buffer);
    else
        buffer.Append("{\n}\n");
}
