// lang/ecmascript/text/ES_RegExpObject.h
// The RegExp object: a compiled pattern with its source, flags and lastIndex, and one match with the language's lastIndex rule.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class ES_Context;
class ES_RegExpProgram;

class ES_RegExpObject : public ES_NativeObject {
public:
    // Takes the program over (may be null for the empty pattern's prototype).
    // RegExp.prototype is one of these whose class is "Object", as the
    // prototypes of the other standard constructors are.
    ES_RegExpObject(ES_Object* owner, ES_Object* prototype, ES_RegExpProgram* program, const char* source,
                    uint32_t source_length, bool global, bool ignore_case, bool multiline,
                    const char* class_name = "RegExp");
    ~ES_RegExpObject() override;

    int IsRegExp() override { return 1; }
    // "/source/flags", as the literal is written.
    void AppendSourceText(ES_StringBuffer& buffer) override;

    // A new RegExp object of the context's global object from source and
    // flags texts. Null with *error set when a flag is unknown or repeated
    // or the pattern does not compile (or memory ran out).
    static ES_RegExpObject* Make(ES_Object* global, const char* source, uint32_t source_length, const char* flags,
                                 uint32_t flags_length, const char** error);

    bool IsGlobal() const { return global; }
    const JS_Value& GetSource() const { return source; }
    uint32_t CaptureCount() const;
    // "g", "i", "m" in that order, for the flags that are set.
    void AppendFlags(ES_StringBuffer& buffer) const;

    // One match attempt on the text from start on (no lastIndex rule):
    // ES_RegExpProgram's results; captures holds 2 * CaptureCount().
    int MatchFrom(const char* text, uint32_t length, uint32_t start, int32_t* captures) const;

private:
    ES_RegExpProgram* program;
    JS_Value source;
    bool global, ignore_case, multiline;
};

// Makes the object of a regular-expression literal from its text as written
// ("/a+/g"): 1 with the object in result, 0 when it does not compile.
int ES_MakeRegExpLiteral(ES_Object* global, const char* text, uint32_t length, JS_Value& result);
