// lang/ecmascript/ast/statements/AST_WithStatement.cpp
// Running a with statement: the object joins the scope chain for the body.
#include "lang/ecmascript/ast/statements/AST_WithStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

AST_WithStatement::AST_WithStatement(AST_Expression* object, AST_Statement* body) : object(object), body(body)
{
}

AST_WithStatement::~AST_WithStatement()
{
    delete object;
    delete body;
}

int AST_WithStatement::Execute(ES_Context* context, JS_State& state)
{
    switch (state.phase) {
    case 0:
        ES_StartChild(context, state, object);
        return 1;
    case 1: {
        // An abrupt completion of the expression (a throw or an error in it)
        // passes on, and so does a failed lookup or conversion: with or
        // without a body, the object must exist.
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        JS_Value& value = state.values.Top();
        if (!GetValue(value, context) || !ToObject(value, context))
            return ES_ERROR;
        if (!body)
            return ES_NORMAL;
        ES_Object* scope = value.GetObject();
        if (!context->CurrentScopeChain().Push(scope)) {
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        scope->AddRef();
        context->PushStatement(body);
        return 2;
    }
    default: {
        Stack<ES_Object*>& chain = context->CurrentScopeChain();
        ES_Object* scope = chain.Top();
        chain.Pop();
        scope->Release();
        return state.child_status;
    }
    }
}

void AST_WithStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("with (");
    object->Print(buffer);
    buffer.Append(")");
    if (body)
        body->PrintStatement(buffer);
    else
        buffer.Append(";\n");
}
