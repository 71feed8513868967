// lang/ecmascript/ast/expressions/primary/AST_Identifier.cpp
// A name: evaluates to a reference on the innermost scope object that has it.
#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"

#include "lang/ecmascript/runtime/objects/ES_ActivationObject.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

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

// An activation is an ordinary object: HasProperty and HasThenGet look at
// its own entries (FindProperty, which makes a pending arguments object for
// "arguments"), then ask its prototype. The lookups below do the same, with
// the own search started at the position the name had last time.

void AST_Identifier::MakeReference(ES_Context* context, JS_Value& reference)
{
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = chain.Size(); i > 0; --i) {
        ES_Object* object = chain[i - 1];
        ES_Object* search = object;
        if (object->IsActivationObject()) {
            if (static_cast<ES_ActivationObject*>(object)->FindOwnAt(name, activation_position)) {
                reference.SetReference(object, name);
                return;
            }
            search = object->GetPrototype();
        }
        // The plain objects of the chain searched in place, the first other
        // one asked for itself and its prototypes.
        if (ES_NativeObject::FindHinted(search, name, lookup_hint) || (search && search->HasProperty(name, nullptr))) {
            reference.SetReference(object, name);
            return;
        }
    }
    reference.SetUnresolvedReference(name);
}

void AST_Identifier::ReadValue(ES_Context* context, JS_Value& value)
{
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = chain.Size(); i > 0; --i) {
        ES_Object* object = chain[i - 1];
        if (object->IsActivationObject()) {
            if (JS_Property* entry = static_cast<ES_ActivationObject*>(object)->FindOwnAt(name, activation_position)) {
                value = entry->value;
                return;
            }
            object = object->GetPrototype();
        }
        if (JS_Property* entry = ES_NativeObject::FindHinted(object, name, lookup_hint)) {
            value = entry->value;
            return;
        }
        if (object && object->HasThenGet(name, value))
            return;
    }
    value.SetUnresolvedReference(name);
}

bool AST_Identifier::ReadPure(ES_Context* context, JS_Value& value)
{
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = chain.Size(); i > 0; --i) {
        ES_Object* object = chain[i - 1];
        if (object->IsActivationObject()) {
            if (JS_Property* entry = static_cast<ES_ActivationObject*>(object)->FindOwnAt(name, activation_position)) {
                value = entry->value;
                return !value.IsReference();
            }
            object = object->GetPrototype();
        }
        // Found on a plain object before any host object: no host is asked.
        if (JS_Property* entry = ES_NativeObject::FindHinted(object, name, lookup_hint)) {
            value = entry->value;
            return !value.IsReference();
        }
        if (!object)
            continue;
        if (!ES_IsPureObject(object))
            return false;
        if (object->HasThenGet(name, value))
            return !value.IsReference();
    }
    return false;
}

const JS_Value* AST_Identifier::PeekPure(ES_Context* context)
{
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = chain.Size(); i > 0; --i) {
        ES_Object* object = chain[i - 1];
        if (object->IsActivationObject()) {
            if (JS_Property* entry = static_cast<ES_ActivationObject*>(object)->FindOwnAt(name, activation_position))
                return &entry->value;
            object = object->GetPrototype();
        }
        if (JS_Property* entry = ES_NativeObject::FindHinted(object, name, lookup_hint))
            return &entry->value;
        if (object)
            return nullptr;  // another kind of object answers for itself
    }
    return nullptr;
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
