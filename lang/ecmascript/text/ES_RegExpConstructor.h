// lang/ecmascript/text/ES_RegExpConstructor.h
// The RegExp constructor, the methods of RegExp.prototype, and the exec matching that String's pattern methods share.
#pragma once

#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/objects/ES_Function.h"
#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstdint>

class ES_RegExpObject;

// Room for the 2 * count capture numbers of a match: small patterns use the
// local array.
class ES_MatchCaptures {
public:
    explicit ES_MatchCaptures(uint32_t count)
    {
        if (2 * count > kLocal) {
            heap = static_cast<int32_t*>(ES_Malloc(sizeof(int32_t) * 2 * count));
            big = true;
        }
    }
    ~ES_MatchCaptures() { ES_Free(heap); }
    ES_MatchCaptures(const ES_MatchCaptures&) = delete;
    ES_MatchCaptures& operator=(const ES_MatchCaptures&) = delete;
    // Null when the room could not be had.
    int32_t* Get() { return big ? heap : local; }

private:
    static constexpr uint32_t kLocal = 32;
    int32_t local[kLocal] = {};
    int32_t* heap = nullptr;
    bool big = false;
};

class ES_RegExpConstructor : public ES_Function {
public:
    ES_RegExpConstructor(ES_Object* owner, ES_Object* prototype, JS_Identifier* name);

    // A RegExp argument without flags is returned as it is; otherwise as new.
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;

    // exec, test, toString.
    static const ES_BuiltinSpec kPrototypeMethods[];
    static const uint32_t kPrototypeMethodCount;
};

// exec with the lastIndex rule: a global expression starts at its
// "lastIndex" and sets it to the end of the match; a failed match sets it
// to 0. Returns 1 with the captures (2 * CaptureCount() numbers, -1 for a
// group without part) filled, 0 for no match, or a completion status after
// a thrown error (a RangeError when the match is too complex).
int ES_RegExpExec(ES_Context* context, JS_State& state, ES_RegExpObject* regexp, const JS_Value& text,
                  int32_t* captures);
// The exec result array: the matched texts (undefined for groups without
// part) with "index" and "input". Null without memory.
ES_Object* ES_MakeMatchArray(ES_Context* context, ES_RegExpObject* regexp, const JS_Value& text,
                             const int32_t* captures);
// Reads "lastIndex" as an integer, and puts it.
double ES_GetLastIndex(ES_RegExpObject* regexp);
void ES_PutLastIndex(ES_Context* context, ES_RegExpObject* regexp, double value);
// Throws the error of a match result that is neither a match nor none.
int ES_RegExpFailure(ES_Context* context, JS_State& state, int result);
