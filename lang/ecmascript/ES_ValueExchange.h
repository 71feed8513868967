// lang/ecmascript/ES_ValueExchange.h
// Conversions between the API's host values and the engine's script values.
#pragma once

class JS_Value;
struct ES_HostValue;

// Host value to script value: strings are copied, objects get a reference;
// an unknown tag leaves the value as it was.
void ES_HostValueToValue(const ES_HostValue& host_value, JS_Value& value);
// Script value to host value: a string gives the engine's own text (valid
// while the script value lives), an object its pointer without a reference;
// a reference leaves the host value as it was.
void ES_ValueToHostValue(ES_HostValue& host_value, const JS_Value& value);
