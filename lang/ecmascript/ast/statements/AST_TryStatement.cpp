// lang/ecmascript/ast/statements/AST_TryStatement.cpp
// Running a try statement: catch clauses in a scope of their own, then the finally block.
#include "lang/ecmascript/ast/statements/AST_TryStatement.h"

#include "lang/ecmascript/ast/statements/AST_CatchClause.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <new>

AST_TryStatement::AST_TryStatement(AST_Statement* try_block, AST_Statement* finally_block)
    : try_block(try_block),
      finally_block(finally_block)
{
}

AST_TryStatement::~AST_TryStatement()
{
    delete try_block;
    for (uint32_t i = 0; i < catch_clauses.Size(); ++i)
        delete catch_clauses[i];
    delete finally_block;
}

int AST_TryStatement::AddCatchClause(AST_CatchClause* clause)
{
    if (!clause || !catch_clauses.Push(clause)) {
        delete clause;
        return 0;
    }
    return 1;
}

// Binds the exception (the bottom value) in a new scope object and runs
// catch clause i.
int AST_TryStatement::RunCatch(ES_Context* context, JS_State& state, uint32_t clause)
{
    ES_Object* global = context->global_object;
    auto* scope =
        new (std::nothrow) ES_NativeObject(global, ES_GetStandardObject(global, ES_STANDARD_OBJECT), "Object");
    if (!scope || !state.values.Push(JS_Value::Object(scope))) {
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    scope->Put(context, catch_clauses[clause]->GetIdentifier(), state.values[0], nullptr, false, false, false);
    if (!context->CurrentScopeChain().Push(scope)) {
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    scope->AddRef();
    context->PushStatement(catch_clauses[clause]);
    return int(clause) + 3;
}

// Runs the finally block with the status to resume, kept as a number.
int AST_TryStatement::Finally(ES_Context* context, JS_State& state, int status)
{
    if (!finally_block)
        return status;
    if (!state.values.Push(JS_Value::Number(status))) {
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    context->PushStatement(finally_block);
    return 2;
}

int AST_TryStatement::Execute(ES_Context* context, JS_State& state)
{
    int phase = state.phase;
    if (phase == 0) {
        if (try_block) {
            context->PushStatement(try_block);
            return 1;
        }
        return Finally(context, state, ES_NORMAL);
    }
    int s = state.child_status;
    if (phase == 1) {
        if (s == ES_THROW && catch_clauses.Size() > 0)
            return RunCatch(context, state, 0);
        return Finally(context, state, s);
    }
    if (phase == 2) {
        // The finally block has finished.
        if (s != ES_NORMAL && s != ES_NORMAL_VALUE)
            return s;  // an abrupt finally replaces the try's completion
        if (s == ES_NORMAL_VALUE)
            state.values.Pop();
        int saved = int(state.values.Top().GetNumber());
        state.values.Pop();
        return saved;
    }
    // Catch clause phase - 3 has finished.
    uint32_t clause = uint32_t(phase - 3);
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    ES_Object* scope = chain.Top();
    chain.Pop();
    scope->Release();
    if (s == ES_THROW && StrictEquals(state.values.Top(), state.values[0])) {
        // The clause rethrew the very value it caught: the next clause may
        // take it.
        state.values.Pop();
        state.values.Pop();
        if (clause + 1 < catch_clauses.Size())
            return RunCatch(context, state, clause + 1);
        return Finally(context, state, ES_THROW);
    }
    return Finally(context, state, s);
}

void AST_TryStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("try ");
    if (try_block)
        try_block->PrintStatement(buffer);
    else
        buffer.Append("{\n}\n");
    for (uint32_t i = 0; i < catch_clauses.Size(); ++i)
        catch_clauses[i]->PrintStatement(buffer);
    // Without catch clauses the finally block is there, empty or not.
    if (finally_block || catch_clauses.Size() == 0) {
        buffer.Append("finally ");
        if (finally_block)
            finally_block->PrintStatement(buffer);
        else
            buffer.Append("{\n}\n");
    }
}
