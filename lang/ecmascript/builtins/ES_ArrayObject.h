// lang/ecmascript/builtins/ES_ArrayObject.h
// The array object: an ordinary object whose "length" follows its indexed properties.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class ES_Context;

// The length word and the own "length" property (DontEnum, DontDelete, always
// the first named entry) are kept equal: putting an element at or above the
// length raises it, and putting a smaller length removes the elements at and
// above it. Index 4294967295 is no array index and never changes the length.
class ES_ArrayObject : public ES_NativeObject {
public:
    // Results of Put beyond those of every object: the value of "length" is
    // an object (to be made primitive first), or is no valid length.
    enum PutResult {
        PUT_WANTS_PRIMITIVE = 2,
        PUT_INVALID_LENGTH = 3
    };

    ES_ArrayObject(ES_Object* owner, ES_Object* prototype, const char* class_name = "Array");

    int Put(ES_Context* context, JS_Identifier* name, const JS_Value& value, ES_Object* this_object, bool dont_enum,
            bool read_only, bool dont_delete) override;
    int PutIndex(uint32_t index, const JS_Value& value, ES_Object* this_object, bool dont_enum, bool read_only,
                 bool dont_delete) override;
    int IsArray() override { return 1; }

    uint32_t GetLength() const { return length; }
    // The length rule for a length already known to be valid.
    void SetLength(uint32_t new_length);

    // A new empty array owned by the context's global object, with the
    // Array prototype; null without memory.
    static ES_ArrayObject* Make(ES_Context* context);

private:
    uint32_t length = 0;
};

// True for a name that is the text "length".
bool ES_IsLengthName(const JS_Identifier* name);
