// dom/events/EventConstantsObject.cpp
// The window's Event object: the two event-mask constants scripts of the time read.
#include "dom/events/EventConstantsObject.h"

#include <cstring>

int EventConstantsObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    int value = -1;
    if (std::strcmp(name, "MOUSEMOVE") == 0)
        value = 0;
    else if (std::strcmp(name, "MOUSEUP") == 0)
        value = 1;
    if (value < 0)
        return 0;
    if (result)
        *result = ES_HostValue::Number(value);
    return 1;
}
