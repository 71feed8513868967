// lang/ecmascript/builtins/ES_DateObject.h
// The Date object: an ordinary object of class "Date" holding a time value.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

#include <cstddef>

class ES_DateObject : public ES_NativeObject {
public:
    // The time value passed through TimeClip.
    ES_DateObject(ES_Object* owner, ES_Object* prototype, double time_value);
    // The time value read from date text (NaN when not recognised).
    ES_DateObject(ES_Object* owner, ES_Object* prototype, const char* text, size_t length);
    ~ES_DateObject() override;

    int IsDate() override { return 1; }

    double GetTimeValue() const { return m_timeValue; }
    // Stores the value passed through TimeClip.
    void SetTimeValue(double time_value);

private:
    double m_timeValue;
};
