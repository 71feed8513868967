// lang/ecmascript/ast/statements/AST_Block.cpp
// Running a statement list: completions of the statements, the newest value kept, errors turned into throws.
#include "lang/ecmascript/ast/statements/AST_Block.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

AST_Block::~AST_Block()
{
    for (uint32_t i = 0; i < statements.Size(); ++i)
        delete statements[i];
}

int AST_Block::AddStatement(AST_Statement* statement)
{
    if (!statement)
        return 1;
    if (statements.Size() >= kMaxNodeListLength || !statements.Push(statement)) {
        delete statement;
        return 0;
    }
    return 1;
}

int AST_Block::Execute(ES_Context* context, JS_State& state)
{
    int phase = state.phase;
    if (phase > 0) {
        switch (state.child_status) {
        case ES_ERROR:
            // An error inside a block continues as a throw of its native
            // error object, so that a surrounding try statement can catch it.
            state.values.Push(ES_ErrorValue(context));
            return ES_THROW;
        case ES_THROW:
        case ES_BREAK_VALUE:
        case ES_CONTINUE_VALUE:
        case ES_RETURN:
            return state.child_status;
        case ES_BREAK:
            return state.values.Size() ? ES_BREAK_VALUE : ES_BREAK;
        case ES_CONTINUE:
            return state.values.Size() ? ES_CONTINUE_VALUE : ES_CONTINUE;
        case ES_NORMAL_VALUE:
            while (state.values.Size() > 1)
                state.values.RemoveAt(0);
            break;
        default:
            break;
        }
    }
    if (uint32_t(phase) < statements.Size()) {
        context->PushStatement(statements[phase]);
        return phase + 1;
    }
    return state.values.Size() == 1 ? ES_NORMAL_VALUE : ES_NORMAL;
}

void AST_Block::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("{\n");
    for (uint32_t i = 0; i < statements.Size(); ++i)
        statements[i]->PrintStatement(buffer);
    buffer.Append("}\n");
}
