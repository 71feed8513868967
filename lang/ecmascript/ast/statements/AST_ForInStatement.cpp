// lang/ecmascript/ast/statements/AST_ForInStatement.cpp
// Running the for-in loop: the key list built once, keys re-checked before each visit.
#include "lang/ecmascript/ast/statements/AST_ForInStatement.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <cstdio>

// Evaluates the object once, lists its keys and those of its prototypes on the state's value
// stack, then takes them from the end of the list, assigning each to the target and running the
// body. With k keys on the stack, phase 2k + 1 waits for the target of key k - 1; phase 2k waits
// for that key's body, the key itself being removed by then. The loop's completion value sits
// above the remaining keys, so each removal shifts it down by one.
AST_ForInStatement::AST_ForInStatement(AST_Expression* target, AST_Expression* object, AST_Statement* body,
                                       bool var_flag)
    : target(target),
      object(object),
      body(body),
      var_flag(var_flag)
{
}

AST_ForInStatement::~AST_ForInStatement()
{
    delete target;
    delete object;
    delete body;
}

namespace {
// Pushes a reference for every own key of the object (of one kind) that no
// object nearer the start of the chain listed; within the object, from its
// last entry to its first.
void ListKeys(JS_State& state, ES_Object* holder, bool indexed, uint32_t earlier_end, uint32_t earlier_start)
{
    uint32_t count = indexed ? holder->CountIndexProperties() : holder->CountProperties();
    for (uint32_t i = count; i > 0; --i) {
        JS_Property& entry = indexed ? holder->IndexPropertyAt(i - 1) : holder->PropertyAt(i - 1);
        if (!indexed && !entry.GetName())
            continue;
        bool listed = false;
        // Only keys of the same kind from nearer objects are compared. DontEnum entries are listed
        // too, so a hidden property still shadows an enumerable one of the same name further along
        // the chain; Visit drops it later.
        for (uint32_t k = earlier_start; k < earlier_end && !listed; ++k) {
            const JS_Value& key = state.values[k];
            listed = indexed ? key.GetPropertyIndex() == entry.GetIndex() : key.GetPropertyName() == entry.GetName();
        }
        if (listed)
            continue;
        JS_Value key;
        if (indexed)
            key.SetIndexReference(holder, entry.GetIndex());
        else
            key.SetReference(holder, entry.GetName());
        state.values.Push(key);
    }
}
}  // namespace

int AST_ForInStatement::Execute(ES_Context* context, JS_State& state)
{
    int phase = state.phase;
    if (phase == 0) {
        ES_StartChild(context, state, object);
        return 1;
    }
    if (phase == 1) {
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        JS_Value subject;
        if (!GetValue(state.values.Top(), context, subject))
            return ES_ERROR;
        // Leaves the stack empty, so that a key's number is also its position on it.
        state.values.Pop();
        if (!ToObject(subject, context))
            return ES_ERROR;
        // Visit works from the end of the list, so names come before indices and prototype keys
        // before the object's own. With own names a, b and a prototype name p the list is b, a, p
        // and the visits go p, a, b.
        for (int indexed = 1; indexed >= 0; --indexed) {
            uint32_t kind_start = state.values.Size();
            for (ES_Object* o = subject.GetObject(); o; o = o->GetPrototype())
                ListKeys(state, o, indexed != 0, state.values.Size(), kind_start);
        }
        // The phase names the key in progress as 2 * keys + 1.
        if (state.values.Size() > uint32_t(INT32_MAX / 2 - 1)) {
            // At the limit of 1073741822 keys the highest phase is 2147483645, which still fits an
            // int.
            ES_ReportError(context, "too many properties to enumerate");
            return ES_ERROR;
        }
        return Visit(context, state, int(state.values.Size()));
    }
    if (phase % 2 == 1) {
        // The target of key k - 1 has been evaluated.
        int keys = (phase - 1) / 2;
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        // The evaluated target is on top and the key, by now a string, at keys - 1; a held
        // completion value may lie between them.
        if (int r = ES_PutValueFailure(context, state, PutValue(state.values.Top(), context, state.values[keys - 1])))
            return r;
        state.values.Pop();
        state.values.RemoveAt(keys - 1);
        if (body) {
            context->PushStatement(body);
            // Here keys still counts the key just removed: with 3 before, the body runs in phase
            // 6, and 6 / 2 - 1 gives the 2 left.
            return 2 * keys;
        }
        return Visit(context, state, keys - 1);
    }
    // A body has finished; phase 2(k+1) with k keys left.
    int keys = phase / 2 - 1;
    int status;
    // The remaining keys lie under the completion value and must not be counted as one. Passing
    // true makes a break without a value end the loop with none, unlike in AST_ForStatement.
    if (FinishBody(context, state, &status, uint32_t(keys), true) == COMPLETE)
        return status;
    return Visit(context, state, keys);
}

int AST_ForInStatement::Visit(ES_Context* context, JS_State& state, int keys)
{
    while (keys > 0) {
        JS_Value& key = state.values[keys - 1];
        ES_Object* holder = key.GetBase();
        JS_Property* entry = key.GetType() == JS_Value::IS_ARRAY_REFERENCE
            ? holder->FindIndexProperty(key.GetPropertyIndex())
            : holder->FindProperty(key.GetPropertyName());
        // An earlier body may have deleted or changed the property since the list was built, hence
        // the fresh lookup on its holder.
        if (!entry || entry->IsDontEnum()) {
            state.values.RemoveAt(keys - 1);
            --keys;
            continue;
        }
        if (key.GetType() == JS_Value::IS_ARRAY_REFERENCE) {
            // Indices are unsigned: 2^31 and above are written as such.
            char text[16];
            std::snprintf(text, sizeof text, "%u", unsigned(key.GetPropertyIndex()));
            key.SetStringText(text);
        } else {
            JS_Identifier* name = key.GetPropertyName();
            key.SetStringBytes(name->Text(), name->Length());
        }
        ES_StartChild(context, state, target);
        return 2 * keys + 1;
    }
    // No keys are left, so an entry still on the stack is the completion value of the newest body
    // that had one.
    return state.values.Size() ? ES_NORMAL_VALUE : ES_NORMAL;
}

void AST_ForInStatement::PrintStatement(ES_StringBuffer& buffer)
{
    buffer.Append("for (");
    if (var_flag)
        buffer.Append("var ");
    // An `in` operator printed bare inside the target would be read as the loop's own, hence
    // ES_PLACE_NO_IN in both branches.
    if (var_flag)
        target->PrintAt(buffer, ES_PLACE_NO_IN);
    else
        AST_Expression::PrintOperand(buffer, target, ES_PRINT_NEW, ES_PLACE_NO_IN);
    buffer.Append(" in ");
    object->Print(buffer);
    buffer.Append(")\n");
    if (body)
        body->PrintStatement(buffer);
    else
        buffer.Append(";\n");
}
