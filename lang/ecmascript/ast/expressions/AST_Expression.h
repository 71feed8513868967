// lang/ecmascript/ast/expressions/AST_Expression.h
// The base of every expression node: evaluation as a resumable step, and the expression-statement behaviour all expressions share.
#pragma once

#include "lang/ecmascript/ast/statements/AST_Statement.h"

class ES_Object;
class JS_Value;

// How tightly an expression binds, loosest first. The printer puts an
// operand in parentheses when it binds more loosely than its place allows.
enum ES_PrintLevel : int {
    ES_PRINT_COMMA,
    ES_PRINT_ASSIGN,
    ES_PRINT_CONDITIONAL,
    ES_PRINT_LOGICAL_OR,
    ES_PRINT_LOGICAL_AND,
    ES_PRINT_BIT_OR,
    ES_PRINT_BIT_XOR,
    ES_PRINT_BIT_AND,
    ES_PRINT_EQUALITY,
    ES_PRINT_RELATIONAL,
    ES_PRINT_SHIFT,
    ES_PRINT_ADDITIVE,
    ES_PRINT_MULTIPLICATIVE,
    ES_PRINT_UNARY,
    ES_PRINT_POSTFIX,
    ES_PRINT_NEW,     // new without an argument list
    ES_PRINT_CALL,    // calls, and members of a call's result
    ES_PRINT_MEMBER,  // members, new with an argument list
    ES_PRINT_PRIMARY
};

// Where an expression's text stands, as flags.
enum ES_PrintPlace : int {
    // At the start of an expression statement: a leading "{" or "function"
    // would be read as a block or a declaration.
    ES_PLACE_STATEMENT_START = 1,
    // In the first part of a for head: a bare "in" would end it.
    ES_PLACE_NO_IN = 2
};

// The expressions whose evaluation is a single step without children.
enum ES_LeafKind : uint8_t {
    ES_LEAF_NONE,
    ES_LEAF_NAME,     // AST_Identifier
    ES_LEAF_LITERAL,  // AST_Literal
    ES_LEAF_THIS      // AST_This
};

// An expression is also a statement: executed as one it evaluates itself,
// reads the value through a reference, and completes with that value.
class AST_Expression : public AST_Statement {
public:
    AST_Expression() = default;

    // The expression statement.
    int Execute(ES_Context* context, JS_State& state) final;
    // The expression's text, then ";\n".
    void PrintStatement(ES_StringBuffer& buffer) final;

    // 0 or more: the next phase; negative: the completion status, with the
    // result (often a reference) on top of the state's values.
    virtual int Evaluate(ES_Context* context, JS_State& state) = 0;
    // Appends the expression's source text, with the parentheses and blanks
    // that make it read back as the same tree.
    void Print(ES_StringBuffer& buffer) { PrintAt(buffer, 0); }
    // Appends the text at a place (ES_PrintPlace flags).
    virtual void PrintAt(ES_StringBuffer& buffer, int place) = 0;
    // How tightly the printed expression binds (ES_PrintLevel).
    virtual int PrintLevel() const;

    // Appends operand where at least `level` is needed: in parentheses (free
    // of the place's rules inside them) when it binds more loosely.
    static void PrintOperand(ES_StringBuffer& buffer, AST_Expression* operand, int level, int place);
    // Appends "(" when wrap holds and returns wrap: the caller then closes
    // the parenthesis with CloseParenthesis.
    static bool OpenParenthesis(ES_StringBuffer& buffer, bool wrap);
    static void CloseParenthesis(ES_StringBuffer& buffer, bool wrapped);

    // The run loop ends an expression at once when a child completed
    // abruptly (continue, break, throw, error). An expression that must see
    // such a completion in the given state (a call taking back its
    // this-object) answers true.
    virtual bool TakesAbruptCompletion(const JS_State& state) const;

    // What kind of leaf the expression is (an ES_LeafKind): a leaf's whole
    // evaluation is one step that pushes one value and starts no child.
    uint8_t leaf_kind = ES_LEAF_NONE;
    // For a member access of leaves (a.b, a[b]): its steps (three, or five
    // with a key), which can run inside its parent's; 0 for anything else.
    uint8_t member_steps = 0;
    // For an operator of numbers whose operands are both names or literals
    // (a - 1, i < n): its steps (five), which can run inside its parent's;
    // 0 for anything else.
    uint8_t number_steps = 0;
    // For an expression of pure reads and number operators (names, literals,
    // this, members whose keys are such expressions, and "+", "-", "*", "/",
    // "%", the bitwise, shift and "<" ... ">=" operators over them): the
    // steps its evaluation takes when every operand is a number, at most
    // 255; 0 for anything else.
    uint8_t pure_steps = 0;
    // How often such an expression met an operand that is no number; past
    // kMaxPureMisses it runs in its own steps only.
    uint8_t pure_misses = 0;
    static constexpr uint8_t kMaxPureMisses = 16;
    // A pure member access evaluates to a reference: it runs at once only
    // where its value is read.
    bool pure_reference = false;

    // For an expression with pure_steps: its value, computed without steps
    // and without any effect (no host object is asked, no error reported),
    // when every operand is a number, every member's object an object of the
    // engine's own and every name found; false, with nothing changed,
    // otherwise.
    virtual bool EvaluatePure(ES_Context* context, JS_Value& value);
    // Notes that EvaluatePure answered false, and turns the way off after
    // kMaxPureMisses such answers (a string concatenation, say).
    void MissedPure()
    {
        if (++pure_misses >= kMaxPureMisses)
            pure_steps = 0;
    }
};

// The steps of an operand of a pure expression: 1 for a leaf, pure_steps
// for anything else (0: not pure).
inline uint32_t ES_PureSteps(const AST_Expression* operand)
{
    if (!operand)
        return 0;
    return operand->leaf_kind != ES_LEAF_NONE ? 1 : operand->pure_steps;
}
// The steps of an expression made of parts whose pure steps are a and b with
// `own` steps of its own; 0 when a part is not pure or the sum passes 255.
inline uint8_t ES_CombinePureSteps(uint32_t a, uint32_t b, uint32_t own)
{
    if (a == 0 || b == 0 || a + b + own > 255)
        return 0;
    return uint8_t(a + b + own);
}
// EvaluatePure of an operand, leaves included.
bool ES_PureValue(ES_Context* context, AST_Expression* operand, JS_Value& value);
// True when neither the object nor any object on its prototype chain is a
// host object with a handle: its lookups then ask nobody and change nothing.
bool ES_IsPureObject(ES_Object* object);

// Starts the evaluation of a child expression for the state, whose handler
// then returns (or goes on to) the phase that takes the child's value. A
// leaf child is evaluated at once when the budget has room for its step,
// which is charged to the budget, and so is a pure child whose operands turn
// out numbers (all its steps charged); any other child gets a state of its
// own.
// Either way the state then holds what the child's own step would have left
// it: the value on top, child status ES_NORMAL_VALUE. True when the value is
// there already.
bool ES_StartChild(ES_Context* context, JS_State& state, AST_Expression* child);

// ES_StartChild that also runs a leaf member access inside the state's step
// when the budget has room for its three steps. True when the child is
// complete: the state's child status is then ES_NORMAL_VALUE with the value
// on top, or ES_ERROR (reported; nothing pushed), and the handler returns
// its next phase as after a child's error.
bool ES_RunChild(ES_Context* context, JS_State& state, AST_Expression* child);

// Gives a child that is neither a leaf nor a member access of leaves its own
// state (the common case of the helpers below, kept out of their bodies).
void ES_PushChild(ES_Context* context, AST_Expression* child);
inline bool ES_RunsInOwnState(const AST_Expression* child)
{
    return child->leaf_kind == ES_LEAF_NONE && !(child->member_steps | child->number_steps | child->pure_steps);
}

// The helpers below for a child that can run inside the state's step.
bool ES_FinishChildInStep(ES_Context* context, JS_State& state, AST_Expression* child);
bool ES_FinishValueInStep(ES_Context* context, JS_State& state, AST_Expression* child);

// ES_StartChild, and true when the child's value is there and the budget
// also has room for the state's next step, which is charged: the handler
// then goes on to its next phase at once instead of returning it.
inline bool ES_FinishChildNow(ES_Context* context, JS_State& state, AST_Expression* child)
{
    if (ES_RunsInOwnState(child)) {
        ES_PushChild(context, child);
        return false;
    }
    return ES_FinishChildInStep(context, state, child);
}

// ES_FinishChildNow for a handler whose next phase begins by reading the
// child's value (GetValue): a name is then read in the same search that
// finds it, leaving the value instead of the reference.
inline bool ES_FinishValueNow(ES_Context* context, JS_State& state, AST_Expression* child)
{
    if (ES_RunsInOwnState(child)) {
        ES_PushChild(context, child);
        return false;
    }
    return ES_FinishValueInStep(context, state, child);
}
