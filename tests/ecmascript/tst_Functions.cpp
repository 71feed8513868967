// tests/ecmascript/tst_Functions.cpp
// Function objects: native entry points, argument conversion by signature, arguments links, instanceof and own properties.
#include "ScriptRunner.h"
#include "TreeBuilder.h"

#include "lang/ecmascript/runtime/objects/ES_NativeFunction.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"

#include <memory>
#include <string>

namespace {

using namespace tb;

// DescribeArguments reads this while the script calls it, so a test must set it before RunProgram.
// The value stays after a test ends, which is why the tests that call "describe" set it again for
// themselves.
const char* g_signature = "";

// Converts its arguments by g_signature with the selector as the letter
// limit and returns them described as "type:text" separated by "|".
int DescribeArguments(ES_Context* context, JS_State& caller, JS_State& state, int selector)
{
    // Converting an object calls its script methods, which can throw. A nonzero result goes
    // straight back to the caller, so the text below is built from converted arguments and not
    // from half-converted ones.
    int r = ConvertArguments(context, caller, state, g_signature, uint32_t(selector));
    if (r != 0)
        return r;
    std::string text;
    // With the signature "nn" and limit 2, the values 3, 1, o and "x" give "n:3|n:1|o:object|s:x".
    // An object is shown by a fixed word, because turning it into text here would need its own
    // script methods again.
    for (uint32_t i = 0; i < state.values.Size(); ++i) {
        const JS_Value& v = state.values[i];
        const char* type = v.IsNumber() ? "n" : v.IsString() ? "s" : v.IsBoolean() ? "b" : v.IsObject() ? "o" : "?";
        text += (i ? "|" : "") + std::string(type) + ":" + (v.IsObject() ? "object" : ToStringCopy(v).GetStringText());
    }
    // The arguments sit where the result is expected, so they are cleared first and the
    // description is left as the single value.
    state.values.Clear();
    state.values.Push(JS_Value::String(text.c_str()));
    return ES_RETURN;
}

// Gives RunProgram a hook that adds the native function "describe" to a fresh global object. The
// limit is captured by value because the hook runs after this function has returned. It reaches
// DescribeArguments as the selector, while the 3 before it is the "length" that scripts see.
std::function<void(ES_GlobalObject*)> InstallDescribe(int limit)
{
    return [limit](ES_GlobalObject* global) {
        auto* f = new ES_NativeFunction(global, global->GetStandardObject(ES_STANDARD_FUNCTION), &DescribeArguments,
                                        I("describe"), 3, limit);
        ES_Object::PutByText(global, nullptr, "describe", JS_Value::Object(f), nullptr, false, false, false);
    };
}

// One signature and letter limit, with the text DescribeArguments must give for the four fixed
// arguments of the test.
struct SignatureCase {
    const char* signature;
    int limit;
    const char* expected;
};

class ConvertArgumentsTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(ConvertArgumentsTest, ConvertsByLetterUpToTheLimit)
{
    g_signature = GetParam().signature;
    // describe("3", true, o, "x") where o.valueOf gives 8 and o.toString "T".
    std::unique_ptr<AST_Statement> program(Block({
        Assign("o",
               ObjectLit({{"valueOf", Fn(nullptr, Code({}, {Return(Num(8))}))},
                          {"toString", Fn(nullptr, Code({}, {Return(Str("T"))}))}})),
        Call(Id("describe"), {Str("3"), Bool(true), Id("o"), Str("x")}),
    }));
    // The same tree is run three times under different budgets and must give the same text, so a
    // conversion that calls valueOf or toString may not depend on how the run is divided. The tree
    // stays owned by the unique_ptr between the runs.
    for (int32_t budget : {10000, 0, 1}) {
        EXPECT_EQ(RunProgram(program.get(), budget, nullptr, InstallDescribe(GetParam().limit)), GetParam().expected)
            << GetParam().signature << " limit " << GetParam().limit << " budget " << budget;
    }
}

// The expected texts fit one rule: argument i uses the letter at the smaller of i and the limit,
// and a position past the end of the signature changes nothing. For "sn" with limit 1, "3" takes s
// and the other three take n, so o gives 8 and "x" gives NaN. For "nn" with limit 2, the third and
// fourth arguments fall past the end and stay as they were. Signature and limit together keep the
// case names distinct.
INSTANTIATE_TEST_SUITE_P(
    Signatures, ConvertArgumentsTest,
    ::testing::Values(SignatureCase {"nnnn", 4, "n:3|n:1|n:8|n:NaN"}, SignatureCase {"ssss", 4, "s:3|s:true|s:T|s:x"},
                      SignatureCase {"bbbb", 4, "b:true|b:true|b:true|b:true"},
                      SignatureCase {"nn", 2, "n:3|n:1|o:object|s:x"},  // beyond the signature: unchanged
                      SignatureCase {"sn", 1, "s:3|n:1|n:8|n:NaN"},     // the last letter applies to the rest
                      SignatureCase {"n", 0, "n:3|n:1|n:8|n:NaN"},
                      SignatureCase {"xs", 2,
                                     "s:3|s:true|o:object|s:x"},  // unknown letters leave arguments as they are
                      SignatureCase {"snbs", 4, "s:3|n:1|b:true|s:x"}),
    [](const auto& info) { return std::string(info.param.signature) + "_limit_" + std::to_string(info.param.limit); });

TEST(ConvertArguments, AThrowingConversionEndsTheCall)
{
    // Here the second argument throws after the first has been converted. The catch block sees the
    // thrown "no", and no description is returned.
    g_signature = "nn";
    std::unique_ptr<AST_Statement> program(Block({
        Assign("bad", ObjectLit({{"valueOf", Fn(nullptr, Code({}, {Throw(Str("no"))}))}})),
        Try(Block({Call(Id("describe"), {Num(1), Id("bad")})}), {{"e", Block({Bin("+", Str("caught "), Id("e"))})}}),
    }));
    EXPECT_EQ(RunProgram(program.get(), 0, nullptr, InstallDescribe(2)), "caught no");
    // The same with no try around the call and with the throw in the first argument, so the value
    // leaves the program and RunProgram reports it as uncaught.
    std::unique_ptr<AST_Statement> first(Block({
        Assign("bad", ObjectLit({{"valueOf", Fn(nullptr, Code({}, {Throw(Str("first"))}))}})),
        Call(Id("describe"), {Id("bad"), Num(1)}),
    }));
    EXPECT_EQ(RunProgram(first.get(), 0, nullptr, InstallDescribe(2)), "uncaught first");
}

TEST(ConvertArguments, NoArgumentsConvertNothing)
{
    g_signature = "n";
    // With no arguments the loop in DescribeArguments adds nothing. The brackets make an empty
    // result visible and tell it from undefined, which would read "[undefined]".
    std::unique_ptr<AST_Statement> program(Block({Bin("+", Str("["), Bin("+", Call(Id("describe")), Str("]")))}));
    EXPECT_EQ(RunProgram(program.get(), 1, nullptr, InstallDescribe(1)), "[]");
}

TEST(NativeFunction, HasAFixedLength)
{
    // Writing 9 and deleting are both refused without an error, so the later read still gives the
    // 3 passed by InstallDescribe. Script functions differ: their "length" can be deleted.
    std::unique_ptr<AST_Statement> program(Block({
        Bin("=", Dot(Id("describe"), "length"), Num(9)),
        Un("delete", Dot(Id("describe"), "length")),
        Cat({Dot(Id("describe"), "length"), Un("typeof", Id("describe"))}),
    }));
    EXPECT_EQ(RunProgram(program.get(), 0, nullptr, InstallDescribe(0)), "3function");
}

TEST(ScriptFunction, ArgumentsLinksFollowTheLanguageVersion)
{
    // f = function(a) { seen = f.arguments; return arguments.callee === f };
    // r = f(1); r + "," + typeof seen + "," + typeof f.arguments
    std::unique_ptr<AST_Statement> program(Block({
        Assign("f",
               Fn(nullptr,
                  Code({"a"},
                       {Assign("seen", Dot(Id("f"), "arguments")),
                        Return(Bin("===", Dot(Id("arguments"), "callee"), Id("f")))}))),
        Assign("r", Call(Id("f"), {Num(1)})),
        Cat({Id("r"), Str(","), Un("typeof", Id("seen")), Str(","), Un("typeof", Dot(Id("f"), "arguments"))}),
    }));
    // The last argument selects the language version. In both versions arguments.callee is f, and
    // f.arguments is undefined once the call is over. During the call, f.arguments is an object in
    // version 3 and undefined in version 4.
    EXPECT_EQ(RunProgram(program.get(), 0, nullptr, {}, 3), "true,object,undefined");
    EXPECT_EQ(RunProgram(program.get(), 0, nullptr, {}, 4), "true,undefined,undefined");
}

TEST(ScriptFunction, ConstructingWithAFunctionWithoutCodeGivesTheNewObject)
{
    // Installs a function object that is given a name but no code, which a script could not write
    // itself.
    auto install = [](ES_GlobalObject* global) {
        auto* empty = new ES_ScriptFunction(global, global->GetStandardObject(ES_STANDARD_FUNCTION), I("empty"));
        ES_Object::PutByText(global, nullptr, "empty", JS_Value::Object(empty), nullptr, false, false, false);
    };
    std::unique_ptr<AST_Statement> program(Block({
        Assign("o", New(Id("empty"), {Num(1)})),
        Cat({Un("typeof", Id("o")), Un("typeof", Call(Id("empty"))), Bin("===", This(), Id("this_before"))}),
    }));
    // The outer block must store "this" before the inner program compares it. Releasing the inner
    // tree passes its ownership to the outer block, so it is freed once.
    std::unique_ptr<AST_Statement> with_this(Block({Assign("this_before", This()), program.release()}));
    // The three parts are: new gives an object although no code ran, a plain call gives undefined,
    // and "this" is the same after both calls as before them.
    EXPECT_EQ(RunProgram(with_this.get(), 0, nullptr, install), "objectundefinedtrue");
}

TEST(ScriptFunction, LengthPrototypeAndConstructor)
{
    // The two parameters make the length 2, and writing 7 does not change it. The length is read
    // before the delete in the same expression, and the delete gives true.
    std::unique_ptr<AST_Statement> program(Block({
        Assign("f", Fn(nullptr, Code({"a", "b"}, {}))),
        Bin("=", Dot(Id("f"), "length"), Num(7)),
        Cat({Dot(Id("f"), "length"), Bin("===", Dot(Dot(Id("f"), "prototype"), "constructor"), Id("f")),
             Un("delete", Dot(Id("f"), "length"))}),
    }));
    EXPECT_EQ(RunProgram(program.get(), 0), "2truetrue");
}

TEST(ScriptFunction, InstanceofNeedsAnObjectPrototype)
{
    // The three results are stored in r while f still has its first prototype: a number is no
    // instance, an object made by g is none, and one made by f is. The prototype must be deleted
    // before 5 is assigned, since a write to the read-only property would have no effect.
    std::unique_ptr<AST_Statement> program(Block({
        Assign("f", Fn(nullptr, Code({}, {}))),
        Assign("g", Fn(nullptr, Code({}, {}))),
        Assign("r",
               Cat({Bin("instanceof", Num(1), Id("f")), Bin("instanceof", New(Id("g"), {}), Id("f")),
                    Bin("instanceof", New(Id("f"), {}), Id("f"))})),
        Un("delete", Dot(Id("f"), "prototype")),  // read-only but deletable
        Bin("=", Dot(Id("f"), "prototype"), Num(5)),
        Try(Block({Bin("instanceof", ObjectLit({}), Id("f"))}), {{"e", Block({Bin("+", Id("r"), Str(" caught"))})}}),
    }));
    // The catch block never uses e, so the bracketed message is added by RunProgram and is not
    // part of the script's own value.
    EXPECT_EQ(RunProgram(program.get(), 0), "falsefalsetrue caught [object does not implement instanceof]");
}

TEST(ScriptFunction, ConstructingWithANonObjectPrototypeUsesTheObjectPrototype)
{
    // The "made" property shows that the body of f ran with the new object as "this".
    std::unique_ptr<AST_Statement> program(Block({
        Assign("f", Fn(nullptr, Code({}, {Bin("=", Dot(This(), "made"), Bool(true))}))),
        Bin("=", Dot(Id("f"), "prototype"), Num(5)),
        Assign("o", New(Id("f"), {})),
        Cat({Dot(Id("o"), "made"), Un("typeof", Dot(Id("o"), "constructor"))}),
    }));
    EXPECT_EQ(RunProgram(program.get(), 0), "trueundefined");
}

TEST(ScriptFunction, AFunctionMaySurviveDeletingItsOnlyName)
{
    // The function removes the property that holds it while it is still running. The running call
    // has to keep it alive, or the assignment and the return after the delete would work on freed
    // code.
    std::unique_ptr<AST_Statement> program(Block({
        Assign("o", ObjectLit({})),
        Bin("=", Dot(Id("o"), "m"),
            Fn(nullptr, Code({}, {Un("delete", Dot(Id("o"), "m")), Assign("x", Num(1)), Return(Str("done"))}))),
        Call(Dot(Id("o"), "m")),
    }));
    EXPECT_EQ(RunProgram(program.get(), 0), "done");
}

}  // namespace
