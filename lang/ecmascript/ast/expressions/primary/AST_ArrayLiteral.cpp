// lang/ecmascript/ast/expressions/primary/AST_ArrayLiteral.cpp
// An array literal: a new array with the element values put at their indices.
#include "lang/ecmascript/ast/expressions/primary/AST_ArrayLiteral.h"
#include "lang/ecmascript/ast/expressions/primary/AST_ObjectLiteral.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cstring>
#include <new>

AST_ArrayLiteral::~AST_ArrayLiteral()
{
    for (uint32_t i = 0; i < elements.Size(); ++i)
        delete elements[i];
}

int AST_ArrayLiteral::AddElement(AST_Expression* element)
{
    if (elements.Size() >= kMaxNodeListLength || !elements.Push(element)) {
        delete element;
        return 0;
    }
    return 1;
}

// Pushes the first present element from the given one on (phase = its
// index + 2); elided elements are left as holes. When none is left the
// array gets its length and is the result.
int AST_ArrayLiteral::PushFrom(ES_Context* context, JS_State& state, uint32_t element)
{
    for (; element < elements.Size(); ++element) {
        if (elements[element]) {
            ES_RunChild(context, state, elements[element]);
            return int(element) + 2;
        }
    }
    ES_Object::PutKnown(state.values[0].GetObject(), context, ES_NAME_LENGTH, JS_Value::Number(elements.Size()),
                        nullptr, true, false, true);
    return ES_NORMAL_VALUE;
}

int AST_ArrayLiteral::Evaluate(ES_Context* context, JS_State& state)
{
    int phase = state.phase;
    if (phase == 0) {
        int r = AST_StartLiteralObject(context, state, ES_STANDARD_ARRAY, "Array");
        if (r != 0)
            return r;
        phase = 1;
    }
    NewStack<JS_Value>& v = state.values;
    if (phase == 1) {
        if (state.child_status != ES_RETURN && state.child_status != ES_NORMAL_VALUE) {
            ES_ReportError(context, "constructor did not return value");
            return ES_ERROR;
        }
        if (v.Size() == 0 || !v[0].IsObject()) {
            ES_ReportError(context, "constructor did not return object");
            return ES_ERROR;
        }
        return PushFrom(context, state, 0);
    }
    // Element phase - 2 has been evaluated.
    uint32_t index = uint32_t(phase - 2);
    if (!GetValue(v[1], context))
        return ES_ERROR;
    v[0].GetObject()->PutIndex(index, v[1], nullptr, false, false, false);
    v.Pop();
    return PushFrom(context, state, index + 1);
}

void AST_ArrayLiteral::PrintAt(ES_StringBuffer& buffer, int place)
{
    (void)place;
    buffer.Append("[");
    for (uint32_t i = 0; i < elements.Size(); ++i) {
        if (i)
            buffer.Append(", ");
        if (elements[i])
            PrintOperand(buffer, elements[i], ES_PRINT_ASSIGN, 0);
    }
    // A hole at the end needs its own comma: "[a, ]" has one element.
    if (elements.Size() && !elements[elements.Size() - 1])
        buffer.Append(",");
    buffer.Append("]");
}
