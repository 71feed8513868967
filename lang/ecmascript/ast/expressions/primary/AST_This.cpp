// lang/ecmascript/ast/expressions/primary/AST_This.cpp
// The this keyword.
#include "lang/ecmascript/ast/expressions/primary/AST_This.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Pushes the context's current this object as a plain value, not a reference, and completes in one
// step. A failed push returns 0, so the step starts over.
int AST_This::Evaluate(ES_Context* context, JS_State& state)
{
    if (!state.values.Push(JS_Value::Object(context->ThisObject())))
        return 0;
    return ES_NORMAL_VALUE;
}

void AST_This::PrintAt(ES_StringBuffer& buffer, int place)
{
    (void)place;
    buffer.Append("this");
}
