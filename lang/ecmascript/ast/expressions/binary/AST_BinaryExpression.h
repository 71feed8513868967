// lang/ecmascript/ast/expressions/binary/AST_BinaryExpression.h
// The base of the operators with two operands, and the operator codes they share.
#pragma once

#include "lang/ecmascript/ast/expressions/AST_Expression.h"

#include <cstdint>

class JS_Value;

// One numbering for the arithmetic, shift, bitwise and compound assignment
// operators ("+" and "+=" are AST_AddExpression).
enum ES_BinaryOperator : int {
    ES_OP_BIT_AND = 0,              // &
    ES_OP_BIT_XOR = 1,              // ^
    ES_OP_BIT_OR = 2,               // |
    ES_OP_SUBTRACT = 3,             // -
    ES_OP_MULTIPLY = 4,             // *
    ES_OP_DIVIDE = 5,               // /
    ES_OP_REMAINDER = 6,            // %
    ES_OP_SHIFT_LEFT = 7,           // <<
    ES_OP_SHIFT_RIGHT = 8,          // >>
    ES_OP_SHIFT_RIGHT_UNSIGNED = 9  // >>>
};

enum ES_Relation : int {
    ES_REL_LESS = 0,           // <
    ES_REL_GREATER = 1,        // >
    ES_REL_LESS_EQUAL = 2,     // <=
    ES_REL_GREATER_EQUAL = 3,  // >=
    ES_REL_INSTANCEOF = 4,
    ES_REL_IN = 5
};

enum ES_Equality : int {
    ES_EQ_EQUAL = 0,            // ==
    ES_EQ_NOT_EQUAL = 1,        // !=
    ES_EQ_STRICT_EQUAL = 2,     // ===
    ES_EQ_STRICT_NOT_EQUAL = 3  // !==
};

class AST_BinaryExpression : public AST_Expression {
public:
    // Both operands owned.
    AST_BinaryExpression(AST_Expression* left, AST_Expression* right) : left(left), right(right) {}
    ~AST_BinaryExpression() override;

    // For an operator of numbers (number_steps): its steps inside the
    // parent's step, charged to the budget, which the caller has checked has
    // room for them, with room for one more value in the parent and one more
    // state. True when complete: the parent's child status is then
    // ES_NORMAL_VALUE with the result on top, or ES_ERROR (reported). When an
    // operand is no number, the operator goes on in a state of its own at the
    // phase that reads the right operand, and the answer is false.
    bool EvaluateNumbersAtOnce(ES_Context* context, JS_State& parent);

protected:
    // Appends left, the operator text, right, for an operator that groups to
    // the left at its own PrintLevel.
    void PrintOperator(ES_StringBuffer& buffer, const char* operator_text, int place);
    // The same for an assignment: the target a left-hand side, the value an
    // assignment expression (they group to the right).
    void PrintAssignment(ES_StringBuffer& buffer, const char* operator_text, int place);
    // The first steps of the operators that need the values of both
    // operands: the left (phase 0), then the right (phase 1). Returns the
    // phase to return while an operand is evaluated, ES_ERROR, or 0 (called
    // again at phase 2) when values 0 and 1 are the operands' values.
    int EvaluateOperands(ES_Context* context, JS_State& state);
    // The steps shared by "+" and the compound assignments: evaluate the
    // left (its reference stays in value 0, its value goes to value 1), the
    // right (value 2), and the primitives of both with the given conversion
    // kind (values 3 and 4). Returns a phase or a status, or 0 when values 3
    // and 4 are ready.
    int EvaluateTargetOperands(ES_Context* context, JS_State& state, uint32_t hint);
    // Sets number_steps when both operands are names or literals: the
    // operator's start, each operand's step and the step that reads it.
    void AllowNumbersAtOnce();
    // Sets pure_steps when both operands are pure: their steps, the
    // operator's start and the two steps that read them.
    void AllowPure() { pure_steps = ES_CombinePureSteps(ES_PureSteps(left), ES_PureSteps(right), 3); }
    // The values of both operands for EvaluatePure, when both are numbers.
    bool PureNumbers(ES_Context* context, double& l, double& r);
    // The result of the operator for two numbers (operators of numbers only).
    virtual void ApplyToNumbers(double l, double r, JS_Value& result) const;

    AST_Expression* left;
    AST_Expression* right;
};

// Applies an operator of the shared numbering to two numbers.
double ES_ApplyBinaryOperator(int op, double left, double right);
