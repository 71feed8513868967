// lang/ecmascript/builtins/ES_ArraySort.cpp
// Array.prototype.sort: the elements are copied out, sorted by text or by a comparison function in resumable merge passes, and written back.
#include "lang/ecmascript/builtins/ES_ArraySort.h"

#include "lang/ecmascript/builtins/ES_ArrayMethods.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_Object.h"
#include "lang/ecmascript/runtime/values/JS_Property.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Working values of the sort, below the elements. The elements that are
// not undefined follow from kFirst (n of them); above them n more slots
// hold their texts (default order) or the merge target (with a function).
enum SortSlot : uint32_t {
    SLOT_LENGTH = 0,
    SLOT_COMPARE,
    SLOT_COUNT,
    SLOT_UNDEFINED,
    SLOT_WIDTH,
    SLOT_LOW,
    SLOT_I,
    SLOT_J,
    SLOT_K,
    kFirst
};

enum SortPhase {
    SORT_KEY = kArrayMethodPhase,
    SORT_COMPARED
};

uint32_t Get(const JS_State& state, uint32_t slot)
{
    return uint32_t(state.values[slot].GetNumber());
}

void Set(JS_State& state, uint32_t slot, uint32_t value)
{
    state.values[slot].SetNumber(double(value));
}

int OutOfMemory(ES_Context* context)
{
    return ES_Fail(context, "out of memory");
}

// Writes the sorted values back: the n values, then the undefined ones; the
// holes end up above them, so the rest of the entries below the length go.
int WriteBack(ES_Context* context, JS_State& state, uint32_t first)
{
    ES_Object* self = context->ThisObject();
    uint32_t length = Get(state, SLOT_LENGTH);
    uint32_t n = Get(state, SLOT_COUNT);
    uint32_t undefined_count = Get(state, SLOT_UNDEFINED);
    for (uint32_t q = 0; q < n; ++q)
        self->PutIndex(q, state.values[first + q], self, false, false, false);
    for (uint32_t q = n; q < n + undefined_count; ++q)
        self->PutIndex(q, JS_Value(), self, false, false, false);
    uint32_t p = self->FindIndexPosition(n + undefined_count);
    uint32_t end = p;
    while (end < self->CountIndexProperties() && self->IndexPropertyAt(end).GetIndex() < length)
        ++end;
    while (end > p)
        self->RemoveIndexPropertyAt(--end);
    return ES_ReturnValue(state, JS_Value::Object(self));
}

int CompareTexts(const JS_Value& a, const JS_Value& b)
{
    uint32_t la = a.GetStringLength(), lb = b.GetStringLength();
    int c = std::memcmp(a.GetStringText(), b.GetStringText(), std::min(la, lb));
    if (c != 0)
        return c;
    return la < lb ? -1 : la > lb ? 1 : 0;
}

// Default order: every value's text, objects through a conversion step,
// then one stable sort by bytes within this dispatch.
int SortByText(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    uint32_t n = Get(state, SLOT_COUNT);
    uint32_t keys = kFirst + n;
    uint32_t q = Get(state, SLOT_I);
    if (state.phase == SORT_KEY) {
        v[keys + q] = v.Top();
        ToString(v[keys + q]);
        v.Pop();
        ++q;
    }
    for (; q < n; ++q) {
        const JS_Value& element = v[kFirst + q];
        if (element.IsObject()) {
            Set(state, SLOT_I, q);
            if (!context->PushConversion(ES_KIND_TO_STRING, kFirst + q))
                return OutOfMemory(context);
            return SORT_KEY;
        }
        v[keys + q] = ToStringCopy(element);
    }
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return CompareTexts(v[keys + a], v[keys + b]) < 0; });
    // The sorted values go to the key slots, which are no longer needed.
    for (uint32_t i = 0; i < n; ++i)
        v[keys + i] = v[kFirst + order[i]];
    return WriteBack(context, state, keys);
}

// Bottom-up merge passes: runs of `width` elements are merged pairwise into
// the target slots, which are then copied back. Every comparison of two
// values calls the function in a child step; the merge resumes with its
// result. A merge makes a bounded number of comparisons and moves every
// element exactly once per pass, whatever the function answers.
int SortByFunction(ES_Context* context, JS_State& state)
{
    NewStack<JS_Value>& v = state.values;
    uint32_t n = Get(state, SLOT_COUNT);
    uint32_t target = kFirst + n;
    uint32_t width = Get(state, SLOT_WIDTH), low = Get(state, SLOT_LOW);
    uint32_t i = Get(state, SLOT_I), j = Get(state, SLOT_J), k = Get(state, SLOT_K);
    if (state.phase == SORT_COMPARED) {
        JS_Value answer = v.Top();
        v.Pop();
        double r = ToNumberValue(answer);  // an object answer counts as NaN, so as 0
        if (r > 0)
            v[target + k++] = v[kFirst + j++];
        else
            v[target + k++] = v[kFirst + i++];
    }
    while (width < n) {
        while (low < n) {
            uint32_t middle = std::min(low + width, n);
            uint32_t high = std::min(low + 2 * width, n);
            if (i < middle && j < high) {
                Set(state, SLOT_WIDTH, width);
                Set(state, SLOT_LOW, low);
                Set(state, SLOT_I, i);
                Set(state, SLOT_J, j);
                Set(state, SLOT_K, k);
                JS_Value pair[2] = {v[kFirst + i], v[kFirst + j]};
                return ES_CallFromBuiltin(context, state, v[SLOT_COMPARE].GetObject(), pair, 2, SORT_COMPARED);
            }
            while (i < middle)
                v[target + k++] = v[kFirst + i++];
            while (j < high)
                v[target + k++] = v[kFirst + j++];
            low += 2 * width;
            i = k = low;
            j = std::min(low + width, n);
        }
        for (uint32_t q = 0; q < n; ++q)
            v[kFirst + q] = v[target + q];
        width = width > n / 2 ? n : width * 2;
        low = i = k = 0;
        j = std::min(width, n);
    }
    return WriteBack(context, state, kFirst);
}

}  // namespace

int ES_ArraySort(ES_Context* context, JS_State& caller, JS_State& state, int)
{
    if (state.phase < kArrayMethodPhase) {
        const JS_Value& compare = ES_Argument(caller, 0);
        if (!compare.IsUndefined() && !(compare.IsObject() && compare.GetObject()->IsFunction()))
            return ES_ThrowNativeError(context, state, ES_TYPE_ERROR, "Array.sort() comparison is not a function");
        int r = ES_ArrayPrologue(context, caller, state, 0, ES_KIND_TO_NUMBER_HINT);
        if (r != 0)
            return r;
        ES_Object* self = context->ThisObject();
        uint32_t length = uint32_t(state.values[SLOT_LENGTH].GetNumber());
        NewStack<JS_Value>& v = state.values;
        for (uint32_t slot = SLOT_COMPARE; slot < kFirst; ++slot)
            if (!v.Push(JS_Value::Number(0)))
                return OutOfMemory(context);
        v[SLOT_COMPARE] = compare;
        // Room for every entry below the length twice over (the values and
        // their texts or merge targets) and for the few values a comparison
        // or conversion leaves on top, taken at once: growing the stack push
        // by push would leave it up to three times that large.
        uint32_t entries = 0;
        while (entries < self->CountIndexProperties() && self->IndexPropertyAt(entries).GetIndex() < length)
            ++entries;
        uint64_t wanted = uint64_t(v.Size()) + 2 * uint64_t(entries) + 16;
        if (wanted > v.Capacity() && !v.Reserve(uint32_t(std::min<uint64_t>(wanted - v.Capacity(), UINT32_MAX))))
            return OutOfMemory(context);
        // The elements below the length that the table holds; undefined
        // ones are only counted, as they go last and are never compared.
        uint32_t n = 0, undefined_count = 0;
        for (uint32_t p = 0; p < self->CountIndexProperties(); ++p) {
            JS_Property& entry = self->IndexPropertyAt(p);
            if (entry.GetIndex() >= length)
                break;
            JS_Value value;
            ES_EntryValue(context, entry.value, value);
            if (value.IsUndefined()) {
                ++undefined_count;
                continue;
            }
            if (!v.Push(value))
                return OutOfMemory(context);
            ++n;
        }
        for (uint32_t q = 0; q < n; ++q)
            if (!v.Push(JS_Value()))
                return OutOfMemory(context);
        Set(state, SLOT_COUNT, n);
        Set(state, SLOT_UNDEFINED, undefined_count);
        Set(state, SLOT_WIDTH, 1);
        Set(state, SLOT_LOW, 0);
        Set(state, SLOT_I, 0);
        Set(state, SLOT_J, 1);
        Set(state, SLOT_K, 0);
    } else if (state.child_status == ES_THROW || state.child_status == ES_ERROR) {
        return state.child_status;
    }
    if (state.values[SLOT_COMPARE].IsUndefined())
        return SortByText(context, state);
    return SortByFunction(context, state);
}
