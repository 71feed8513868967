// lang/ecmascript/ast/expressions/primary/AST_ObjectLiteral.cpp
// An object literal: a new object with the listed properties put on it in source order.
#include "lang/ecmascript/ast/expressions/primary/AST_ObjectLiteral.h"

#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"
#include "lang/ecmascript/parser/ES_Lexer.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <cstring>
#include <new>

// Builds an object in numbered phases, with the object in v[0] and at most one property value
// above it. Phase 0 obtains the object, phase 1 checks it, and each later phase stores the value
// just evaluated before starting the next. Returning 0 from this function means the object is
// already pushed, so Evaluate goes on to phase 1 in the same call, while 1 makes it wait for the
// constructor. Printing walks the same property list and quotes a name only when it would not read
// back bare.
int AST_StartLiteralObject(ES_Context* context, JS_State& state, int kind, const char* class_name)
{
    auto* global = static_cast<ES_GlobalObject*>(context->global_object);
    if (ES_Object* constructor = global->GetStandardConstructor(kind)) {
        context->PushFunction(ES_KIND_CONSTRUCT, constructor);
        return 1;
    }
    auto* object = new (std::nothrow) ES_NativeObject(global, global->GetStandardObject(kind), class_name);
    if (!object || !state.values.Push(JS_Value::Object(object))) {
        delete object;
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    state.child_status = ES_RETURN;  // as if the constructor had returned it
    return 0;
}

AST_ObjectLiteral::~AST_ObjectLiteral()
{
    for (uint32_t i = 0; i < properties.Size(); ++i) {
        ES_Free(properties[i].name);
        delete properties[i].value;
    }
}

// Takes ownership of the value whatever the outcome, so a caller must not delete it after a 0. A
// null name is stored as empty text.
int AST_ObjectLiteral::AddProperty(const char* name, AST_Expression* value)
{
    std::size_t n = name ? std::strlen(name) : 0;
    Property property;
    property.name = static_cast<char*>(ES_Malloc(n + 1));
    property.value = value;
    // The pushed entry is a copy that shares the name pointer, so the text can be filled in after
    // the push has succeeded.
    if (!property.name || !value || properties.Size() >= kMaxNodeListLength || !properties.Push(property)) {
        ES_Free(property.name);
        delete value;
        return 0;
    }
    // The count of n + 1 includes the terminator, and for a null name it copies just that one
    // byte.
    std::memcpy(property.name, name ? name : "", n + 1);
    return 1;
}

namespace {

// "0", or digits without a leading zero, below 2^32 - 1.
bool PlainIndex(const char* text, uint32_t* index)
{
    // Refuses the empty name and names such as "01", which must stay distinct from "1". The index
    // is written only on success.
    if (!text[0] || (text[0] == '0' && text[1]))
        return false;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + uint64_t(*p - '0');
        // Testing after each digit keeps the value below 2^32 before the next multiplication, so
        // 64 bits cannot overflow however long the text is. 4294967294 is accepted and 4294967295
        // is refused.
        if (value >= 4294967295u)
            return false;
    }
    *index = uint32_t(value);
    return true;
}

}  // namespace

int AST_ObjectLiteral::Evaluate(ES_Context* context, JS_State& state)
{
    // For {a: 1, b: 2}, phase 1 starts a and returns 2, phase 2 stores a, starts b and returns 3,
    // and phase 3 stores b and finishes. An empty literal finishes in phase 1.
    int phase = state.phase;
    if (phase == 0) {
        int r = AST_StartLiteralObject(context, state, ES_STANDARD_OBJECT, "Object");
        if (r != 0)
            return r;
        phase = 1;
    }
    NewStack<JS_Value>& v = state.values;
    // Checked once, before any property is evaluated, since the later phases call GetObject on
    // v[0] without testing it.
    if (phase == 1 && (v.Size() == 0 || !v[0].IsObject())) {
        ES_ReportError(context, "constructor did not return object");
        return ES_ERROR;
    }
    if (phase >= 2) {
        if (!GetValue(v[1], context))
            return ES_ERROR;
        // A name that is an array index in its plain form ("1", not "01")
        // is an indexed property, so {1: x}[1] finds it.
        const char* name = properties[phase - 2].name;
        uint32_t index = 0;
        if (PlainIndex(name, &index))
            v[0].GetObject()->PutIndex(index, v[1], nullptr, false, false, false);
        else
            ES_Object::PutByText(v[0].GetObject(), context, name, v[1], nullptr, false, false, false);
        // Leaves the object alone on the stack, so the next property's value lands in v[1] again
        // and the object is the result at the end.
        v.Pop();
    }
    if (uint32_t(phase) > properties.Size())
        return ES_NORMAL_VALUE;
    ES_RunChild(context, state, properties[phase - 1].value);
    return phase + 1;
}

// A name that reads back as itself without quotes: an identifier that is no
// keyword, or an integer's canonical digits.
static bool ES_IsPlainPropertyName(const char* name)
{
    const size_t length = std::strlen(name);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (length && digit(name[0])) {
        // Integers of up to 15 digits lie below 2^53, so a double holds them exactly and gives the
        // same digits back. Longer ones are quoted, as are those with a leading zero.
        if (length > 15 || (name[0] == '0' && length > 1))
            return false;
        for (size_t i = 0; i < length; ++i)
            if (!digit(name[i]))
                return false;
        return true;
    }
    // Digits are allowed here because a name that starts with one has already been decided above.
    auto word = [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || digit(c);
    };
    if (!length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!word(name[i]))
            return false;
    return !ES_IsKeyword(name);
}

void AST_ObjectLiteral::PrintAt(ES_StringBuffer& buffer, int place)
{
    // At a statement's start the brace would open a block.
    const bool wrapped = OpenParenthesis(buffer, place & ES_PLACE_STATEMENT_START);
    buffer.Append("{");
    for (uint32_t i = 0; i < properties.Size(); ++i) {
        if (i)
            buffer.Append(", ");
        const char* name = properties[i].name;
        if (ES_IsPlainPropertyName(name))
            buffer.Append(name);
        else
            ES_AppendQuotedText(buffer, name, static_cast<uint32_t>(std::strlen(name)));
        buffer.Append(" : ");
        // The place is 0 because the braces and the name already separate the value from whatever
        // surrounds the literal.
        PrintOperand(buffer, properties[i].value, ES_PRINT_ASSIGN, 0);
    }
    buffer.Append("}");
    CloseParenthesis(buffer, wrapped);
}
