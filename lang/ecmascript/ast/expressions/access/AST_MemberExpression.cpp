// lang/ecmascript/ast/expressions/access/AST_MemberExpression.cpp
// Member access: the object made an object, the key made an index or a name, and a reference to the property.
#include "lang/ecmascript/ast/expressions/access/AST_MemberExpression.h"

#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/ast/expressions/primary/AST_LeafValue.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <utility>

AST_MemberExpression::AST_MemberExpression(AST_Expression* object, JS_Identifier* name)
    : object(object),
      name(name),
      property(nullptr)
{
    if (name)
        name->AddRef();
    // Its start and its reference, after the object's steps: a leaf, or a
    // chain of such accesses (a.b.c), which never needs a state of its own.
    if (object && object->leaf_kind != ES_LEAF_NONE)
        member_steps = 3;
    else if (object && object->member_steps && static_cast<AST_MemberExpression*>(object)->name &&
             object->member_steps < 200)
        member_steps = uint8_t(object->member_steps + 2);
    // Its start and the step that reads the object, after the object's.
    pure_steps = ES_CombinePureSteps(ES_PureSteps(object), 1, 1);
    pure_reference = true;
}

AST_MemberExpression::AST_MemberExpression(AST_Expression* object, AST_Expression* property)
    : object(object),
      name(nullptr),
      property(property)
{
    // Its start, the object's steps, the read of the object, the key's step
    // and the reference.
    if (property && property->leaf_kind != ES_LEAF_NONE) {
        if (object && object->leaf_kind != ES_LEAF_NONE)
            member_steps = 5;
        else if (object && object->member_steps && static_cast<AST_MemberExpression*>(object)->name &&
                 object->member_steps < 200)
            member_steps = uint8_t(object->member_steps + 4);
    }
    // Its start, the step that reads the object and the one that reads the
    // key, after theirs.
    pure_steps = ES_CombinePureSteps(ES_PureSteps(object), ES_PureSteps(property), 3);
    pure_reference = true;
}

AST_MemberExpression::~AST_MemberExpression()
{
    delete object;
    delete property;
    if (name)
        name->Release();
}

namespace {
// An index key: decimal digits only, no leading zero (except "0" itself),
// and within 32 bits.
bool IndexText(const char* text, uint32_t length, uint32_t* index)
{
    if (length == 0 || length > 10 || (text[0] == '0' && length > 1))
        return false;
    uint64_t value = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + uint64_t(text[i] - '0');
    }
    if (value > 0xffffffffull)
        return false;
    *index = uint32_t(value);
    return true;
}
}  // namespace

int AST_MemberExpression::Evaluate(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    switch (state.phase) {
    case 0:
        if (!ES_FinishValueNow(context, state, object))
            return 1;
        [[fallthrough]];
    case 1:
        if (!GetValue(v[0], context))
            return ES_ERROR;
        if (name) {
            if (!ToObject(v[0], context))
                return ES_ERROR;
            JS_Value reference;
            reference.SetReference(v[0].GetObject(), name);
            v[0] = std::move(reference);
            return ES_NORMAL_VALUE;
        }
        if (!ES_FinishValueNow(context, state, property))
            return 2;
        [[fallthrough]];
    case 2:
        if (!GetValue(v[1], context) || !ToObject(v[0], context))
            return ES_ERROR;
        if (v[1].IsObject()) {
            context->PushConversion(ES_KIND_TO_STRING_HINT, 1);
            return 3;
        }
        return MakeReference(context, state);
    default:
        return MakeReference(context, state);
    }
}

bool AST_MemberExpression::ReadObject(ES_Context* context, JS_Value& base)
{
    --context->step_budget;  // the member's start
    if (object->leaf_kind != ES_LEAF_NONE) {
        --context->step_budget;  // the leaf's step
        ES_LeafValue(context, object, base);
        --context->step_budget;  // the step that reads it
        return GetValue(base, context) && (!name || ToObject(base, context));
    }
    auto* inner = static_cast<AST_MemberExpression*>(object);
    JS_Value inner_base;
    if (!inner->ReadObject(context, inner_base)) {
        --context->step_budget;  // the step that ends at the inner error
        return false;
    }
    // The inner access's reference, read by this member's next step.
    --context->step_budget;
    JS_Value read;
    ES_NativeObject::GetHinted(inner_base.GetObject(), inner->name, read, inner->lookup_hint);
    base = std::move(read);
    return !name || ToObject(base, context);
}

bool AST_MemberExpression::EvaluateAtOnce(ES_Context* context, JS_State& parent, bool read)
{
    JS_Value base;
    if (!ReadObject(context, base)) {
        parent.child_status = ES_ERROR;
        return true;
    }
    if (name) {
        JS_Value* slot = parent.values.Append();
        if (read) {
            --context->step_budget;
            ES_NativeObject::GetHinted(base.GetObject(), name, *slot, lookup_hint);
        } else {
            slot->SetReference(base.GetObject(), name);
        }
        parent.child_status = ES_NORMAL_VALUE;
        return true;
    }
    // The key's step.
    --context->step_budget;
    JS_Value key;
    ES_LeafValue(context, property, key);
    if (key.IsObject()) {
        // Made primitive by a step of its own: the member continues in its
        // own state at the phase that reads the key.
        JS_State* member = context->PushExpression(this);
        if (member) {
            member->values.PushMoved(base);
            member->values.PushMoved(key);
            member->phase = 2;
            if (member->values.Size() == 2)
                return false;
            context->PopState();
        }
        ES_ReportError(context, "out of memory");
        parent.child_status = ES_ERROR;
        return true;
    }
    // The step that makes the reference.
    --context->step_budget;
    JS_Value element;
    if (!GetValue(key, context) || !ToObject(base, context) ||
        KeyReference(context, base.GetObject(), key, read ? &element : nullptr) != ES_NORMAL_VALUE) {
        parent.child_status = ES_ERROR;
        return true;
    }
    JS_Value* slot = parent.values.Append();
    if (read) {
        --context->step_budget;
        // The parent's read through the reference: an element read once
        // already is read again only from a host, which may answer anew.
        if (key.GetType() == JS_Value::IS_ARRAY_REFERENCE && !base.GetObject()->IsHostObject()) {
            *slot = std::move(element);
        } else if (!GetValue(key, context, *slot)) {
            parent.values.Pop();
            parent.child_status = ES_ERROR;
            return true;
        }
    } else {
        *slot = std::move(key);
    }
    parent.child_status = ES_NORMAL_VALUE;
    return true;
}

bool AST_MemberExpression::EvaluatePure(ES_Context* context, JS_Value& value)
{
    if (name && object->leaf_kind == ES_LEAF_THIS) {
        // this.name: the this-object is read where it is, without a copy.
        return ReadPureName(context->ThisObject(), value);
    }
    if (name && object->leaf_kind == ES_LEAF_NAME) {
        // v.name: the object is taken where the variable holds it, without
        // a copy (the stored value is not used after that).
        const JS_Value* held = static_cast<AST_Identifier*>(object)->PeekPure(context);
        if (held && held->IsObject())
            return ReadPureName(held->GetObject(), value);
    }
    JS_Value base;
    if (!ES_PureValue(context, object, base) || !base.IsObject())
        return false;
    if (name)
        return ReadPureName(base.GetObject(), value);
    if (!ES_IsPureObject(base.GetObject()))
        return false;
    JS_Value key;
    if (!ES_PureValue(context, property, key) || !key.IsNumber())
        return false;
    double d = key.GetNumber();
    if (!(d >= 0 && d < 4294967296.0 && d == double(uint32_t(d))))
        return false;
    base.GetObject()->GetIndex(uint32_t(d), value, nullptr);
    return !value.IsReference();
}

bool AST_MemberExpression::ReadPureName(ES_Object* base, JS_Value& value)
{
    // Found on a plain object before any host object: no host is asked, and
    // the value is the one the step-by-step read gives.
    ES_Object* holder = base;
    if (JS_Property* entry = ES_NativeObject::FindHinted(holder, name, lookup_hint)) {
        value = entry->value;
        return !value.IsReference();
    }
    if (!holder) {
        value.SetUndefined();
        return true;
    }
    if (!ES_IsPureObject(holder))
        return false;
    holder->Get(name, value, nullptr);
    return !value.IsReference();
}

int AST_MemberExpression::MakeReference(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    return KeyReference(context, v[0].GetObject(), v.Top(), nullptr);
}

int AST_MemberExpression::KeyReference(ES_Context* context, ES_Object* base, JS_Value& key, JS_Value* element)
{
    bool is_index = false;
    uint32_t index = 0;
    if (key.IsNumber()) {
        double d = key.GetNumber();
        if (d >= 0 && d < 4294967296.0 && d == double(uint32_t(d))) {
            is_index = true;
            index = uint32_t(d);
        }
    }
    if (!is_index) {
        ToString(key);
        is_index = IndexText(key.GetStringText(), key.GetStringLength(), &index);
    }
    if (!is_index) {
        JS_Identifier* id = JS_Identifier::Intern(key.GetStringText(), key.GetStringLength());
        if (!id) {
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        JS_Value reference;
        reference.SetReference(base, id);
        key = std::move(reference);
        return ES_NORMAL_VALUE;
    }
    JS_Value reference;
    reference.SetIndexReference(base, index);
    // Read once: an element that is itself a reference (an arguments object
    // aliasing a parameter) stands for what it refers to.
    JS_Value read;
    if (!GetValue(reference, context, read))
        return ES_ERROR;
    if (read.IsReference()) {
        key = std::move(read);
    } else {
        key = std::move(reference);
        if (element)
            *element = std::move(read);
    }
    return ES_NORMAL_VALUE;
}

void AST_MemberExpression::PrintAt(ES_StringBuffer& buffer, int place)
{
    const uint32_t at = buffer.Length();
    PrintOperand(buffer, object, ES_PRINT_CALL, place);
    if (name) {
        // An integer's digits would take the dot as a decimal point.
        bool digits = buffer.Length() > at;
        for (uint32_t i = at; digits && i < buffer.Length(); ++i)
            digits = buffer.Text()[i] >= '0' && buffer.Text()[i] <= '9';
        if (digits)
            buffer.Append(" ");
        buffer.Append(".");
        buffer.Append(name->Text());
    } else {
        buffer.Append("[");
        property->Print(buffer);
        buffer.Append("]");
    }
}

bool ES_HasCallOnObjectChain(AST_Expression* expression)
{
    while (auto* member = dynamic_cast<AST_MemberExpression*>(expression))
        expression = member->object;
    return expression->PrintLevel() == ES_PRINT_CALL;
}
