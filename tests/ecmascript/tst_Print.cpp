// tests/ecmascript/tst_Print.cpp
// Every syntax-tree node printed back as source text.
#include "TreeBuilder.h"

#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"
#include "lang/ecmascript/runtime/JS_State.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace tb;

// A row of the tables below. The test calls build, prints the tree it returns and compares the
// output with text to the last newline. The name field becomes the gtest case name, so it must be
// unique within its table and hold only characters gtest accepts there.
struct PrintCase {
    const char* name;
    // A function rather than a finished node: the static tables hold no trees, and each test run
    // builds a fresh one that it can own and delete.
    std::function<S()> build;
    const char* text;
};

// gtest uses this operator to describe the parameter when a test fails; without it the message
// would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const PrintCase& c)
{
    return out << c.name;
}

class Print : public ::testing::TestWithParam<PrintCase> {};

// The unique_ptr deletes the root once the comparison is done. The buffer is read as a C string,
// so the comparison would stop at a NUL character in the output.
TEST_P(Print, WritesSourceText)
{
    std::unique_ptr<AST_Statement> node(GetParam().build());
    ES_StringBuffer buffer;
    node->PrintStatement(buffer);
    EXPECT_EQ(std::string(buffer.Text()), GetParam().text);
}

// An expression printed as itself (without the statement's ";\n").
S Expr(E e)
{
    // Gives an expression the statement interface that PrintCase::build must return, by forwarding
    // PrintStatement to the expression's own Print. It owns e and deletes it. Execute exists only
    // to satisfy the base class and evaluates nothing.
    struct Printed : AST_Statement {
        explicit Printed(E e) : e(e) {}
        ~Printed() override { delete e; }
        int Execute(ES_Context*, JS_State&) override { return ES_NORMAL; }
        void PrintStatement(ES_StringBuffer& buffer) override { e->Print(buffer); }
        E e;
    };
    return new Printed(e);
}

// The texts fix every space and newline. A null body prints as a lone semicolon after if, while or
// for, whereas an empty Block prints its braces. The do-while row ends at its semicolon with no
// newline, unlike the other simple statements.
const PrintCase kStatements[] = {
    {"ExpressionStatement", [] { return Assign("x", Num(1)); }, "x = 1;\n"},
    {"Block",
     [] {
         return Block({Id("a"), Id("b")});
     },
     "{\na;\nb;\n}\n"},
    {"EmptyBlock", [] { return Block({}); }, "{\n}\n"},
    {"Var",
     [] {
         // A Decl without a second argument prints as the bare name, so b gets no equals sign.
         return Var({Decl("a", Num(1)), Decl("b"), Decl("c", Str("s"))});
     },
     "var a = 1, b, c = \"s\";\n"},
    {"If", [] { return If(Id("c"), Id("t")); }, "if (c)\nt;\n"},
    {"IfElse", [] { return If(Id("c"), Id("t"), Id("e")); }, "if (c)\nt;\nelse\ne;\n"},
    {"IfWithEmptyThen", [] { return If(Id("c"), nullptr, Id("e")); }, "if (c)\n;\nelse\ne;\n"},
    {"While", [] { return While(Id("c"), Block({Break()})); }, "while (c){\nbreak;\n}\n"},
    {"DoWhile", [] { return DoWhile(Un("x++", Id("x")), Bin("<", Id("x"), Num(3))); }, "do x++;\nwhile (x < 3);"},
    {"For", [] { return For(Assign("i", Num(0)), Bin("<", Id("i"), Num(2)), Un("++x", Id("i")), Continue()); },
     "for (i = 0; i < 2; ++i)\ncontinue;\n"},
    {"ForVarWithoutParts", [] { return For(Decl("i"), nullptr, nullptr, nullptr, true); }, "for (var i; ; )\n;\n"},
    {"ForIn", [] { return ForIn(Id("k"), Id("o"), Id("k")); }, "for (k in o)\nk;\n"},
    {"ForInVar", [] { return ForIn(Decl("k"), Id("o"), nullptr, true); }, "for (var k in o)\n;\n"},
    {"LabelledBreakAndContinue",
     [] {
         return Label("L", Block({Break("L"), Continue("L"), Break(), Continue()}));
     },
     "L : {\nbreak L;\ncontinue L;\nbreak;\ncontinue;\n}\n"},
    {"Return", [] { return Return(Id("v")); }, "return v;\n"},
    {"ReturnWithoutValue", [] { return Return(); }, "return ;\n"},
    {"With", [] { return With(Id("o"), Id("x")); }, "with (o)x;\n"},
    {"Switch",
     [] {
         // Each clause is a pair of test and body. A null test makes the default clause, which may
         // stand between cases, and a null body prints nothing, so the closing brace directly
         // follows the last colon and space.
         return Switch(Id("x"), {{Num(1), Id("a")}, {nullptr, Break()}, {Str("2"), nullptr}});
     },
     "switch (x) {\ncase 1: a;\ndefault: break;\ncase \"2\": }\n"},
    {"Throw", [] { return Throw(Str("e")); }, "throw \"e\";\n"},
    {"TryCatchFinally",
     [] {
         return Try(Block({Id("a")}), {{"e", Block({Id("b")})}}, Block({Id("c")}));
     },
     "try {\na;\n}\ncatch (e) {\nb;\n}\nfinally {\nc;\n}\n"},
    {"TryWithoutFinally",
     [] {
         // Here the catch body is null, yet the braces must still be printed, because the grammar
         // requires a block after catch (e).
         return Try(Block({}), {{"e", nullptr}});
     },
     "try {\n}\ncatch (e) {\n}\n"},
};

INSTANTIATE_TEST_SUITE_P(Statements, Print, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

// Parentheses are expected only where the tree's shape needs them: Bin("*", Bin("+", a, b), c)
// must print as (a + b) * c, while the left-nested shifts print with none.
const PrintCase kExpressions[] = {
    {"UnarySigns", [] { return Expr(Bin("+", Un("-", Id("a")), Un("+", Id("b")))); }, "-a + +b"},
    {"BitNotAndNot", [] { return Expr(Bin("&&", Un("~", Id("a")), Un("!", Id("b")))); }, "~a && !b"},
    {"IncDec", [] { return Expr(Bin(",", Bin(",", Un("++x", Id("a")), Un("x--", Id("b"))), Un("--x", Id("c")))); },
     "++a, b--, --c"},
    {"TypeofEquality", [] { return Expr(Bin("==", Un("typeof", Id("x")), Str("y"))); }, "typeof x == \"y\""},
    {"DeleteAndVoid", [] { return Expr(Bin("||", Un("delete", Dot(Id("o"), "p")), Un("void", Num(0)))); },
     "delete o.p || void(0)"},
    {"Arithmetic",
     [] { return Expr(Bin("%", Bin("/", Bin("*", Bin("-", Id("a"), Id("b")), Id("c")), Id("d")), Id("e"))); },
     "(a - b) * c / d % e"},
    {"Grouping", [] { return Expr(Bin("*", Bin("+", Id("a"), Id("b")), Id("c"))); }, "(a + b) * c"},
    {"Shifts", [] { return Expr(Bin(">>>", Bin(">>", Bin("<<", Id("a"), Num(1)), Num(2)), Num(3))); },
     "a << 1 >> 2 >>> 3"},
    {"Bitwise", [] { return Expr(Bin("|", Bin("^", Bin("&", Id("a"), Id("b")), Id("c")), Id("d"))); }, "a & b ^ c | d"},
    {"Assignments",
     [] {
         // Each pass makes the tree so far the left operand of a new comma node, so the result is
         // one left-nested chain of twelve assignments, which needs no parentheses.
         E e = Bin("=", Id("a"), Id("b"));
         for (const char* op : {"+=", "&=", "^=", "|=", "-=", "*=", "/=", "%=", "<<=", ">>=", ">>>="})
             e = Bin(",", e, Bin(op, Id("x"), Num(1)));
         return Expr(e);
     },
     "a = b, x += 1, x &= 1, x ^= 1, x |= 1, x -= 1, x *= 1, x /= 1, x %= 1, x <<= 1, x >>= 1, x >>>= 1"},
    {"Relations",
     [] {
         // Again a left-nested chain. The order of the operators matters: the relational ones come
         // before the equality ones, which bind more loosely, so no left operand needs
         // parentheses. With != placed before <=, the expected text would have to change.
         E e = Bin("<", Id("a"), Id("b"));
         for (const char* op : {">", "<=", ">=", "instanceof", "in", "!=", "===", "!=="})
             e = Bin(op, e, Id("b"));
         return Expr(e);
     },
     "a < b > b <= b >= b instanceof b in b != b === b !== b"},
    {"Conditional", [] { return Expr(Cond(Id("c"), Num(1), Num(2))); }, "c ? 1 : 2"},
    {"Literals",
     [] {
         // The nullptr element is a hole and prints as nothing between its commas, unlike Undef(),
         // which prints the word undefined.
         return Expr(ArrayLit({Num(1.5), Str("s"), Bool(true), Bool(false), Null(), Undef(), nullptr, This()}));
     },
     "[1.5, \"s\", true, false, null, undefined, , this]"},
    {"ObjectLiteral",
     [] {
         return Expr(ObjectLit({{"a", Num(1)}, {"b", Id("x")}}));
     },
     "{a : 1, b : x}"},
    {"Members", [] { return Expr(Index(Dot(Id("o"), "p"), Str("k"))); }, "o.p[\"k\"]"},
    {"Calls",
     [] {
         return Expr(Call(Dot(Id("o"), "m"), {Num(1), Id("x")}));
     },
     "o.m(1, x)"},
    {"CallWithoutArguments", [] { return Expr(Call(Id("f"))); }, "f()"},
    {"New", [] { return Expr(Bin(",", New(Id("F"), {Num(1)}), New(Id("G"), {}, false))); }, "new F(1), new G"},
    {"NewWithEmptyList", [] { return Expr(New(Id("F"), {})); }, "new F()"},
    {"FunctionExpression",
     [] {
         // The text of a function expression ends with a newline after its closing brace, even
         // inside an expression.
         return Expr(Fn("f", Code({"a", "b"}, {Return(Bin("+", Id("a"), Id("b")))})));
     },
     "function f(a, b) {\nreturn a + b;\n}\n"},
    {"AnonymousFunction", [] { return Expr(Fn(nullptr, Code({}, {}))); }, "function () {\n}\n"},
};

// The same fixture is instantiated a second time under another prefix, so a name may occur in both
// tables without a clash.
INSTANTIATE_TEST_SUITE_P(Expressions, Print, ::testing::ValuesIn(kExpressions),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers three outcomes of AppendSourceText: a function with code prints its parameters and body,
// a native one prints a [native code] mark in place of a body, and a script function made without
// code prints only a header.
TEST(FunctionSource, ScriptAndNativeForms)
{
    ES_GlobalObject global;
    ES_FunctionCode* code = Code({"x", "y"}, {Return(Id("x"))});
    Stack<ES_Object*> no_scope;
    // The code is built without a name, so the name in the expected text comes from this
    // constructor's last argument.
    auto* script = new ES_ScriptFunction(&global, nullptr, nullptr, no_scope, code, I("named"));
    JS_Value hold = JS_Value::Object(script);
    ES_StringBuffer text;
    script->AppendSourceText(text);
    EXPECT_STREQ(text.Text(), "function named(x, y) {\nreturn x;\n}\n");
    auto* native = new ES_Function(&global, nullptr, I("builtin"));
    JS_Value hold_native = JS_Value::Object(native);
    ES_StringBuffer native_text;
    native->AppendSourceText(native_text);
    EXPECT_STREQ(native_text.Text(), "function builtin() [native code]");
    // With neither code nor name, the output stops after the empty parameter list and one space,
    // with no braces.
    auto* empty = new ES_ScriptFunction(&global, nullptr, nullptr);
    JS_Value hold_empty = JS_Value::Object(empty);
    ES_StringBuffer empty_text;
    empty->AppendSourceText(empty_text);
    EXPECT_STREQ(empty_text.Text(), "function () ");
}

}  // namespace
