// lang/ecmascript/ast/expressions/AST_Expression.cpp
// The expression statement: evaluate, read through the reference, complete with the value.
#include "lang/ecmascript/ast/expressions/AST_Expression.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/ES_Conversion.h"
#include "lang/ecmascript/runtime/ES_StringBuffer.h"

#include <cstring>

int AST_Expression::Execute(ES_Context* context, JS_State& state)
{
    if (state.phase == 0) {
        context->PushExpression(this);
        return 1;
    }
    if (state.child_status != ES_NORMAL_VALUE)
        return state.child_status;
    if (state.values.Size() == 0)
        return ES_NORMAL;
    if (!GetValue(state.values[0], context))
        return ES_ERROR;
    return ES_NORMAL_VALUE;
}

void AST_Expression::PrintStatement(ES_StringBuffer& buffer)
{
    PrintAt(buffer, ES_PLACE_STATEMENT_START);
    buffer.Append(";\n");
}

int AST_Expression::PrintLevel() const
{
    return ES_PRINT_PRIMARY;
}

bool AST_Expression::OpenParenthesis(ES_StringBuffer& buffer, bool wrap)
{
    if (wrap)
        buffer.AppendChar('(');
    return wrap;
}

void AST_Expression::CloseParenthesis(ES_StringBuffer& buffer, bool wrapped)
{
    if (wrapped)
        buffer.AppendChar(')');
}

void AST_Expression::PrintOperand(ES_StringBuffer& buffer, AST_Expression* operand, int level, int place)
{
    const uint32_t at = buffer.Length();
    const bool wrapped = OpenParenthesis(buffer, operand->PrintLevel() < level);
    operand->PrintAt(buffer, wrapped ? 0 : place);
    CloseParenthesis(buffer, wrapped);
    // A sign or increment just before would fuse with the operand's own
    // first character ("- -a" must not read as "--a"): put a blank between.
    if (at == 0 || at >= buffer.Length())
        return;
    const char before = buffer.Text()[at - 1];
    if ((before != '+' && before != '-') || buffer.Text()[at] != before)
        return;
    if (!buffer.AppendChar(' '))
        return;
    char* text = buffer.WritableText();
    std::memmove(text + at + 1, text + at, buffer.Length() - 1 - at);
    text[at] = ' ';
}

bool AST_Expression::TakesAbruptCompletion(const JS_State&) const
{
    return false;
}
