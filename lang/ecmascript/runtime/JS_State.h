// lang/ecmascript/runtime/JS_State.h
// One resumable evaluation step on a context's state stack, its kinds, and the completion statuses steps end with.
#pragma once

#include "lang/ecmascript/builtins/ES_NewArray.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstdint>

class AST_Expression;
class AST_Statement;
class ES_Object;

// How a step ends. A handler's return value of 0 or more is instead the
// phase at which the state is to be called again.
enum ES_Completion : int {
    ES_NORMAL = -1,          // normal completion without value
    ES_NORMAL_VALUE = -2,    // normal completion with value
    ES_RETURN = -3,          // return (with value)
    ES_CONTINUE = -4,        // continue without value
    ES_CONTINUE_VALUE = -5,  // continue with value
    ES_BREAK = -6,           // break without value
    ES_BREAK_VALUE = -7,     // break with value
    ES_THROW = -8,           // throw; the value is the exception
    ES_ERROR = -9            // error, already reported to the host
};

// True for the statuses that hand a value to the parent state.
inline bool ES_CompletionHasValue(int status)
{
    // One bit per status, -status: 2 normal with value, 3 return, 5 continue
    // with value, 7 break with value, 8 throw.
    constexpr uint32_t kWithValue = (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7) | (1u << 8);
    return status < 0 && status >= ES_ERROR && (kWithValue >> uint32_t(-status)) & 1u;
}

// Which handler runs a state.
enum ES_StateKind : uint32_t {
    ES_KIND_STATEMENT = 0,       // Execute of the statement
    ES_KIND_EXPRESSION = 1,      // Evaluate of the expression
    ES_KIND_TO_STRING = 2,       // ToString of the parent's value at the index
    ES_KIND_TO_NUMBER_HINT = 3,  // ToPrimitive, hint Number
    ES_KIND_TO_PRIMITIVE = 4,    // ToPrimitive, no hint
    ES_KIND_TO_STRING_HINT = 5,  // ToPrimitive, hint String
    ES_KIND_CALL = 6,            // Call of the function object
    ES_KIND_CONSTRUCT = 7        // Construct of the function object
};

// One step in progress. A blank state (what a push onto the state stack
// leaves on top) has no values, phase 0 and child status -2; the pusher then
// sets the kind and the operand.
class JS_State {
public:
    JS_State() = default;

    void SetStatement(AST_Statement* statement)
    {
        kind = ES_KIND_STATEMENT;
        operand.statement = statement;
    }
    void SetExpression(AST_Expression* expression)
    {
        kind = ES_KIND_EXPRESSION;
        operand.expression = expression;
    }
    // Kinds 2 to 5: the operand is an index into the parent's values.
    void SetConversion(ES_StateKind conversion_kind, uint32_t value_index)
    {
        kind = conversion_kind;
        operand.index = value_index;
    }
    // Kinds 6 and 7. The state holds a reference to the function while it
    // runs, so that a function that deletes the last property naming it is
    // not freed under its own call.
    void SetFunction(ES_StateKind call_kind, ES_Object* function)
    {
        kind = call_kind;
        operand.function = function;
        holder.SetObject(function);
    }

    // Makes the state blank again (as a push leaves it), keeping the
    // storage of its value stack.
    void Reset()
    {
        ResetValues();
        holder.SetUndefined();
    }
    // Reset for a state that holds no function (every kind but 6 and 7):
    // its holder is still undefined.
    void ResetValues()
    {
        values.Clear();
        phase = 0;
        child_status = ES_NORMAL_VALUE;
        kind = ES_KIND_STATEMENT;
        operand.statement = nullptr;
    }

    AST_Statement* GetStatement() const { return operand.statement; }
    AST_Expression* GetExpression() const { return operand.expression; }
    uint32_t GetIndex() const { return operand.index; }
    ES_Object* GetFunction() const { return operand.function; }

    NewStack<JS_Value> values;
    // Several steps keep an element index in their phase (the statement of a
    // block, the clause of a switch, the element of a literal, the key of a
    // for-in loop), so it holds any count of 32 bits.
    int32_t phase = 0;
    int32_t child_status = ES_NORMAL_VALUE;
    uint32_t kind = ES_KIND_STATEMENT;

private:
    JS_Value holder;
    union {
        AST_Statement* statement;
        AST_Expression* expression;
        ES_Object* function;
        uint32_t index;
    } operand {nullptr};
    // Pads a state to 64 bytes, so that the run loop finds a state on the
    // stack by a shift instead of a multiplication.
    uint64_t padding = 0;
};

static_assert(sizeof(JS_State) == 64, "a state is 64 bytes");
