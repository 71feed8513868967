// tests/ecmascript/tst_ScriptRuns.cpp
// Whole scripts through the engine API: compiling, starting, slicing, resuming and dropping runs, host objects met by scripts, and compiled functions.
#include "BuiltinFixture.h"

#include "lang/ecmascript/parser/ES_Program.h"

#include <string>

namespace {

// Compiles script text, starts it on a context and runs it slice by slice until the result is no
// longer 0, then reads what the script left in global variables. The global object is shared by
// the runs of one test, so a later program sees the variables and functions of an earlier one.
// Values are compared in the form TestHostObject::Describe gives them, with strings in single
// quotes and numbers bare. Contexts and programs belong to the caller, who deletes the context
// first and then the program.
class ScriptRunTest : public BuiltinTest {
protected:
    // Passes the text as a single piece, by pointer and length, and asks for no error position.
    // The result is null if the text does not parse; otherwise the caller has to delete the
    // program.
    ES_Program* Compile(const std::string& text)
    {
        ES_TextPiece piece = {text.data(), uint32_t(text.size())};
        return ES_CompileProgram(global, &piece, 1, nullptr, nullptr);
    }
    // Runs a program to its end; the value of a global variable after it.
    std::string RunProgram(const std::string& text, const char* variable, int* slice_result = nullptr)
    {
        ES_Program* program = Compile(text);
        if (!program)
            return "did not parse";
        ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
        // A program that cannot be started gives -1, which skips the loop and reaches the caller
        // as the slice result.
        int r = ES_StartProgram(global, context, program) ? 0 : -1;
        while (r == 0)
            r = ES_RunSlice(context, 10000, false);
        // Written only if the program parsed; otherwise the caller's variable keeps its old value.
        if (slice_result)
            *slice_result = r;
        ES_DeleteContext(context);
        ES_DeleteProgram(program);
        // The variable is a property of the global object, so it can still be read after the
        // context and program are gone.
        ES_HostValue value;
        ES_GetProperty(global, variable, &value);
        return TestHostObject::Describe(value);
    }
    std::string Global(const char* name)
    {
        ES_HostValue value;
        ES_GetProperty(global, name, &value);
        return TestHostObject::Describe(value);
    }
};

TEST_F(ScriptRunTest, EndlessLoopIsStoppedByTheBudgetAndCanBeResumedOrDropped)
{
    ES_Program* program = Compile("var n = 0; while (true) n++;");
    ASSERT_NE(program, nullptr);
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ASSERT_EQ(ES_StartProgram(global, context, program), 1);
    // The loop has no end of its own, so 0 here means that the budget stopped it.
    EXPECT_EQ(ES_RunSlice(context, 1000, false), 0);
    ES_HostValue first;
    ES_GetProperty(global, "n", &first);
    EXPECT_GT(first.value.number, 0);
    // Resumed, it goes on where it stopped.
    EXPECT_EQ(ES_RunSlice(context, 1000, false), 0);
    ES_HostValue second;
    ES_GetProperty(global, "n", &second);
    EXPECT_GT(second.value.number, first.value.number);
    // Dropped, it changes nothing more; the global object stays usable.
    ES_DeleteContext(context);
    ES_DeleteProgram(program);
    // Deleting the context in the middle of the loop leaves n at the last value that was read.
    EXPECT_EQ(Global("n"), TestHostObject::Describe(second));
    // A new program on the same global object reads the n left by the dropped run and adds one.
    EXPECT_EQ(RunProgram("var after = n + 1;", "after"),
              TestHostObject::Describe(ES_HostValue::Number(second.value.number + 1)));
}

TEST_F(ScriptRunTest, ProgramDeclaresFunctionsAndVariablesBeforeItRuns)
{
    // The first statement already sees later as a function, while v exists but is undefined until
    // its assignment runs.
    EXPECT_EQ(RunProgram("var early = typeof later + ' ' + typeof v; function later() {} var v = 1;", "early"),
              "'function undefined'");
    // A var without an initial value must not reset a property that the host has already set.
    ES_HostValue kept = S("kept");
    ES_PutProperty(global, "existing", &kept);
    EXPECT_EQ(RunProgram("var existing; var seen = existing;", "seen"), "'kept'");
}

TEST_F(ScriptRunTest, SyntaxErrorsGivePositionAndNoProgram)
{
    // Lines and columns count from 1: the semicolon after the parenthesis is the tenth character
    // of the second line.
    const std::string text = "var a = 1;\nvar b = (;";
    ES_TextPiece piece = {text.data(), uint32_t(text.size())};
    uint32_t line = 0, column = 0;
    EXPECT_EQ(ES_CompileProgram(global, &piece, 1, &line, &column), nullptr);
    EXPECT_EQ(line, 2u);
    EXPECT_EQ(column, 10u);
    EXPECT_TRUE(ErrorRecorder::Messages().empty()) << "compilation reports nothing";
}

TEST_F(ScriptRunTest, PiecesAreReadAsOneText)
{
    // The names abcd and ef are each split across two pieces. They come out whole only if the
    // pieces are read without a break, and then ef is 1 + 1 = 2.
    const ES_TextPiece pieces[] = {{"var abc", 7}, {"d = 1; var e", 12}, {"f = abcd + 1;", 13}};
    ES_Program* program = ES_CompileProgram(global, pieces, 3, nullptr, nullptr);
    ASSERT_NE(program, nullptr);
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    ES_StartProgram(global, context, program);
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 1);
    ES_DeleteContext(context);
    ES_DeleteProgram(program);
    EXPECT_EQ(Global("ef"), "2");
}

TEST_F(ScriptRunTest, UncaughtThrowAndErrorEndWithThree)
{
    int r = 0;
    // Only the slice result matters here; the variable's description is ignored.
    RunProgram("throw 1;", "x", &r);
    EXPECT_EQ(r, 3);
    RunProgram("noSuchName;", "x", &r);
    EXPECT_EQ(r, 3);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // reported.
    ASSERT_FALSE(ErrorRecorder::Messages().empty());
    EXPECT_EQ(ErrorRecorder::Messages().back(), "no such variable \"noSuchName\"");
    EXPECT_EQ(ErrorRecorder::HostData().back(), &host_data);
    // The same error inside a try block ends the run normally, with 1 instead of 3.
    RunProgram("try { noSuchName; } catch (e) { var caught = 'yes'; }", "caught", &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Global("caught"), "'yes'");
}

// A context started again while a run was inside calls drops those calls
// whole: the new run sees the global scope and this, not the dropped
// function's activation and this-object.
TEST_F(ScriptRunTest, StartingAgainMidCallDropsTheCallsScopeAndThis)
{
    // The loop runs inside a constructor call, so when the slice ends both a local scope and a new
    // this-object are in force.
    ES_Program* first = Compile("function Inner() { var local = 'inner'; while (true) local; } new Inner();");
    // Left-over state would show in the text: the dropped scope would make local a string, and the
    // dropped this-object has no Inner. The expected result is therefore 'undefined true', from
    // the script itself and from probe.
    ES_Program* second = Compile("var local; var seen = typeof local + ' ' + (this.Inner === Inner);"
                                 "function probe() { return typeof local + ' ' + (this.Inner === Inner); }");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ES_Context* context = ES_CreateContext(global, nullptr, 4, &host_data);
    ASSERT_EQ(ES_StartProgram(global, context, first), 1);
    EXPECT_EQ(ES_RunSlice(context, 200, false), 0);
    ASSERT_EQ(ES_StartProgram(global, context, second), 1);
    int r = 0;
    while (r == 0)
        r = ES_RunSlice(context, 10000, false);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Global("seen"), "'undefined true'");
    // The same holds when the host calls a function on a context left mid-call.
    ASSERT_EQ(ES_StartProgram(global, context, first), 1);
    // Leaves the context inside Inner once more, this time for the host call that follows.
    EXPECT_EQ(ES_RunSlice(context, 200, false), 0);
    ES_HostValue probe;
    // The function probe was declared by the second program and is still a property of the global
    // object.
    ES_GetProperty(global, "probe", &probe);
    ASSERT_EQ(probe.tag, ES_HostValue::HV_OBJECT);
    ASSERT_EQ(ES_CallFunction(context, probe.value.object, 0, nullptr, false), 1);
    r = 0;
    while (r == 0)
        r = ES_RunSlice(context, 10000, false);
    // The result is 2 and not 1, because the called function returns a value.
    EXPECT_EQ(r, 2);
    ES_HostValue result;
    // The result is fetched through the context, so this has to come before the context is
    // deleted.
    ES_GetResult(context, &result);
    EXPECT_EQ(TestHostObject::Describe(result), "'undefined true'");
    ES_DeleteContext(context);
    ES_DeleteProgram(first);
    ES_DeleteProgram(second);
}

// Recursion past the call-depth limit throws an error a script can catch;
// the calls it unwound leave the depth as it was, so a deep but bounded
// recursion runs afterwards in the same program.
struct RecursionCase {
    const char* name;
    // Each script leaves its outcome in the global variable r.
    const char* script;
    // The description of r, so an expected string includes its single quotes.
    const char* expected;
};

// In the case caught by the innermost caller, each call that gets in adds one to depth and the
// refused one is caught by the last that did, so depth is the limit, 10000. In the last case
// count(5000) needs 5001 nested calls, which fit only if the unwound recursion gave its depth
// back.
constexpr RecursionCase kRecursionCases[] = {
    {"call", "function f() { return f(); } try { f(); } catch (e) { var r = e.name + ': ' + e.message; }",
     "'RangeError: too much recursion'"},
    {"construct", "function C() { new C(); } try { new C(); } catch (e) { var r = e.toString(); }",
     "'RangeError: too much recursion'"},
    {"eval", "var code = 'eval(code)'; try { eval(code); } catch (e) { var r = e instanceof Error; }", "true"},
    {"conversion", "var o = { valueOf: function () { return +o; } }; try { +o; } catch (e) { var r = e.message; }",
     "'too much recursion'"},
    {"call method", "function f() { return f.call(null); } try { f(); } catch (e) { var r = e.message; }",
     "'too much recursion'"},
    {"caught by the innermost caller",
     "var depth = 0; function f() { depth++; try { f(); } catch (e) { return 0; } }"
     "f(); var r = depth;",
     "10000"},
    {"bounded afterwards",
     "function f() { return f(); } try { f(); } catch (e) {}"
     "function count(n) { return n == 0 ? 0 : 1 + count(n - 1); } var r = count(5000);",
     "5000"},
};

TEST_F(ScriptRunTest, RecursionPastTheLimitThrowsACatchableError)
{
    for (const RecursionCase& c : kRecursionCases) {
        SCOPED_TRACE(c.name);
        int r = 0;
        EXPECT_EQ(RunProgram(c.script, "r", &r), c.expected);
        EXPECT_NE(r, 3) << "the run ended in an error";
        ASSERT_FALSE(ErrorRecorder::Messages().empty());
        // The error is reported to the host even though the script catches it.
        EXPECT_EQ(ErrorRecorder::Messages().back(), "too much recursion");
    }
}

// Enumeration of host objects and the global object lists their own
// enumerable properties, the script's variables among them.
TEST_F(ScriptRunTest, ForInOverHostObjectsListsTheirOwnProperties)
{
    ES_Object* host_object = nullptr;
    TestHostObject* host = NewHostObject(&host_object);
    // A name the host answers for by itself: the script can read it, but the loop below does not
    // list it. Only the properties stored on the object, by host or script, appear.
    host->names["fromHost"] = N(1);
    ES_HostValue value = O(host_object);
    ES_PutProperty(global, "thing", &value);
    ES_HostValue one = N(1);
    ES_PutProperty(host_object, "stored", &one);
    EXPECT_EQ(RunProgram("thing.assigned = 2; var list = ''; for (var k in thing) list = list + k + ' ';", "list"),
              "'stored assigned '");
    // The names come in the order they were created: thing from the host, list and k from the
    // program before, then a and names, which are declared before the script runs, and last b,
    // which exists only once it is assigned.
    EXPECT_EQ(RunProgram("var a = 1; b = 2; var names = ''; for (var k in this) names = names + k + ' ';", "names"),
              "'thing list k a names b '");
    EXPECT_EQ(RunProgram("var read = thing.fromHost + thing.stored;", "read"), "2");
}

TEST_F(ScriptRunTest, ScriptAssignmentsMeetTheHostsPutCodes)
{
    ES_Object* host_object = nullptr;
    TestHostObject* host = NewHostObject(&host_object);
    // Code 0 refuses the value, so reading the property back gives undefined. Code 3 asks for a
    // number: the host is first shown the text '0x10' and then 16, while the script still reads
    // the text it assigned.
    host->put_codes["refused"] = 0;
    host->put_codes["number"] = 3;
    ES_HostValue value = O(host_object);
    ES_PutProperty(global, "thing", &value);
    EXPECT_EQ(RunProgram("thing.refused = 1; var r = typeof thing.refused;", "r"), "'undefined'");
    EXPECT_EQ(RunProgram("thing.number = '0x10'; var n = thing.number;", "n"), "'0x10'");
    EXPECT_EQ(host->log[host->log.size() - 2], "put number '0x10'");
    EXPECT_EQ(host->log.back(), "put number 16");
}

TEST_F(ScriptRunTest, HostFunctionsAreCalledFromScripts)
{
    ES_Object* function = nullptr;
    TestHostObject* host = NewHostFunction("join", "s", &function);
    // Declared outside the lambda, so the text that the result is made from outlives the call.
    std::string joined;
    // Reads each argument as a string without looking at its tag. It relies on the arguments being
    // converted before the call, as the number, the object and the boolean below show.
    host->call = [&joined](ES_HostValue* arguments, int count, ES_HostValue* result) {
        joined.clear();
        for (int i = 0; i < count; ++i)
            joined += std::string(arguments[i].value.string) + "|";
        *result = ES_HostValue::String(joined.c_str());
        // Tells the engine that *result has been filled in.
        return ES_HOST_RESULT_STORED;
    };
    ES_HostValue value = O(function);
    ES_PutProperty(global, "join", &value);
    EXPECT_EQ(RunProgram("var o = {toString: function () { return 'obj'; }}; var j = join(1, o, true);", "j"),
              "'1|obj|true|'");
    // Neither property can be called, so the object has no primitive value and the conversion
    // throws a TypeError the script can catch.
    EXPECT_EQ(RunProgram("var t = 0; try { join({toString: 0, valueOf: 0}); } catch (e) { t = e.name; }", "t"),
              "'TypeError'");
    EXPECT_EQ(RunProgram("var m = {f: join}; var via = m.f('a');", "via"), "'a|'");
    // Called as m.f, the function gets the plain object m as its this-object.
    EXPECT_EQ(host->last_this_class, "Object");
}

TEST_F(ScriptRunTest, CompiledFunctionsAreCalledWithHostArguments)
{
    const char* const parameters[] = {"a", "b"};
    const char body[] = "return a + b + (typeof extra);";
    // The length leaves out the terminating zero of the array.
    ES_Object* function = ES_CompileFunction(global, nullptr, body, sizeof body - 1, 4, 2, parameters);
    ASSERT_NE(function, nullptr);
    // 1 + 2 is added first, and then the text "undefined" is joined on, as no extra exists.
    EXPECT_EQ(Run(function, U(), {N(1), N(2)}), "'3undefined'");
    // The missing second argument is undefined, which is joined to the string like the typeof text
    // after it.
    EXPECT_EQ(Run(function, U(), {S("x")}), "'xundefinedundefined'");

    // An extra scope object sits between the function and the global object.
    ES_Object* scope = nullptr;
    NewHostObject(&scope);
    ES_HostValue seven = N(7);
    ES_PutProperty(scope, "extra", &seven);
    ES_Object* scoped = ES_CompileFunction(global, scope, body, sizeof body - 1, 4, 2, parameters);
    ASSERT_NE(scoped, nullptr);
    EXPECT_EQ(Run(scoped, U(), {N(1), N(2)}), "'3number'");
    // A body that does not parse gives null, so there is nothing to release.
    EXPECT_EQ(ES_CompileFunction(global, nullptr, "return (", 8, 4, 0, nullptr), nullptr);
    ES_ReleaseObject(function);
    ES_ReleaseObject(scoped);
}

// The handler reads id through this, so the right text shows that the element was passed as the
// this-object.
TEST_F(ScriptRunTest, EventHandlerRunsWithItsElementAsThis)
{
    const char body[] = "return this.id;";
    ES_Object* handler = ES_CompileFunction(global, nullptr, body, sizeof body - 1, 4, 0, nullptr);
    ASSERT_NE(handler, nullptr);
    ES_Object* element = nullptr;
    NewHostObject(&element);
    ES_HostValue id = S("button1");
    ES_PutProperty(element, "id", &id);
    EXPECT_EQ(Run(handler, O(element), {}), "'button1'");
    ES_ReleaseObject(handler);
}

TEST_F(ScriptRunTest, FunctionThatThrowsGivesThree)
{
    const char body[] = "throw 'no';";
    ES_Object* function = ES_CompileFunction(global, nullptr, body, sizeof body - 1, 4, 0, nullptr);
    ASSERT_NE(function, nullptr);
    ES_Context* context = ES_CreateContext(global, nullptr, 4, nullptr);
    // The call only sets the run up; the function's body is executed by ES_RunSlice.
    ES_CallFunction(context, function, 0, nullptr, true);
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 3);
    ES_DeleteContext(context);
    ES_ReleaseObject(function);
}

TEST_F(ScriptRunTest, CyclesBuiltByScriptsAreFreedWithTheGlobalObject)
{
    // The object refers to itself, and also to a function whose scope leads back to the global
    // object that holds it. Reference counts alone would never fall to zero here.
    EXPECT_EQ(RunProgram("var o = new Object(); o.f = function () { return o; }; o.self = o; var done = 1;", "done"),
              "1");
    // TearDown deletes the global object; the leak checker sees the rest.
}

}  // namespace

namespace {

TEST_F(ScriptRunTest, FunctionConstructorReportsBadText)
{
    // The last argument is the body and the ones before it are parameter names. A trailing comma
    // and a name that starts with a digit are refused as a bad list, while a broken body is
    // reported as a program that did not parse.
    EXPECT_EQ(Run("Function", U(), {S("a,"), S("")}), "error: illegal format in function parameter list");
    EXPECT_EQ(Run("Function", U(), {S("1a"), S("")}), "error: illegal format in function parameter list");
    EXPECT_EQ(Run("Function", U(), {S("return (")}), "error: program did not parse");
    EXPECT_EQ(Run("Function", U(), {S("a"), S("b"), S("return a * b")}, true), "[object Function]");
    EXPECT_EQ(Run("eval", U(), {S("(")}), "error: program did not parse");
    // The value of eval is that of the expression statement it ran, 6 * 7 = 42.
    EXPECT_EQ(Run("eval", U(), {S("6 * 7")}), "42");
}

}  // namespace

namespace {

// Only the puts: an index read asks the get row once to build the
// reference and once to read through it.
std::vector<std::string> Puts(const std::vector<std::string>& log)
{
    // Keeps the lines in their logged order. The search is tied to position 0, so "put" further
    // along in a line does not count.
    std::vector<std::string> puts;
    for (const std::string& line : log)
        if (line.rfind("put", 0) == 0)
            puts.push_back(line);
    return puts;
}

TEST_F(ScriptRunTest, IndexedAccessAsksTheHostsIndexRows)
{
    ES_Object* host_object = nullptr;
    TestHostObject* host = NewHostObject(&host_object);
    // Only index 3 is known to the host, so reading index 4 gives undefined.
    host->indices[3] = S("three");
    ES_HostValue value = O(host_object);
    ES_PutProperty(global, "list", &value);
    EXPECT_EQ(RunProgram("var a = list[3] + ' ' + typeof list[4];", "a"), "'three undefined'");
    // Index puts are shown to the host every time, stored or not.
    EXPECT_EQ(RunProgram("list[2] = 'x'; list[2] = 'y'; var b = list[2];", "b"), "'y'");
    EXPECT_EQ(Puts(host->log), (std::vector<std::string> {"put [2] 'x'", "put [2] 'y'"}));
    // Cleared so that the next check sees just the puts of the refused write.
    host->log.clear();
    host->index_put_code = 0;
    EXPECT_EQ(RunProgram("list[7] = 1; var c = typeof list[7];", "c"), "'undefined'");
    EXPECT_EQ(Puts(host->log), (std::vector<std::string> {"put [7] 1"}));
    // The refused value must not end up as an ordinary property named "7" on the object either.
    EXPECT_EQ(ES_Object::FindOwnPropertyByText(host_object, "7"), nullptr);
}

}  // namespace
