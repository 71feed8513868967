// lang/ecmascript/ast/expressions/primary/AST_Identifier.cpp
// A name: evaluates to a reference on the innermost scope object that has it.
#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/ES_Object.h"
#include "lang/ecmascript/runtime/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/JS_Identifier.h"

AST_Identifier::AST_Identifier(JS_Identifier* name) : name(name)
{
    leaf_kind = ES_LEAF_NAME;
    if (name)
        name->AddRef();
}

AST_Identifier::~AST_Identifier()
{
    if (name)
        name->Release();
}

void AST_Identifier::MakeReference(ES_Context* context, JS_Value& reference)
{
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = chain.Size(); i > 0; --i) {
        if (chain[i - 1]->HasProperty(name, nullptr)) {
            reference.SetReference(chain[i - 1], name);
            return;
        }
    }
    reference.SetUnresolvedReference(name);
}

void AST_Identifier::ReadValue(ES_Context* context, JS_Value& value)
{
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = chain.Size(); i > 0; --i) {
        if (chain[i - 1]->HasThenGet(name, value))
            return;
    }
    value.SetUnresolvedReference(name);
}

int AST_Identifier::Evaluate(ES_Context* context, JS_State& state)
{
    JS_Value reference;
    MakeReference(context, reference);
    if (!state.values.PushMoved(reference))
        return 0;  // no memory: try again
    return ES_NORMAL_VALUE;
}

void AST_Identifier::PrintAt(ES_StringBuffer& buffer, int place)
{
    (void)place;
    buffer.Append(name ? name->Text() : "");
}
