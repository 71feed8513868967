// tests/ecmascript/TreeBuilder.h
// Short constructors for hand-built syntax trees in engine tests, the way a parser would build them.
#pragma once

#include "lang/ecmascript/ast/expressions/binary/AST_AddExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_ArithmeticExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_ArrayLiteral.h"
#include "lang/ecmascript/ast/expressions/assignment/AST_AssignExpression.h"
#include "lang/ecmascript/ast/expressions/unary/AST_BitNotExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_BitwiseExpression.h"
#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/ast/statements/AST_BreakStatement.h"
#include "lang/ecmascript/ast/expressions/access/AST_CallExpression.h"
#include "lang/ecmascript/ast/statements/AST_CatchClause.h"
#include "lang/ecmascript/ast/expressions/binary/AST_CommaExpression.h"
#include "lang/ecmascript/ast/expressions/assignment/AST_CompoundAssignExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_ConditionalExpression.h"
#include "lang/ecmascript/ast/statements/AST_ContinueStatement.h"
#include "lang/ecmascript/ast/expressions/unary/AST_DeleteExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_EqualityExpression.h"
#include "lang/ecmascript/ast/statements/AST_ForInStatement.h"
#include "lang/ecmascript/ast/statements/AST_ForStatement.h"
#include "lang/ecmascript/ast/expressions/primary/AST_FunctionExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/ast/statements/AST_IfStatement.h"
#include "lang/ecmascript/ast/expressions/unary/AST_IncDecExpression.h"
#include "lang/ecmascript/ast/statements/AST_LabelledStatement.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"
#include "lang/ecmascript/ast/expressions/binary/AST_LogicalExpression.h"
#include "lang/ecmascript/ast/expressions/access/AST_MemberExpression.h"
#include "lang/ecmascript/ast/expressions/access/AST_NewExpression.h"
#include "lang/ecmascript/ast/expressions/unary/AST_NotExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_ObjectLiteral.h"
#include "lang/ecmascript/ast/expressions/binary/AST_RelationalExpression.h"
#include "lang/ecmascript/ast/statements/AST_ReturnStatement.h"
#include "lang/ecmascript/ast/expressions/binary/AST_ShiftExpression.h"
#include "lang/ecmascript/ast/statements/AST_SwitchStatement.h"
#include "lang/ecmascript/ast/expressions/primary/AST_This.h"
#include "lang/ecmascript/ast/statements/AST_ThrowStatement.h"
#include "lang/ecmascript/ast/statements/AST_TryStatement.h"
#include "lang/ecmascript/ast/expressions/unary/AST_TypeofExpression.h"
#include "lang/ecmascript/ast/expressions/unary/AST_UnarySignExpression.h"
#include "lang/ecmascript/ast/statements/AST_VarDeclarationList.h"
#include "lang/ecmascript/ast/statements/AST_VarStatement.h"
#include "lang/ecmascript/ast/statements/AST_VariableDeclaration.h"
#include "lang/ecmascript/ast/expressions/unary/AST_VoidExpression.h"
#include "lang/ecmascript/ast/statements/AST_WhileStatement.h"
#include "lang/ecmascript/ast/statements/AST_WithStatement.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace tb {

using E = AST_Expression*;
using S = AST_Statement*;

// The other helpers turn their names into identifiers through this call; ObjectLit is the
// exception and passes its property names on as raw text. Helpers whose name is optional (Fn,
// Break, Continue) test for null first and do not call it then.
inline JS_Identifier* I(const char* name)
{
    return JS_Identifier::Intern(name);
}

// A negative d still gives one literal node. Un("-", Num(5)) builds a sign node over a literal
// instead, so the two forms exercise different code.
inline E Num(double d)
{
    return new AST_Literal(JS_Value::Number(d));
}
inline E Str(const char* s)
{
    return new AST_Literal(JS_Value::String(s));
}
inline E Bool(bool b)
{
    return new AST_Literal(JS_Value::Boolean(b));
}
// A default-constructed JS_Value is the undefined value. This is a literal node, not a lookup of a
// variable called undefined.
inline E Undef()
{
    return new AST_Literal(JS_Value());
}
inline E Null()
{
    // A fresh JS_Value is undefined, so it has to be set to null before the literal is made.
    JS_Value v;
    v.SetNull();
    return new AST_Literal(v);
}
inline E Id(const char* name)
{
    return new AST_Identifier(I(name));
}
inline E This()
{
    return new AST_This();
}

// Binary operators by their source text.
inline E Bin(const std::string& op, E l, E r)
{
    // The position in this table is the operator code handed to the node, so the order is part of
    // the contract: 0 to 2 are bitwise, 3 to 6 arithmetic, 7 to 9 shifts. For example ">>>" is
    // found at 9 and gives AST_ShiftExpression(l, r, 9). "+" is left out because it has a node
    // class of its own below.
    static const char* const numeric[] = {"&", "^", "|", "-", "*", "/", "%", "<<", ">>", ">>>"};
    for (int i = 0; i < 10; ++i) {
        if (op == numeric[i]) {
            if (i <= 2)
                return new AST_BitwiseExpression(l, r, i);
            if (i <= 6)
                return new AST_ArithmeticExpression(l, r, i);
            return new AST_ShiftExpression(l, r, i);
        }
        // The compound form shares the code of its plain operator: "-=" matches at 3 and "<<=" at
        // 7. "<=" cannot match here, since "<" alone is not in the table.
        if (op == std::string(numeric[i]) + "=")
            return new AST_CompoundAssignExpression(l, r, i);
    }
    // Relations are numbered from 0 again, apart from the codes above: "<=" is 2 and "in" is 5.
    static const char* const relations[] = {"<", ">", "<=", ">=", "instanceof", "in"};
    for (int i = 0; i < 6; ++i)
        if (op == relations[i])
            return new AST_RelationalExpression(l, r, i);
    // A third separate numbering, in which "===" is 2. Reordering the entries would silently build
    // a different comparison.
    static const char* const equalities[] = {"==", "!=", "===", "!=="};
    for (int i = 0; i < 4; ++i)
        if (op == equalities[i])
            return new AST_EqualityExpression(l, r, i);
    // Adding and adding with assignment share one class; the flag is true for "+=".
    if (op == "+" || op == "+=")
        return new AST_AddExpression(l, r, op == "+=");
    if (op == "=")
        return new AST_AssignExpression(l, r);
    if (op == "&&" || op == "||")
        return new AST_LogicalExpression(l, r, op == "&&");
    if (op == ",")
        return new AST_CommaExpression(l, r);
    // Text that matches no operator gives null without any message, so a mistyped operator in a
    // test turns up as a null child of the parent node.
    return nullptr;
}

// Unary operators: "-", "+", "~", "!", "typeof", "delete", "void", "++x",
// "--x", "x++", "x--".
inline E Un(const std::string& op, E e)
{
    // The flag is true for plus and false for minus.
    if (op == "-" || op == "+")
        return new AST_UnarySignExpression(e, op == "+");
    if (op == "~")
        return new AST_BitNotExpression(e);
    if (op == "!")
        return new AST_NotExpression(e);
    if (op == "typeof")
        return new AST_TypeofExpression(e);
    if (op == "delete")
        return new AST_DeleteExpression(e);
    if (op == "void")
        return new AST_VoidExpression(e);
    // The x only marks where the operand stands. The first flag is true for an increment, the
    // second for the prefix form: "++x" gives true, true and "x--" gives false, false.
    if (op == "++x" || op == "--x" || op == "x++" || op == "x--")
        return new AST_IncDecExpression(e, op.find("++") != std::string::npos, op[0] != 'x');
    return nullptr;
}

// "" + e1 + e2 + ...: the texts of the values joined.
inline E Cat(std::initializer_list<E> values)
{
    // Starting from a string literal makes each following + join text, so Num(1) and Num(2) are
    // strung together rather than added to 3. The tree leans left, and an empty list gives just
    // this literal.
    E joined = Str("");
    for (E e : values)
        joined = Bin("+", joined, e);
    return joined;
}

// Takes a plain variable name as the target. An assignment to a property is built with Bin("=",
// Dot(...), value).
inline E Assign(const char* name, E value)
{
    return new AST_AssignExpression(Id(name), value);
}
inline E Cond(E c, E t, E e)
{
    return new AST_ConditionalExpression(c, t, e);
}
// Dot fixes the property name as an identifier while the tree is built. Index below uses the same
// node class but gives it an expression as the key.
inline E Dot(E object, const char* name)
{
    return new AST_MemberExpression(object, I(name));
}
inline E Index(E object, E key)
{
    return new AST_MemberExpression(object, key);
}
// Arguments are added in list order. A method call is written with a Dot or Index node as the
// callee.
inline E Call(E callee, std::initializer_list<E> arguments = {})
{
    auto* call = new AST_CallExpression(callee);
    for (E a : arguments)
        call->AddArgument(a);
    return call;
}
// with_list goes straight to the node and is not checked against the arguments: New(c, {a}, false)
// still adds a.
inline E New(E constructor, std::initializer_list<E> arguments, bool with_list = true)
{
    auto* n = new AST_NewExpression(constructor, with_list);
    for (E a : arguments)
        n->AddArgument(a);
    return n;
}
inline E ObjectLit(std::initializer_list<std::pair<const char*, E>> properties)
{
    auto* o = new AST_ObjectLiteral();
    for (const auto& p : properties)
        o->AddProperty(p.first, p.second);
    return o;
}
// An array literal; null elements are elided.
inline E ArrayLit(std::initializer_list<E> elements)
{
    // A null element goes through AddElement like the others, so it keeps its turn in the order.
    auto* a = new AST_ArrayLiteral();
    for (E e : elements)
        a->AddElement(e);
    return a;
}

// An empty list still gives a block, not null, so Code and Declare set a body even for a function
// without statements.
inline AST_Block* Block(std::initializer_list<S> statements)
{
    auto* b = new AST_Block();
    for (S s : statements)
        b->AddStatement(s);
    return b;
}

// A function's code: parameters, variables declared with var, nested
// function declarations (name and code) and statements.
inline ES_FunctionCode* Code(std::initializer_list<const char*> parameters, std::initializer_list<S> statements,
                             std::initializer_list<const char*> variables = {},
                             std::initializer_list<ES_FunctionDeclaration*> declarations = {})
{
    // Nothing here collects names from the statements: a Var statement that declares x does not
    // add x to the variables, so the caller lists it as well.
    auto* code = new ES_FunctionCode();
    for (const char* p : parameters)
        code->AddParameter(I(p));
    for (const char* v : variables)
        code->AddVariable(I(v));
    for (ES_FunctionDeclaration* d : declarations)
        code->AddFunctionDeclaration(d);
    code->SetBody(Block(statements));
    return code;
}
// Makes an entry for the declarations list of Code. It offers no variables or nested declarations
// of its own; a test that needs them has to add them to the returned object.
inline ES_FunctionDeclaration* Declare(const char* name, std::initializer_list<const char*> parameters,
                                       std::initializer_list<S> statements)
{
    auto* d = new ES_FunctionDeclaration(I(name));
    for (const char* p : parameters)
        d->AddParameter(I(p));
    d->SetBody(Block(statements));
    return d;
}
// A null name makes an anonymous function expression. The code comes ready made from Code.
inline E Fn(const char* name, ES_FunctionCode* code)
{
    return new AST_FunctionExpression(name ? I(name) : nullptr, code);
}

// Leaving out e, or passing null, means there is no else branch.
inline S If(E c, S t, S e = nullptr)
{
    return new AST_IfStatement(c, t, e);
}
inline S While(E c, S body)
{
    return new AST_WhileStatement(c, body, true);
}
// The same node class as While, told apart only by the last flag. The parameters follow the order
// of the source text, body first, but the node takes the condition first.
inline S DoWhile(S body, E c)
{
    return new AST_WhileStatement(c, body, false);
}
// init is an expression, so a loop header that declares a variable takes a Decl, not the statement
// from Var. var_flag is passed on as given and not worked out from init.
inline S For(E init, E cond, E update, S body, bool var_flag = false)
{
    return new AST_ForStatement(init, cond, update, body, var_flag);
}
inline S ForIn(E target, E object, S body, bool var_flag = false)
{
    return new AST_ForInStatement(target, object, body, var_flag);
}
inline S Break(const char* label = nullptr)
{
    return new AST_BreakStatement(label ? I(label) : nullptr);
}
inline S Continue(const char* label = nullptr)
{
    return new AST_ContinueStatement(label ? I(label) : nullptr);
}
// A null expression stands for a return without a value.
inline S Return(E e = nullptr)
{
    return new AST_ReturnStatement(e);
}
inline S Throw(E e)
{
    return new AST_ThrowStatement(e);
}
inline S Label(const char* name, S s)
{
    return new AST_LabelledStatement(I(name), s);
}
inline S With(E object, S body)
{
    return new AST_WithStatement(object, body);
}
inline E Decl(const char* name, E init = nullptr)
{
    // The cast is unchecked and relies on Id always making an AST_Identifier. If Id returned
    // another node type, this would still compile but misread the object.
    return new AST_VariableDeclaration(static_cast<AST_Identifier*>(Id(name)), init);
}
inline S Var(std::initializer_list<E> declarations)
{
    // Folds the declarations to the left: a, b, c become List(List(a, b), c), while a single one
    // stays bare without a list node. An empty list would hand null to the statement, so pass at
    // least one.
    E list = nullptr;
    for (E d : declarations)
        list = list ? new AST_VarDeclarationList(list, d) : d;
    return new AST_VarStatement(list);
}
// A try statement with catch clauses {name, block} and an optional finally.
inline S Try(S block, std::initializer_list<std::pair<const char*, S>> catches, S finally_block = nullptr)
{
    // Clauses are added in list order, and there may be several. With an empty list and a finally
    // block this is a plain try/finally.
    auto* t = new AST_TryStatement(block, finally_block);
    for (const auto& c : catches)
        t->AddCatchClause(new AST_CatchClause(I(c.first), c.second));
    return t;
}
// A switch; a clause with a null case expression is the default clause.
inline S Switch(E discriminant, std::initializer_list<std::pair<E, S>> clauses)
{
    auto* s = new AST_SwitchStatement(discriminant);
    // Clauses keep their list order, so the default may stand between two cases, which matters
    // when control falls through. Each clause takes one statement; use Block for more.
    for (const auto& c : clauses) {
        if (c.first)
            s->AddCaseClause(c.first, c.second);
        else
            s->AddDefaultClause(c.second);
    }
    return s;
}

}  // namespace tb
