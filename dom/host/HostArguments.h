// dom/host/HostArguments.h
// Small readers of the values a native method or a host row gets: names, text and number arguments, the host object behind a script object.
#pragma once

#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace host_arguments {

inline bool Is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

// The text of argument index, or null when it is missing or no string.
inline const char* StringArgument(const ES_HostValue* arguments, int count, int index)
{
    if (index >= count || arguments[index].tag != ES_HostValue::HV_STRING || !arguments[index].value.string)
        return nullptr;
    return arguments[index].value.string;
}

// A number truncated to an int and clamped to its range; NaN gives 0.
inline int ClampedInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Keeps the text (valid until the next answer through the same keeper) and answers it.
inline int AnswerText(std::string& keep, const std::string& text, ES_HostValue* result)
{
    keep = text;
    if (result)
        *result = ES_HostValue::String(keep.c_str());
    return 1;
}

// Answers the object; a null object is not answered.
inline int AnswerObject(ES_Object* object, ES_HostValue* result)
{
    if (!object)
        return 0;
    if (result)
        *result = ES_HostValue::Object(object);
    return 1;
}

// The host object of the script object as the wanted class, or null (a method borrowed onto
// an object of another kind finds nothing).
template <typename T>
T* HostOf(ES_Object* object)
{
    if (!object)
        return nullptr;
    auto* handle = static_cast<HostObject*>(ES_GetHostHandle(object));
    T* host = dynamic_cast<T*>(handle);
    return host && host->ScriptObject() == object ? host : nullptr;
}

}  // namespace host_arguments
