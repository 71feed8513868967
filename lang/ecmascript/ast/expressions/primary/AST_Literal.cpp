// lang/ecmascript/ast/expressions/primary/AST_Literal.cpp
// A literal value: undefined, null, a boolean, a number, a string, or an object the parser made.
#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

// Pushes the stored value in a single step, and turns values back into source text. Strings go
// through the quoting function, which object literals also use for property names, objects append
// their own source text, and the other values print themselves. A failed push returns 0, the
// starting phase, so the step can be tried again.
int AST_Literal::Evaluate(ES_Context*, JS_State& state)
{
    if (!state.values.Push(value))
        return 0;
    return ES_NORMAL_VALUE;
}

void AST_Literal::PrintAt(ES_StringBuffer& buffer, int place)
{
    (void)place;
    if (value.IsString())
        ES_AppendQuotedText(buffer, value.GetStringText(), value.GetStringLength());
    else if (value.IsObject())
        value.GetObject()->AppendSourceText(buffer);  // a regular expression, as written
    else
        value.Print(buffer);
}

void ES_AppendQuotedText(ES_StringBuffer& buffer, const char* bytes, uint32_t length)
{
    buffer.AppendChar('"');
    for (uint32_t i = 0; i < length; ++i) {
        // Unsigned, because a byte such as 0xe9 held in a signed char would be negative, pass the
        // test for control characters and index the hex table below its start.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const char* escape = nullptr;
        switch (c) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        default:
            break;
        }
        if (escape) {
            buffer.Append(escape);
        } else if (c < 0x20 || c == 0x7f) {
            // Two digits in each case, so a hex digit that follows in the text is not taken into
            // the escape: byte 0x1b gives \x1b.
            static const char hex[] = "0123456789abcdef";
            const char text[] = {'\\', 'x', hex[c >> 4], hex[c & 15], 0};
            buffer.Append(text);
        } else {
            buffer.AppendChar(static_cast<char>(c));
        }
    }
    buffer.AppendChar('"');
}
