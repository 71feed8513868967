// lang/ecmascript/builtins/ES_DateObject.cpp
// Date objects made from a number or from date text, and their clipped time value.
#include "lang/ecmascript/builtins/ES_DateObject.h"

#include "lang/ecmascript/builtins/ES_DateTime.h"

ES_DateObject::ES_DateObject(ES_Object* owner, ES_Object* prototype_object, double time_value)
    : ES_NativeObject(owner, prototype_object, "Date"),
      m_timeValue(ES_DateTime::TimeClip(time_value))
{
}

ES_DateObject::ES_DateObject(ES_Object* owner, ES_Object* prototype_object, const char* text, size_t length)
    : ES_NativeObject(owner, prototype_object, "Date"),
      m_timeValue(ES_DateTime::TimeClip(ES_DateTime::ParseDateText(text, length)))
{
}

ES_DateObject::~ES_DateObject() = default;

void ES_DateObject::SetTimeValue(double time_value)
{
    m_timeValue = ES_DateTime::TimeClip(time_value);
}
