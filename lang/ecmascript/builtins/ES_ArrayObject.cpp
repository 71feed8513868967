// lang/ecmascript/builtins/ES_ArrayObject.cpp
// The length rule of arrays: element puts that raise the length, and length puts that cut elements off.
#include "lang/ecmascript/builtins/ES_ArrayObject.h"

#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"

#include <cmath>
#include <cstring>
#include <new>

bool ES_IsLengthName(const JS_Identifier* name)
{
    if (name && name == ES_KnownIdentifier(ES_NAME_LENGTH))
        return true;
    return name && name->Length() == 6 && std::memcmp(name->Text(), "length", 6) == 0;
}

ES_ArrayObject::ES_ArrayObject(ES_Object* owner, ES_Object* prototype_object, const char* name)
    : ES_NativeObject(owner, prototype_object, name)
{
    // "length" is the first named entry and is never deleted, so the length
    // rule writes it in place.
    if (JS_Identifier* name = ES_KnownIdentifier(ES_NAME_LENGTH))
        ES_NativeObject::Put(nullptr, name, JS_Value::Number(0), nullptr, true, false, true);
}

ES_ArrayObject* ES_ArrayObject::Make(ES_Context* context)
{
    ES_Object* global = context->global_object;
    return new (std::nothrow) ES_ArrayObject(global, ES_GetStandardObject(global, ES_STANDARD_ARRAY));
}

void ES_ArrayObject::SetLength(uint32_t new_length)
{
    if (new_length < length) {
        // Entries are sorted by index: cut from the top down to the first
        // entry below the new length. A read-only entry cannot be removed,
        // so it stays; the length then ends right after the highest one.
        uint32_t n = indexed.Size();
        uint32_t floor = new_length;
        while (n > 0 && indexed[n - 1].GetIndex() >= new_length) {
            if (indexed[n - 1].IsDontDelete()) {
                if (indexed[n - 1].GetIndex() + 1 > floor && indexed[n - 1].GetIndex() != UINT32_MAX)
                    floor = indexed[n - 1].GetIndex() + 1;
                --n;
                continue;
            }
            indexed.RemoveAt(n - 1);
            --n;
        }
        new_length = floor;
    }
    length = new_length;
    if (named.Size() > 0 && ES_IsLengthName(named[0].GetName()))
        named[0].value.SetNumber(double(length));
}

int ES_ArrayObject::Put(ES_Context* context, JS_Identifier* name, const JS_Value& value, ES_Object* this_object,
                        bool dont_enum, bool read_only, bool dont_delete)
{
    if (!ES_IsLengthName(name))
        return ES_NativeObject::Put(context, name, value, this_object, dont_enum, read_only, dont_delete);
    if (value.IsObject())
        return PUT_WANTS_PRIMITIVE;
    double d = ToNumberValue(value);
    if (!(d >= 0 && d <= 4294967295.0) || d != std::floor(d))
        return PUT_INVALID_LENGTH;
    SetLength(uint32_t(d));
    return 0;
}

int ES_ArrayObject::PutIndex(uint32_t index, const JS_Value& value, ES_Object* this_object, bool dont_enum,
                             bool read_only, bool dont_delete)
{
    int r = ES_NativeObject::PutIndex(index, value, this_object, dont_enum, read_only, dont_delete);
    if (r == 0 && index != UINT32_MAX && index >= length) {
        length = index + 1;
        if (named.Size() > 0 && ES_IsLengthName(named[0].GetName()))
            named[0].value.SetNumber(double(length));
    }
    return r;
}
