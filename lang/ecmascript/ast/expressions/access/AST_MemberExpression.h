// lang/ecmascript/ast/expressions/access/AST_MemberExpression.h
// Member access, a.b and a[b]: evaluates to a reference on the object.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class ES_Object;
class JS_Identifier;
class JS_Value;

class AST_MemberExpression : public AST_Expression {
public:
    // a.b: holds a reference to the name.
    AST_MemberExpression(AST_Expression* object, JS_Identifier* name);
    // a[b]: owns the property expression.
    AST_MemberExpression(AST_Expression* object, AST_Expression* property);
    ~AST_MemberExpression() override;

    int Evaluate(ES_Context* context, JS_State& state) override;
    // For a member of leaves (member_steps): the member's steps inside the
    // parent's step, charged to the budget, which must have room for them
    // (and for the parent's next step when `read`), with room for one more
    // state and one more value. Pushes on the parent's values the reference,
    // or with `read` the value the parent's next step would read through it
    // (that step is then charged too), with child status ES_NORMAL_VALUE; or
    // reports the error and sets ES_ERROR, as the member's own step would;
    // true then (the child is complete). A key that is an object needs a
    // conversion step: the member then gets its state, at the phase that
    // converts, and the answer is false (a child is running).
    bool EvaluateAtOnce(ES_Context* context, JS_State& parent, bool read);
    // The value of the property, for an object of the engine's own and a
    // name or an index key (a number of 32 bits without fraction).
    bool EvaluatePure(ES_Context* context, JS_Value& value) override;
    void PrintAt(ES_StringBuffer& buffer, int place) override;

private:
    // EvaluatePure's read of the name on its base object: false when a host
    // object with a handle would have to be asked.
    bool ReadPureName(ES_Object* base, JS_Value& value);
    friend bool ES_HasCallOnObjectChain(AST_Expression* expression);
    int MakeReference(ES_Context* context, JS_State& state);
    // For a member of leaves: runs its start, its object's steps and the
    // step that reads the object's value (made an object for a.b), charging
    // them. False with the error reported.
    bool ReadObject(ES_Context* context, JS_Value& base);
    // Replaces the key by the reference to that property of the base: an
    // index reference (or the reference an element read through it holds,
    // with the read value in *element when asked), or a named one.
    // ES_NORMAL_VALUE, or ES_ERROR without memory for the name.
    static int KeyReference(ES_Context* context, ES_Object* base, JS_Value& key, JS_Value* element);

    AST_Expression* object;
    JS_Identifier* name;
    // Where a read by name found it last (ES_NativeObject::GetHinted).
    ES_LookupHint lookup_hint;
    AST_Expression* property;
};

// True when the expression is a call, or a member access whose chain of
// objects leads to a call ("f().a.b").
bool ES_HasCallOnObjectChain(AST_Expression* expression);
