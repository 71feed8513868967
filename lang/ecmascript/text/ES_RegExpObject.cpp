// lang/ecmascript/text/ES_RegExpObject.cpp
// RegExp objects: flags, own properties, their literal text, and making them from literals.
#include "lang/ecmascript/text/ES_RegExpObject.h"

#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/text/ES_RegExpProgram.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <new>

// Builds script-visible RegExp objects around a compiled pattern and runs single matches on them.
// ES_MakeRegExpLiteral splits a literal into body and flags and hands both to Make, which checks
// the flags, compiles the body and passes the program to the constructor. From then on the object
// owns the program, and MatchFrom forwards to it. A null program is a valid state that stands for
// the empty pattern, so code that calls into the program has to test for it first.
ES_RegExpObject::ES_RegExpObject(ES_Object* owner, ES_Object* prototype_object, ES_RegExpProgram* compiled,
                                 const char* text, uint32_t text_length, bool is_global, bool is_ignore_case,
                                 bool is_multiline, const char* class_name)
    : ES_NativeObject(owner, prototype_object, class_name),
      program(compiled),
      global(is_global),
      ignore_case(is_ignore_case),
      multiline(is_multiline)
{
    source.SetStringBytes(text, text_length);
    ES_Object::PutByText(this, nullptr, "source", source, nullptr, true, true, true);
    ES_Object::PutByText(this, nullptr, "global", JS_Value::Boolean(global), nullptr, true, true, true);
    ES_Object::PutByText(this, nullptr, "ignoreCase", JS_Value::Boolean(ignore_case), nullptr, true, true, true);
    ES_Object::PutByText(this, nullptr, "multiline", JS_Value::Boolean(multiline), nullptr, true, true, true);
    // Differs from the four above in one flag: the language lets scripts write lastIndex, while
    // the others are read-only.
    ES_Object::PutByText(this, nullptr, "lastIndex", JS_Value::Number(0), nullptr, true, false, true);
}

ES_RegExpObject::~ES_RegExpObject()
{
    delete program;
}

uint32_t ES_RegExpObject::CaptureCount() const
{
    // Even without a program there is the whole match, whose two entries MatchFrom writes.
    return program ? program->CaptureCount() : 1;
}

void ES_RegExpObject::AppendFlags(ES_StringBuffer& buffer) const
{
    if (global)
        buffer.AppendChar('g');
    if (ignore_case)
        buffer.AppendChar('i');
    if (multiline)
        buffer.AppendChar('m');
}

void ES_RegExpObject::AppendSourceText(ES_StringBuffer& buffer)
{
    buffer.AppendChar('/');
    buffer.Append(source.GetStringText(), source.GetStringLength());
    buffer.AppendChar('/');
    AppendFlags(buffer);
}

int ES_RegExpObject::MatchFrom(const char* text, uint32_t length, uint32_t start, int32_t* captures) const
{
    if (!program) {
        // The empty pattern matches at the start.
        if (start > length)
            return ES_RegExpProgram::NO_MATCH;
        captures[0] = captures[1] = int32_t(start);
        return ES_RegExpProgram::MATCHED;
    }
    return program->Exec(text, length, start, captures);
}

ES_RegExpObject* ES_RegExpObject::Make(ES_Object* global_object, const char* text, uint32_t text_length,
                                       const char* flags, uint32_t flags_length, const char** error)
{
    bool g = false, i = false, m = false;
    for (uint32_t k = 0; k < flags_length; ++k) {
        // Each letter picks its own local, so the order of flags does not matter and a flag
        // already true is a repeat: in "gg" the second g finds its local set and fails.
        bool* flag = flags[k] == 'g' ? &g : flags[k] == 'i' ? &i : flags[k] == 'm' ? &m : nullptr;
        if (!flag || *flag) {
            *error = flag ? "repeated regular expression flag" : "invalid regular expression flag";
            return nullptr;
        }
        *flag = true;
    }
    // The g flag is left out because it does not change how a single attempt matches; the object
    // alone keeps it.
    uint32_t program_flags =
        (i ? uint32_t(ES_RegExpProgram::IGNORE_CASE) : 0u) | (m ? uint32_t(ES_RegExpProgram::MULTILINE) : 0u);
    ES_RegExpProgram* program = ES_RegExpProgram::Compile(text, text_length, program_flags, error);
    if (!program)
        return nullptr;
    auto* global = static_cast<ES_GlobalObject*>(global_object);
    auto* object =
        new (std::nothrow) ES_RegExpObject(global, global->GetRegExpPrototype(), program, text, text_length, g, i, m);
    if (!object) {
        // No object exists to own the program, so it has to be freed here.
        delete program;
        *error = "out of memory";
    }
    return object;
}

int ES_MakeRegExpLiteral(ES_Object* global, const char* text, uint32_t length, JS_Value& result)
{
    // "/" body "/" flags: the body ends at the last "/".
    if (!global)
        return 0;  // a parse without a script environment makes no objects
    uint32_t close = length;
    // For "/a+/g" close goes from 5 to 4, which gives the body "a+" (2 bytes from 1) and the flags
    // "g" (1 byte from 4). Stopping at 1 keeps the opening slash from being taken for the closing
    // one, so "/a" is refused below.
    while (close > 1 && text[close - 1] != '/')
        --close;
    if (length < 2 || close < 2)
        return 0;
    const char* error = nullptr;
    ES_RegExpObject* object = ES_RegExpObject::Make(global, text + 1, close - 2, text + close, length - close, &error);
    if (!object)
        return 0;
    result.SetObject(object);
    return 1;
}
