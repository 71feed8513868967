// lang/ecmascript/ast/expressions/primary/AST_Identifier.h
// A name: evaluates to a reference on the innermost scope object that has it.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class JS_Identifier;
class JS_Value;

class AST_Identifier : public AST_Expression {
public:
    // Holds a reference to the name.
    explicit AST_Identifier(JS_Identifier* name);
    ~AST_Identifier() override;

    JS_Identifier* GetName() const { return name; }

    // The reference the name evaluates to: on the innermost scope object
    // that has it, unresolved when none has.
    void MakeReference(ES_Context* context, JS_Value& reference);
    // The value a GetValue of that reference would read at once: the value
    // of the name on that object; the unresolved reference when none has it
    // (its GetValue reports the error).
    void ReadValue(ES_Context* context, JS_Value& value);
    // ReadValue when the name is found without asking a host object: true
    // with the value; false when it is not found or a host object would
    // have to be asked.
    bool ReadPure(ES_Context* context, JS_Value& value);
    // The value ReadPure would copy, where it is stored, when the name is
    // found on an activation or a plain object before any other kind of
    // object; null otherwise (ReadPure then answers). Valid until the next
    // change of a scope object's properties.
    const JS_Value* PeekPure(ES_Context* context);
    int Evaluate(ES_Context* context, JS_State& state) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    JS_Identifier* name;
    // Where the name was last found in an activation's table (a hint that
    // each lookup checks, so any value is safe).
    uint32_t activation_position = 0;
    // Where it was last found on the other scope objects and prototypes
    // (ES_NativeObject::FindHinted; also checked on every lookup).
    ES_LookupHint lookup_hint;
};
