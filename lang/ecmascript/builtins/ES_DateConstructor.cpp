// lang/ecmascript/builtins/ES_DateConstructor.cpp
// Date construction and conversion, Date.parse and Date.UTC, and the getters, setters and text forms of Date.prototype.
#include "lang/ecmascript/builtins/ES_DateConstructor.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/builtins/ES_DateObject.h"
#include "lang/ecmascript/builtins/ES_DateTime.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace ES_DateTime;

namespace {
// Implements Date as table-driven native functions: the two tables near the end bind each script
// name to an entry point and a selector, and one entry serves several names. A method fetches its
// Date from the context's this-object, converts its arguments through the resumable helpers, and
// computes on time values in milliseconds with the ES_DateTime functions. Local forms shift the
// time value with LocalTime before taking it apart and shift a result back with UTC before storing
// it. A conversion may suspend a method, which is then entered again from its first line, so
// nothing with an effect may come before the conversions.
enum DateFunction {
    DATE_PARSE = 0,
    DATE_UTC = 1
};
// These select the formatter in ReturnText, where a value other than the first two means the UTC
// form.
enum TextForm {
    TEXT_LOCAL = 0,
    TEXT_LOCALE = 1,
    TEXT_UTC = 2
};
// The order carries meaning: from GET_FULL_YEAR (2) to GET_UTC_MILLISECONDS (17) a local getter
// has an even value and its UTC twin the next odd one. GetMethod tests that parity, so an entry
// inserted in between would shift the pairs.
enum Getter {
    GET_TIME = 0,
    GET_YEAR,
    GET_FULL_YEAR,
    GET_UTC_FULL_YEAR,
    GET_MONTH,
    GET_UTC_MONTH,
    GET_DATE,
    GET_UTC_DATE,
    GET_DAY,
    GET_UTC_DAY,
    GET_HOURS,
    GET_UTC_HOURS,
    GET_MINUTES,
    GET_UTC_MINUTES,
    GET_SECONDS,
    GET_UTC_SECONDS,
    GET_MILLISECONDS,
    GET_UTC_MILLISECONDS,
    GET_TIMEZONE_OFFSET
};
enum SetWhole {
    SET_TIME = 0,
    SET_YEAR = 1
};

const char kTextOnNonDate[] = "Date.toString() attempted on non-date object";
// Shared by valueOf, the getters and the setters.
const char kValueOnNonDate[] = "Date.valueOf() attempted on non-date object";

// The time value of year, month[, date, hours, minutes, seconds, ms] held
// as numbers in the state's first `count` values, read as UTC. A year from
// 0 to 99 means 1900 to 1999.
double TimeFromFields(const JS_State& state, uint32_t count)
{
    // Year and month start as NaN, so a missing one makes the date invalid; the date defaults to 1
    // and the time fields to 0. A field that was passed as undefined overwrites its default with
    // NaN.
    double fields[7] = {ES_NaN, ES_NaN, 1, 0, 0, 0, 0};
    for (uint32_t i = 0; i < count && i < 7; ++i)
        fields[i] = state.values[i].GetNumber();
    double year = fields[0];
    // The test is on the truncated year: 99.7 becomes 1999, while 100 stays the year 100.
    if (!std::isnan(year) && std::trunc(year) >= 0 && std::trunc(year) <= 99)
        year = 1900 + std::trunc(year);
    return MakeDate(MakeDay(year, fields[1], fields[2]), MakeTime(fields[3], fields[4], fields[5], fields[6]));
}

int ReturnText(JS_State& state, int form, double t)
{
    char text[kDateTextSize];
    int length = form == TEXT_LOCAL ? FormatDateLocal(text, t)
        : form == TEXT_LOCALE       ? FormatDateLocale(text, t)
                                    : FormatDateUTC(text, t);
    // The buffer is local to this call, which is fine because the new string takes a copy of the
    // bytes.
    return ES_ReturnString(state, text, uint32_t(length));
}

// Gives null for a missing this-object as well as for one of another kind. The IsDate test is what
// makes the static cast valid, so callers need only the null test.
ES_DateObject* ThisDate(ES_Context* context)
{
    ES_Object* self = context->ThisObject();
    return self && self->IsDate() ? static_cast<ES_DateObject*>(self) : nullptr;
}

int DateFunctionEntry(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    if (selector == DATE_PARSE) {
        int r = ES_PrimitiveArguments(context, caller, state, 1, ES_KIND_TO_STRING);
        if (r != 0)
            return r;
        const JS_Value& text = state.values[0];
        // The text is parsed to a number before the result is pushed, so the reference into the
        // state's values is no longer used when they grow.
        return ES_ReturnNumber(state, TimeClip(ParseDateText(text.GetStringText(), text.GetStringLength())));
    }
    // UTC: year and month have no default (a missing one is undefined).
    uint32_t count = std::clamp<uint32_t>(ES_ArgumentCount(caller), 2, 7);
    // Date.UTC(2000) therefore converts two values, 2000 and undefined, and the NaN month makes
    // the result NaN. Arguments after the seventh are not converted.
    int r = ES_NumberArguments(context, caller, state, count);
    if (r != 0)
        return r;
    return ES_ReturnNumber(state, TimeClip(TimeFromFields(state, count)));
}

int TextMethod(ES_Context* context, JS_State&, JS_State& state, int selector)
{
    ES_DateObject* date = ThisDate(context);
    if (!date)
        return ES_Fail(context, kTextOnNonDate);
    return ReturnText(state, selector, date->GetTimeValue());
}

int ValueOfMethod(ES_Context* context, JS_State&, JS_State& state, int)
{
    ES_DateObject* date = ThisDate(context);
    if (!date)
        return ES_Fail(context, kValueOnNonDate);
    return ES_ReturnNumber(state, date->GetTimeValue());
}

int GetMethod(ES_Context* context, JS_State&, JS_State& state, int selector)
{
    ES_DateObject* date = ThisDate(context);
    if (!date)
        return ES_Fail(context, kValueOnNonDate);
    double t = date->GetTimeValue();
    // An invalid date answers NaN to every getter, and the field functions below see only real
    // time values.
    if (selector == GET_TIME || std::isnan(t))
        return ES_ReturnNumber(state, t);
    // Odd selectors from getFullYear on are the UTC forms.
    bool utc = selector >= GET_FULL_YEAR && selector < GET_TIMEZONE_OFFSET && selector % 2 == 1;
    // getYear has the odd selector 1 but is a local form, which is why the test above starts at
    // GET_FULL_YEAR.
    double l = utc ? t : LocalTime(t);
    switch (selector) {
    case GET_YEAR:
        // The difference is not cut to two digits: 1999 gives 99 and 2005 gives 105.
        return ES_ReturnNumber(state, YearFromTime(l) - 1900);
    case GET_FULL_YEAR:
    case GET_UTC_FULL_YEAR:
        return ES_ReturnNumber(state, YearFromTime(l));
    case GET_MONTH:
    case GET_UTC_MONTH:
        return ES_ReturnNumber(state, MonthFromTime(l));
    case GET_DATE:
    case GET_UTC_DATE:
        return ES_ReturnNumber(state, DateFromTime(l));
    case GET_DAY:
    case GET_UTC_DAY:
        return ES_ReturnNumber(state, WeekDay(l));
    case GET_HOURS:
    case GET_UTC_HOURS:
        return ES_ReturnNumber(state, HourFromTime(l));
    case GET_MINUTES:
    case GET_UTC_MINUTES:
        return ES_ReturnNumber(state, MinFromTime(l));
    case GET_SECONDS:
    case GET_UTC_SECONDS:
        return ES_ReturnNumber(state, SecFromTime(l));
    case GET_MILLISECONDS:
    case GET_UTC_MILLISECONDS:
        return ES_ReturnNumber(state, MsFromTime(l));
    default:
        // Only getTimezoneOffset gets here. The sign is UTC minus local, so a zone two hours ahead
        // of UTC gives -120.
        return ES_ReturnNumber(state, (t - l) / kMsPerMinute);
    }
}

// The result is read back from the object because SetTimeValue clips: the script gets the value
// that was really stored, not the one that was computed.
int Store(JS_State& state, ES_DateObject* date, double t)
{
    date->SetTimeValue(t);
    return ES_ReturnNumber(state, date->GetTimeValue());
}

int SetWholeMethod(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    ES_DateObject* date = ThisDate(context);
    if (!date)
        return ES_Fail(context, kValueOnNonDate);
    // The this test stands before this conversion, so on a non-date the argument's conversion
    // never runs. SetFieldsMethod does it the other way round.
    int r = ES_NumberArguments(context, caller, state, 1);
    if (r != 0)
        return r;
    double v = state.values[0].GetNumber();
    if (selector == SET_TIME)
        return Store(state, date, v);
    // setYear: the local date with another year; an invalid date starts at
    // +0. A year from 0 to 99 means 1900 to 1999.
    if (std::isnan(v))
        return Store(state, date, ES_NaN);
    // Read only after the conversion, which may have run script code that changed this same date.
    double t = date->GetTimeValue();
    // With 0 as the local time, setYear(99) on an invalid date gives midnight of 1 January 1999,
    // local time.
    double l = std::isnan(t) ? 0 : LocalTime(t);
    double year = std::trunc(v);
    if (year >= 0 && year <= 99)
        year += 1900;
    // Month, date and time of day are kept from the local time, and UTC turns the combined local
    // value back into a time value.
    double day = MakeDay(year, MonthFromTime(l), DateFromTime(l));
    return Store(state, date, UTC(MakeDate(day, TimeWithinDay(l))));
}

// The setters of the time and date groups: selector / 2 names the field the
// first argument sets (time: 0 ms, 1 seconds, 2 minutes, 3 hours; date: 0
// date, 1 month, 2 full year), the further arguments set the smaller fields
// after it, and even selectors are the local forms.
int SetFieldsMethod(ES_Context* context, JS_State& caller, JS_State& state, int selector, bool time_group)
{
    // For setUTCMinutes the selector 5 gives part 2 and the UTC form; setMinutes has 4, with the
    // same part.
    int part = selector / 2;
    bool local = selector % 2 == 0;
    // The field named is always converted (a missing one is undefined), and
    // the smaller ones when given; conversion comes before the this test.
    uint32_t count = std::clamp<uint32_t>(ES_ArgumentCount(caller), 1, uint32_t(part + 1));
    // Part 2 takes at most three arguments. setMinutes() without any still converts one undefined,
    // and the NaN from it makes the date invalid.
    int r = ES_NumberArguments(context, caller, state, count);
    if (r != 0)
        return r;
    ES_DateObject* date = ThisDate(context);
    if (!date)
        return ES_Fail(context, kValueOnNonDate);
    double t = date->GetTimeValue();
    if (std::isnan(t))
        return Store(state, date, ES_NaN);
    // From here on t is a local time in the local forms, so Day and TimeWithinDay below split it
    // at local midnight.
    if (local)
        t = LocalTime(t);
    // Largest field first: hours, minutes, seconds, ms or year, month, date.
    double fields[4] = {};
    int field_count = time_group ? 4 : 3;
    if (time_group) {
        fields[0] = HourFromTime(t), fields[1] = MinFromTime(t), fields[2] = SecFromTime(t), fields[3] = MsFromTime(t);
    } else {
        fields[0] = YearFromTime(t), fields[1] = MonthFromTime(t), fields[2] = DateFromTime(t);
    }
    // The index starts at the named field and moves on to smaller ones. For setMinutes(5, 30) the
    // first index is 4 - 1 - 2 = 1, so fields[1] becomes 5 and fields[2] becomes 30, while hours
    // and milliseconds keep their old values.
    for (uint32_t i = 0; i < count; ++i)
        fields[field_count - 1 - part + int(i)] = state.values[i].GetNumber();
    // The time group keeps the day and rebuilds the time; the date group rebuilds the day and
    // keeps the time. A field beyond its usual range carries over: 90 minutes move the hour on by
    // one.
    double result = time_group ? MakeDate(Day(t), MakeTime(fields[0], fields[1], fields[2], fields[3]))
                               : MakeDate(MakeDay(fields[0], fields[1], fields[2]), TimeWithinDay(t));
    return Store(state, date, local ? UTC(result) : result);
}

int SetTimeMethod(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    return SetFieldsMethod(context, caller, state, selector, true);
}

int SetDateMethod(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    return SetFieldsMethod(context, caller, state, selector, false);
}
}  // namespace

// The columns are the script name, the entry point, the function's own length, the selector passed
// to the entry, and the property's attributes.
const ES_BuiltinSpec ES_DateConstructor::kFunctions[] = {
    {"parse", DateFunctionEntry, 1, DATE_PARSE, ES_BUILTIN_DONT_ENUM},
    {"UTC", DateFunctionEntry, 7, DATE_UTC, ES_BUILTIN_DONT_ENUM},
};
// Derived from the table, so an added row is counted by itself. It has to be computed here, since
// the header declares the array without a size.
const uint32_t ES_DateConstructor::kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

// In the setter rows the selector is twice the field's part, plus 1 for the UTC form, and the
// length is the part plus 1: setHours has part 3, selector 6 and length 4. These numbers must
// agree with the arithmetic in SetFieldsMethod. ValueOfMethod ignores its selector, and
// toGMTString behaves exactly as toUTCString.
const ES_BuiltinSpec ES_DateConstructor::kPrototypeMethods[] = {
    {"toString", TextMethod, 0, TEXT_LOCAL, ES_BUILTIN_DONT_ENUM},
    {"valueOf", ValueOfMethod, 0, 1, ES_BUILTIN_DONT_ENUM},
    {"getTime", GetMethod, 0, GET_TIME, ES_BUILTIN_DONT_ENUM},
    {"getYear", GetMethod, 0, GET_YEAR, ES_BUILTIN_DONT_ENUM},
    {"getFullYear", GetMethod, 0, GET_FULL_YEAR, ES_BUILTIN_DONT_ENUM},
    {"getUTCFullYear", GetMethod, 0, GET_UTC_FULL_YEAR, ES_BUILTIN_DONT_ENUM},
    {"getMonth", GetMethod, 0, GET_MONTH, ES_BUILTIN_DONT_ENUM},
    {"getUTCMonth", GetMethod, 0, GET_UTC_MONTH, ES_BUILTIN_DONT_ENUM},
    {"getDate", GetMethod, 0, GET_DATE, ES_BUILTIN_DONT_ENUM},
    {"getUTCDate", GetMethod, 0, GET_UTC_DATE, ES_BUILTIN_DONT_ENUM},
    {"getDay", GetMethod, 0, GET_DAY, ES_BUILTIN_DONT_ENUM},
    {"getUTCDay", GetMethod, 0, GET_UTC_DAY, ES_BUILTIN_DONT_ENUM},
    {"getHours", GetMethod, 0, GET_HOURS, ES_BUILTIN_DONT_ENUM},
    {"getUTCHours", GetMethod, 0, GET_UTC_HOURS, ES_BUILTIN_DONT_ENUM},
    {"getMinutes", GetMethod, 0, GET_MINUTES, ES_BUILTIN_DONT_ENUM},
    {"getUTCMinutes", GetMethod, 0, GET_UTC_MINUTES, ES_BUILTIN_DONT_ENUM},
    {"getSeconds", GetMethod, 0, GET_SECONDS, ES_BUILTIN_DONT_ENUM},
    {"getUTCSeconds", GetMethod, 0, GET_UTC_SECONDS, ES_BUILTIN_DONT_ENUM},
    {"getMilliseconds", GetMethod, 0, GET_MILLISECONDS, ES_BUILTIN_DONT_ENUM},
    {"getUTCMilliseconds", GetMethod, 0, GET_UTC_MILLISECONDS, ES_BUILTIN_DONT_ENUM},
    {"getTimezoneOffset", GetMethod, 0, GET_TIMEZONE_OFFSET, ES_BUILTIN_DONT_ENUM},
    {"setTime", SetWholeMethod, 1, SET_TIME, ES_BUILTIN_DONT_ENUM},
    {"setYear", SetWholeMethod, 1, SET_YEAR, ES_BUILTIN_DONT_ENUM},
    {"setMilliseconds", SetTimeMethod, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"setUTCMilliseconds", SetTimeMethod, 1, 1, ES_BUILTIN_DONT_ENUM},
    {"setSeconds", SetTimeMethod, 2, 2, ES_BUILTIN_DONT_ENUM},
    {"setUTCSeconds", SetTimeMethod, 2, 3, ES_BUILTIN_DONT_ENUM},
    {"setMinutes", SetTimeMethod, 3, 4, ES_BUILTIN_DONT_ENUM},
    {"setUTCMinutes", SetTimeMethod, 3, 5, ES_BUILTIN_DONT_ENUM},
    {"setHours", SetTimeMethod, 4, 6, ES_BUILTIN_DONT_ENUM},
    {"setUTCHours", SetTimeMethod, 4, 7, ES_BUILTIN_DONT_ENUM},
    {"setDate", SetDateMethod, 1, 0, ES_BUILTIN_DONT_ENUM},
    {"setUTCDate", SetDateMethod, 1, 1, ES_BUILTIN_DONT_ENUM},
    {"setMonth", SetDateMethod, 2, 2, ES_BUILTIN_DONT_ENUM},
    {"setUTCMonth", SetDateMethod, 2, 3, ES_BUILTIN_DONT_ENUM},
    {"setFullYear", SetDateMethod, 3, 4, ES_BUILTIN_DONT_ENUM},
    {"setUTCFullYear", SetDateMethod, 3, 5, ES_BUILTIN_DONT_ENUM},
    {"toLocaleString", TextMethod, 0, TEXT_LOCALE, ES_BUILTIN_DONT_ENUM},
    {"toUTCString", TextMethod, 0, TEXT_UTC, ES_BUILTIN_DONT_ENUM},
    {"toGMTString", TextMethod, 0, TEXT_UTC, ES_BUILTIN_DONT_ENUM},
};
const uint32_t ES_DateConstructor::kPrototypeMethodCount = sizeof kPrototypeMethods / sizeof kPrototypeMethods[0];

ES_DateConstructor::ES_DateConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
    // The owner must be the global object itself, as the cast does not check it. Without an owner
    // parse and UTC are not installed. The prototype's table is not installed here.
    if (owner)
        InstallBuiltinTable(this, kFunctions, kFunctionCount, static_cast<ES_GlobalObject*>(owner));
}

int ES_DateConstructor::Call(ES_Context*, JS_State&, JS_State& state)
{
    return ReturnText(state, TEXT_LOCAL, CurrentTime());
}

int ES_DateConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    // Counted afresh at each entry from the caller's values, so a resumed construction takes the
    // same branch again.
    uint32_t argc = ES_ArgumentCount(parent);
    double t = ES_NaN;
    ES_GlobalObject* global = ES_ContextGlobal(context);
    ES_Object* prototype_object = global->GetStandardObject(ES_STANDARD_DATE);
    ES_DateObject* date = nullptr;
    if (argc == 0) {
        t = CurrentTime();
    } else if (argc == 1) {
        // ES_NumberArguments would turn a string into a number. Only objects are converted here,
        // so date text, also when an object's conversion yields it, is still a string for the test
        // below.
        int r = ES_PrimitiveArguments(context, parent, state, 1, ES_KIND_TO_NUMBER_HINT);
        if (r != 0)
            return r;
        const JS_Value& value = state.values[0];
        if (value.IsString())
            date = new (std::nothrow)
                ES_DateObject(global, prototype_object, value.GetStringText(), value.GetStringLength());
        else
            t = ToNumberValue(value);
    } else {
        uint32_t count = std::min<uint32_t>(argc, 7);
        int r = ES_NumberArguments(context, parent, state, count);
        if (r != 0)
            return r;
        // The fields are first read as UTC and then shifted as local time, which is the difference
        // from Date.UTC. No TimeClip is needed, because the ES_DateObject constructor clips.
        t = UTC(TimeFromFields(state, count));
    }
    if (!date)
        date = new (std::nothrow) ES_DateObject(global, prototype_object, t);
    if (!date)
        return ES_Fail(context, "out of memory");
    return ES_ReturnValue(state, JS_Value::Object(date));
}
