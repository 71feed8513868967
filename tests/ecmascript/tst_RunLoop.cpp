// tests/ecmascript/tst_RunLoop.cpp
// The time-sliced run loop: budgets, exact resumption, completion hand-over, slice results and the ToString and ToPrimitive steps.
#include "EngineFixture.h"

#include "lang/ecmascript/ast/expressions/AST_Expression.h"
#include "lang/ecmascript/runtime/values/ES_Conversion.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts through its phases one dispatch at a time, logging each, then
// completes with the number of phases it ran as its value.
class CountingStatement : public AST_Statement {
public:
    // At least one phase is needed, since the first dispatch happens whatever the number. The log
    // is borrowed and has to outlive the statement.
    CountingStatement(int phases, std::vector<std::string>* log, const char* tag) : phases(phases), log(log), tag(tag)
    {
    }
    // The position is kept in the state, not in the statement. With three phases and tag "a" the
    // calls log a0, a1 and a2, returning 1, then 2, then a completion with the value 3.
    int Execute(ES_Context*, JS_State& state) override
    {
        log->push_back(tag + std::to_string(state.phase));
        // A return that is not a completion status names the phase for the next dispatch, so this
        // hands control back to the loop after each step.
        if (state.phase + 1 < phases)
            return state.phase + 1;
        state.values.Push(JS_Value::Number(phases));
        return ES_NORMAL_VALUE;
    }
    void PrintStatement(ES_StringBuffer& buffer) override { buffer.Append(tag.c_str()); }

    int phases;
    // Several statements can share one log, which then shows the order of steps across all of
    // them.
    std::vector<std::string>* log;
    std::string tag;
};

// Runs its children one after another as child states and completes with the
// sum of their values; an abrupt child status is passed on.
class SumStatement : public AST_Statement {
public:
    // The phase equals the number of children pushed so far. With two children, phase 0 pushes the
    // first, phase 1 checks it and pushes the second, and phase 2 checks that one and adds up.
    int Execute(ES_Context* context, JS_State& state) override
    {
        // In phase 0 no child has run, so there is no status to look at. ES_NORMAL is accepted
        // too: such a child leaves no value and adds nothing to the sum. Other statuses end the
        // parent before its remaining children are pushed.
        if (state.phase > 0 && state.child_status != ES_NORMAL_VALUE && state.child_status != ES_NORMAL)
            return state.child_status;
        if (uint32_t(state.phase) < children.size()) {
            // The phase is copied first, so the parent's state is not read again once
            // PushStatement has put a child state on the stack.
            int phase = state.phase;
            context->PushStatement(children[phase].get());
            return phase + 1;
        }
        double sum = 0;
        for (uint32_t i = 0; i < state.values.Size(); ++i)
            sum += state.values[i].GetNumber();
        // The children's values are dropped so that the sum is the only value left in this state.
        state.values.Clear();
        state.values.Push(JS_Value::Number(sum));
        return ES_NORMAL_VALUE;
    }
    void PrintStatement(ES_StringBuffer&) override {}
    std::vector<std::unique_ptr<AST_Statement>> children;
};

// Completes at once with a fixed status and value.
class CompleteStatement : public AST_Statement {
public:
    CompleteStatement(int status, JS_Value value) : status(status), value(value) {}
    int Execute(ES_Context*, JS_State& state) override
    {
        // A status without a value leaves the stack empty, so a test can tell from its size
        // whether something was handed over.
        if (ES_CompletionHasValue(status))
            state.values.Push(value);
        return status;
    }
    void PrintStatement(ES_StringBuffer&) override {}
    int status;
    JS_Value value;
};

// The bottom statement of a run that keeps its result: pushes the value, and
// when called again after a conversion keeps only the newest value.
class ResultStatement : public AST_Statement {
public:
    explicit ResultStatement(JS_Value value) : value(value) {}
    // Phase 0 only stores the value. Phase 1 can be entered more than once, because it changes
    // nothing when a single value is left, and so it also serves the call that follows a
    // conversion.
    int Execute(ES_Context*, JS_State& state) override
    {
        if (state.phase == 0) {
            state.values.Push(value);
            return 1;
        }
        // A failed conversion arrives here as its status, for example ES_THROW, and becomes the
        // result of the run.
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        // Removal goes from the front because a converted value is added at the end: the number
        // 2.5 followed by the text "2.5" leaves just the text.
        while (state.values.Size() > 1)
            state.values.RemoveAt(0);
        return ES_NORMAL_VALUE;
    }
    void PrintStatement(ES_StringBuffer&) override {}
    JS_Value value;
};

// An expression whose child is a statement; it adds one to the child's value.
class PlusOneExpression : public AST_Expression {
public:
    // Takes ownership of the child, so deleting the expression deletes the child as well.
    explicit PlusOneExpression(AST_Statement* child) : child(child) {}
    // Phase 0 pushes the child and asks for phase 1. By then the child's value is on top of this
    // state's values, where it is raised by one in place.
    int Evaluate(ES_Context* context, JS_State& state) override
    {
        // Counted before the phase is looked at, so a run that stops after the child shows 1 and a
        // complete one shows 2.
        ++evaluations;
        if (state.phase == 0) {
            context->PushStatement(child.get());
            return 1;
        }
        // There is no look at child_status here, unlike in the statements above: the run loop
        // itself ends an expression whose child was abrupt. The value has to be a number.
        state.values.Top().SetNumber(state.values.Top().GetNumber() + 1);
        return ES_NORMAL_VALUE;
    }
    void PrintAt(ES_StringBuffer& buffer, int) override { buffer.Append("plus_one"); }
    std::unique_ptr<AST_Statement> child;
    int evaluations = 0;
};

// A callable object whose behaviour a test supplies.
class TestFunction : public ES_NativeObject {
public:
    using Body = std::function<int(ES_Context*, JS_State& parent, JS_State& state)>;
    TestFunction(ES_Object* owner, Body body) : ES_NativeObject(owner, nullptr, "Function"), body(std::move(body)) {}
    // The body plays the function's part fully: it pushes its result into state.values and returns
    // the completion status.
    int Call(ES_Context* context, JS_State& parent, JS_State& state) override { return body(context, parent, state); }
    int IsFunction() override { return 1; }
    Body body;
};

// The tests work on the context, global object and host data of the base fixture. One that needs
// an empty state stack deletes the context and makes a new one on the same global object.
class RunLoop : public EngineTest {
protected:
    // Runs the context to its end in slices of the given budget; returns the
    // number of slices and leaves the last result in *result.
    int RunToEnd(int32_t budget, int* result, bool keep_result = false)
    {
        // At least one slice is run. A result of 0 means the run is unfinished; the limit of
        // 100000 slices keeps a run that never ends from hanging the test, and then *result stays
        // 0 for the caller's check to catch.
        int slices = 0;
        do {
            *result = ES_RunSlice(context, budget, keep_result);
            ++slices;
        } while (*result == 0 && slices < 100000);
        return slices;
    }
    // A function returning a fixed value (status -3) for ToPrimitive tests.
    TestFunction* Returning(JS_Value value, std::vector<std::string>* log, const char* tag)
    {
        // The value is captured by copy, but the log and the tag only as pointers. Both must live
        // as long as the function can be called, which is why callers pass string literals as
        // tags.
        return new TestFunction(global, [value, log, tag](ES_Context* c, JS_State&, JS_State& state) {
            log->push_back(tag);
            EXPECT_STREQ(c->ThisObject()->GetClassName(), "Probe");  // called on the object
            state.values.Push(value);
            return int(ES_RETURN);
        });
    }
};

// A budget of n allows n + 1 steps of an unfinished run. Here -1 runs nothing, 0 runs c0, 2 runs
// c1 to c3, and the last call runs c4, which completes.
TEST_F(RunLoop, BudgetZeroRunsOneStepAndNegativeRunsNone)
{
    std::vector<std::string> log;
    CountingStatement counting(5, &log, "c");
    context->PushStatement(&counting);
    EXPECT_EQ(ES_RunContext(context, -1), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ES_RunContext(context, 0), 0);
    EXPECT_EQ(log, std::vector<std::string>({"c0"}));
    EXPECT_EQ(ES_RunContext(context, 2), 0);
    EXPECT_EQ(log, std::vector<std::string>({"c0", "c1", "c2", "c3"}));
    // The last step ends the run: its return is not charged to the budget.
    EXPECT_EQ(ES_RunContext(context, 0), ES_NORMAL_VALUE);
    // The bottom state stays on the stack after the run has ended, so its value can still be read:
    // 5, the number of phases.
    EXPECT_EQ(context->states.Size(), 1u);
    EXPECT_EQ(context->states[0].values.Top().GetNumber(), 5);
}

// The parameter is the slice budget. WithParamInterface is used because RunLoop already brings in
// the ::testing::Test base, which TestWithParam would add a second time.
class RunLoopBudget : public RunLoop, public ::testing::WithParamInterface<int32_t> {};

// The same tree is run once in a single slice and once in slices of the given budget. Equal logs
// show that no step was lost, repeated or reordered at a slice end.
TEST_P(RunLoopBudget, ResumesExactlyWhereItStopped)
{
    // Nested children, so that slices end inside children at every depth.
    std::vector<std::string> log;
    // The counting statements take 3 + 2 + 4 + 1 = 10 dispatches. The inner sum takes 3 and the
    // root 4, one more than their children, which makes 17. The values add up to 3 + (2 + 4) + 1 =
    // 10.
    auto build = [&log](SumStatement& root) {
        root.children.push_back(std::make_unique<CountingStatement>(3, &log, "a"));
        auto inner = std::make_unique<SumStatement>();
        inner->children.push_back(std::make_unique<CountingStatement>(2, &log, "b"));
        inner->children.push_back(std::make_unique<CountingStatement>(4, &log, "c"));
        root.children.push_back(std::move(inner));
        root.children.push_back(std::make_unique<CountingStatement>(1, &log, "d"));
    };
    SumStatement reference_root, root;
    build(reference_root);
    build(root);

    context->PushStatement(&reference_root);
    int result = 0;
    EXPECT_EQ(RunToEnd(100000, &result), 1);
    EXPECT_EQ(result, 2);
    // Copied because both trees write to the same log, which is cleared before the second run.
    std::vector<std::string> reference_log = log;
    EXPECT_EQ(context->states[0].values.Top().GetNumber(), 10);

    log.clear();
    // The finished reference run still occupies states[0]. A new context makes that index belong
    // to the second root.
    delete context;
    context = new ES_Context(global, 4, &host_data);
    context->PushStatement(&root);
    // The lower bound checked below is 17 / (budget + 1) rounded up: 6 slices for a budget of 2,
    // and 3 for a budget of 7.
    int slices = RunToEnd(GetParam(), &result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(log, reference_log);
    EXPECT_EQ(context->states[0].values.Top().GetNumber(), 10);
    // 17 dispatches in all; each slice dispatches at most budget + 1 states.
    EXPECT_GE(slices, (17 + GetParam()) / (GetParam() + 1));
    // With budget 0 each slice dispatches exactly one state, so the count is exact and not just a
    // lower bound.
    if (GetParam() == 0) {
        EXPECT_EQ(slices, 17);
    }
}

INSTANTIATE_TEST_SUITE_P(Budgets, RunLoopBudget, ::testing::Values(0, 1, 2, 3, 7),
                         [](const auto& info) { return "budget_" + std::to_string(info.param); });

// A child completes with each status in turn, carrying 7 where the status has a value. The parent
// absorbs the two normal ones and passes the others on unchanged, with the child's value left in
// its own state.
TEST_F(RunLoop, ValuedCompletionsHandTheirValueToTheParent)
{
    struct Case {
        int status;
        // Whether the 7 reaches the parent's values. It is read only for the abrupt statuses, as
        // the two normal ones have checks of their own.
        bool value_passed;
    };
    const Case cases[] = {
        {ES_NORMAL, false}, {ES_NORMAL_VALUE, true}, {ES_RETURN, true}, {ES_CONTINUE, false}, {ES_CONTINUE_VALUE, true},
        {ES_BREAK, false},  {ES_BREAK_VALUE, true},  {ES_THROW, true},  {ES_ERROR, false},
    };
    for (const Case& c : cases) {
        SumStatement parent;
        parent.children.push_back(std::make_unique<CompleteStatement>(c.status, JS_Value::Number(7)));
        // A new context for each case, so that states[0] is this case's parent and not the
        // finished one before it.
        delete context;
        context = new ES_Context(global, 4, &host_data);
        context->PushStatement(&parent);
        int r = ES_RunContext(context, 100);
        if (c.status == ES_NORMAL) {
            EXPECT_EQ(r, ES_NORMAL_VALUE);  // the sum of nothing
            EXPECT_EQ(context->states[0].values.Top().GetNumber(), 0);
        } else if (c.status == ES_NORMAL_VALUE) {
            EXPECT_EQ(r, ES_NORMAL_VALUE);
            EXPECT_EQ(context->states[0].values.Top().GetNumber(), 7);
        } else {
            EXPECT_EQ(r, c.status);
            // ES_THROW, for example, leaves one value and ES_BREAK none. The status is printed on
            // failure to tell which case it was.
            EXPECT_EQ(context->states[0].values.Size(), c.value_passed ? 1u : 0u) << c.status;
        }
    }
}

// The child's throw becomes the result of the run and its value moves into the expression's state,
// although Evaluate is not entered a second time.
TEST_F(RunLoop, AnAbruptChildEndsAnExpressionWithoutCallingIt)
{
    auto* throwing = new PlusOneExpression(new CompleteStatement(ES_THROW, JS_Value::String("boom")));
    context->PushExpression(throwing);
    EXPECT_EQ(ES_RunContext(context, 100), ES_THROW);
    EXPECT_EQ(throwing->evaluations, 1);  // phase 0 only
    EXPECT_STREQ(context->states[0].values.Top().GetStringText(), "boom");
    delete throwing;

    delete context;
    context = new ES_Context(global, 4, &host_data);
    PlusOneExpression normal(new CompleteStatement(ES_NORMAL_VALUE, JS_Value::Number(1)));
    context->PushExpression(&normal);
    EXPECT_EQ(ES_RunContext(context, 100), ES_NORMAL_VALUE);
    // Once to push the child and once to add one to its value, 1 + 1 = 2.
    EXPECT_EQ(normal.evaluations, 2);
    EXPECT_EQ(context->states[0].values.Top().GetNumber(), 2);
}

// A slice reports 1 for a run that ended without a value, 2 for a normal or returned value, and 3
// for the other endings. A break or continue that reaches the bottom statement counts among those,
// with or without a value.
TEST_F(RunLoop, SliceResults)
{
    struct Case {
        int status;
        int slice_result;
    };
    const Case cases[] = {
        {ES_NORMAL, 1}, {ES_NORMAL_VALUE, 2}, {ES_RETURN, 2}, {ES_CONTINUE, 3}, {ES_CONTINUE_VALUE, 3},
        {ES_BREAK, 3},  {ES_BREAK_VALUE, 3},  {ES_THROW, 3},  {ES_ERROR, 3},
    };
    for (const Case& c : cases) {
        CompleteStatement statement(c.status, JS_Value::Number(1));
        delete context;
        context = new ES_Context(global, 4, &host_data);
        context->PushStatement(&statement);
        EXPECT_EQ(ES_RunSlice(context, 10000, false), c.slice_result) << c.status;
    }
}

TEST_F(RunLoop, KeepResultTurnsANumberIntoTextInTheNextSlice)
{
    ResultStatement statement(JS_Value::Number(2.5));
    context->PushStatement(&statement);
    // The budget is far from spent, yet the slice gives 0: the result is a number, and its
    // conversion to text is left to the next slice.
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 0);
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 2);
    EXPECT_STREQ(context->states[0].values.Top().GetStringText(), "2.5");
    // ResultStatement has dropped the number, so the text stands alone.
    EXPECT_EQ(context->states[0].values.Size(), 1u);
}

// Neither value needs a second slice. Undefined is reported as 1, like a run without a value, and
// a string is text already and gives 2 at once.
TEST_F(RunLoop, KeepResultOfUndefinedAndOfAString)
{
    // The braces matter: with parentheses this line would declare a function instead of an object.
    ResultStatement undefined_result {JS_Value()};
    context->PushStatement(&undefined_result);
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 1);
    delete context;
    context = new ES_Context(global, 4, &host_data);
    ResultStatement string_result(JS_Value::String("text"));
    context->PushStatement(&string_result);
    EXPECT_EQ(ES_RunSlice(context, 10000, true), 2);
}

TEST_F(RunLoop, KeepResultCallsTheObjectsToString)
{
    std::vector<std::string> calls;
    // The class name has to be "Probe", because the functions made by Returning check it on their
    // this-object.
    ES_NativeObject* probe = new ES_NativeObject(global, nullptr, "Probe");
    ES_Object::PutByText(probe, context, "toString",
                         JS_Value::Object(Returning(JS_Value::String("probe text"), &calls, "toString")), nullptr,
                         false, false, false);
    ES_Object::PutByText(probe, context, "valueOf", JS_Value::Object(Returning(JS_Value::Number(3), &calls, "valueOf")),
                         nullptr, false, false, false);
    ResultStatement statement(JS_Value::Object(probe));
    context->PushStatement(&statement);
    int result = 0;
    // Budget 0 puts a slice end after each unfinished step, so the conversion and the method call
    // have to survive being interrupted.
    RunToEnd(0, &result, true);
    EXPECT_EQ(result, 2);
    EXPECT_STREQ(context->states[0].values.Top().GetStringText(), "probe text");
    // toString gave a primitive, so valueOf was not asked.
    EXPECT_EQ(calls, std::vector<std::string>({"toString"}));
    EXPECT_EQ(context->this_objects.Size(), 1u);  // the method's this-object was taken back
}

TEST_F(RunLoop, KeepResultOfAnObjectWithoutMethodsReportsAndFails)
{
    ResultStatement statement(JS_Value::Object(new ES_NativeObject(global, nullptr, "Object")));
    context->PushStatement(&statement);
    int result = 0;
    // The conversion fails, ResultStatement passes the status on in phase 1, and the slice reports
    // it as 3.
    RunToEnd(10000, &result, true);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(ErrorRecorder::Messages(), std::vector<std::string>({"object has no primitive value"}));
    EXPECT_EQ(ErrorRecorder::HostData()[0], &host_data);
}

// A parent for conversion steps: puts its operand in values[0], pushes the
// conversion of that value, and completes with the converted value.
class ConvertStatement : public AST_Statement {
public:
    ConvertStatement(JS_Value operand, ES_StateKind kind) : operand(operand), kind(kind) {}
    int Execute(ES_Context* context, JS_State& state) override
    {
        if (state.phase == 0) {
            // The operand has to be in place before the conversion is pushed, since PushConversion
            // is told its position, 0, and not the value itself.
            state.values.Push(operand);
            context->PushConversion(kind, 0);
            return 1;
        }
        if (state.child_status != ES_NORMAL_VALUE)
            return state.child_status;
        // The operand stays beneath the converted value, so a successful run ends with two values
        // and the result on top.
        return ES_NORMAL_VALUE;
    }
    void PrintStatement(ES_StringBuffer&) override {}
    JS_Value operand;
    ES_StateKind kind;
};

// One row of the conversion table: what the object offers, which conversion is asked for, and what
// must come out.
struct PrimitiveCase {
    ES_StateKind kind;
    bool has_to_string, has_value_of;
    // Has an effect only together with has_value_of; otherwise no valueOf is installed.
    bool value_of_returns_object;
    const char* expected;  // the result's text, or null for a throw
    // The names of the methods called, in order and joined by commas; empty when none is called.
    const char* calls;
};

class ToPrimitiveTest : public RunLoop, public ::testing::WithParamInterface<PrimitiveCase> {};

// The conversion, the methods the object has, and whether valueOf gives an object.
std::string PrimitiveCaseName(const ::testing::TestParamInfo<PrimitiveCase>& info)
{
    const PrimitiveCase& c = info.param;
    // The number is joined to "kind_" only, because + binds tighter than the conditional. That
    // last branch names kinds that have no text here.
    std::string name = c.kind == ES_KIND_TO_NUMBER_HINT ? "to_number_hint"
        : c.kind == ES_KIND_TO_STRING_HINT              ? "to_string_hint"
        : c.kind == ES_KIND_TO_STRING                   ? "to_string"
        : c.kind == ES_KIND_TO_PRIMITIVE                ? "to_primitive"
                                                        : "kind_" + std::to_string(c.kind);
    name += c.has_to_string && c.has_value_of ? "_both_methods"
        : c.has_to_string                     ? "_toString_only"
        : c.has_value_of                      ? "_valueOf_only"
                                              : "_no_methods";
    // Without this suffix two rows of the table would get the same name, and test names have to be
    // unique. The longer one reads to_number_hint_both_methods_valueOf_gives_an_object.
    if (c.value_of_returns_object)
        name += "_valueOf_gives_an_object";
    return name;
}

// The first method depends on the conversion: valueOf for the number hint and the plain primitive,
// toString for the two string kinds. If it is absent or gives an object, the other one is tried,
// and if that fails too, a TypeError is thrown.
TEST_P(ToPrimitiveTest, CallsTheMethodsInHintOrder)
{
    const PrimitiveCase& c = GetParam();
    std::vector<std::string> calls;
    ES_NativeObject* probe = new ES_NativeObject(global, nullptr, "Probe");
    // Holds a reference to the probe for the whole test.
    JS_Value hold = JS_Value::Object(probe);
    if (c.has_to_string)
        ES_Object::PutByText(probe, context, "toString",
                             JS_Value::Object(Returning(JS_Value::String("text"), &calls, "toString")), nullptr, false,
                             false, false);
    if (c.has_value_of) {
        JS_Value result = c.value_of_returns_object ? JS_Value::Object(NewObject()) : JS_Value::Number(42);
        ES_Object::PutByText(probe, context, "valueOf", JS_Value::Object(Returning(result, &calls, "valueOf")), nullptr,
                             false, false, false);
    }
    ConvertStatement statement(hold, c.kind);
    context->PushStatement(&statement);
    int result = 0;
    RunToEnd(0, &result);
    std::string joined;
    for (const std::string& call : calls)
        joined += (joined.empty() ? "" : ",") + call;
    EXPECT_EQ(joined, c.calls);
    if (c.expected) {
        ASSERT_EQ(result, 2);
        // The result may be the number 42 or a string; converting a copy to text lets both be
        // compared with the expected text.
        JS_Value text = ToStringCopy(context->states[0].values.Top());
        EXPECT_STREQ(text.GetStringText(), c.expected);
    } else {
        EXPECT_EQ(result, 3);
        // The TypeError object is thrown, so a script can catch it.
        EXPECT_EQ(context->states[0].values.Top().GetObject(), type_error);
        EXPECT_EQ(ErrorRecorder::Messages(), std::vector<std::string>({"object has no primitive value"}));
    }
    // Each method call puts its this-object on this stack. One entry at the end shows that they
    // were taken off again, also after two calls or a throw.
    EXPECT_EQ(context->this_objects.Size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ToPrimitiveTest,
    ::testing::Values(PrimitiveCase {ES_KIND_TO_NUMBER_HINT, true, true, false, "42", "valueOf"},
                      PrimitiveCase {ES_KIND_TO_PRIMITIVE, true, true, false, "42", "valueOf"},
                      PrimitiveCase {ES_KIND_TO_STRING_HINT, true, true, false, "text", "toString"},
                      PrimitiveCase {ES_KIND_TO_STRING, true, true, false, "text", "toString"},
                      PrimitiveCase {ES_KIND_TO_NUMBER_HINT, true, true, true, "text", "valueOf,toString"},
                      PrimitiveCase {ES_KIND_TO_NUMBER_HINT, true, false, false, "text", "toString"},
                      PrimitiveCase {ES_KIND_TO_STRING_HINT, false, true, false, "42", "valueOf"},
                      PrimitiveCase {ES_KIND_TO_STRING, false, true, false, "42", "valueOf"},
                      PrimitiveCase {ES_KIND_TO_NUMBER_HINT, false, true, true, nullptr, "valueOf"},
                      PrimitiveCase {ES_KIND_TO_NUMBER_HINT, false, false, false, nullptr, ""}),
    PrimitiveCaseName);

// A string is a primitive already, so there is no method to call. The two values at the end are
// the operand and the copy pushed above it.
TEST_F(RunLoop, ToPrimitiveOfAPrimitiveIsACopy)
{
    ConvertStatement statement(JS_Value::String("as is"), ES_KIND_TO_NUMBER_HINT);
    context->PushStatement(&statement);
    EXPECT_EQ(ES_RunContext(context, 100), ES_NORMAL_VALUE);
    EXPECT_STREQ(context->states[0].values.Top().GetStringText(), "as is");
    EXPECT_EQ(context->states[0].values.Size(), 2u);
}

TEST_F(RunLoop, AThrowInsideAMethodPassesThroughTheConversion)
{
    ES_NativeObject* probe = new ES_NativeObject(global, nullptr, "Probe");
    JS_Value hold = JS_Value::Object(probe);
    // The thrown value is pushed before the status is returned, as ES_THROW is a completion that
    // carries a value.
    auto* thrower = new TestFunction(global, [](ES_Context*, JS_State&, JS_State& state) {
        state.values.Push(JS_Value::String("thrown"));
        return int(ES_THROW);
    });
    ES_Object::PutByText(probe, context, "valueOf", JS_Value::Object(thrower), nullptr, false, false, false);
    ConvertStatement statement(hold, ES_KIND_TO_NUMBER_HINT);
    context->PushStatement(&statement);
    // The status travels from the method through the conversion to ConvertStatement, which returns
    // it from phase 1 with the thrown string still on top.
    EXPECT_EQ(ES_RunContext(context, 100), ES_THROW);
    EXPECT_STREQ(context->states[0].values.Top().GetStringText(), "thrown");
    EXPECT_EQ(context->this_objects.Size(), 1u);
}

TEST_F(RunLoop, AMethodThatReturnsNothingGivesUndefined)
{
    ES_NativeObject* probe = new ES_NativeObject(global, nullptr, "Probe");
    JS_Value hold = JS_Value::Object(probe);
    // Completes without pushing a value. The conversion then takes the result as undefined, which
    // is a primitive, and turns it into the text "undefined".
    auto* silent = new TestFunction(global, [](ES_Context*, JS_State&, JS_State&) { return int(ES_NORMAL); });
    ES_Object::PutByText(probe, context, "toString", JS_Value::Object(silent), nullptr, false, false, false);
    ConvertStatement statement(hold, ES_KIND_TO_STRING);
    context->PushStatement(&statement);
    EXPECT_EQ(ES_RunContext(context, 100), ES_NORMAL_VALUE);
    EXPECT_STREQ(context->states[0].values.Top().GetStringText(), "undefined");
}

TEST_F(RunLoop, AHostCallCanEndTheSliceEarly)
{
    std::vector<std::string> log;
    auto* host = new TestFunction(global, [&log](ES_Context* c, JS_State&, JS_State& state) {
        log.push_back("host");
        c->step_budget = 0;  // end the slice after this step
        state.values.Push(JS_Value::Number(1));
        return int(ES_RETURN);
    });
    // Keeps the function alive, since Caller stores only a plain pointer to it.
    JS_Value hold = JS_Value::Object(host);
    // A parent that calls the host function and then counts on.
    class Caller : public AST_Statement {
    public:
        Caller(ES_Object* f, std::vector<std::string>* log) : f(f), log(log) {}
        int Execute(ES_Context* context, JS_State& state) override
        {
            log->push_back("caller" + std::to_string(state.phase));
            if (state.phase == 0) {
                context->PushFunction(ES_KIND_CALL, f);
                return 1;
            }
            // Phases 1 and 2 move on to the next, and phase 3 completes without a value, so the
            // run ends with the slice result 1.
            return state.phase < 3 ? state.phase + 1 : int(ES_NORMAL);
        }
        void PrintStatement(ES_StringBuffer&) override {}
        ES_Object* f;
        std::vector<std::string>* log;
    } caller(host, &log);
    context->PushStatement(&caller);
    // The slice was given 10000 steps but stops right after the host function, before the caller
    // is dispatched again. The next slice starts with its own budget and goes on at caller1.
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 0);
    EXPECT_EQ(log, std::vector<std::string>({"caller0", "host"}));
    EXPECT_EQ(ES_RunSlice(context, 10000, false), 1);
    EXPECT_EQ(log, std::vector<std::string>({"caller0", "host", "caller1", "caller2", "caller3"}));
}

TEST_F(RunLoop, AnEndlessStepRunsOnFromSliceToSlice)
{
    class Endless : public AST_Statement {
    public:
        // The phase swings between 0 and 1. A returned 0 is an ordinary next phase and not a
        // completion, so the run never ends.
        int Execute(ES_Context*, JS_State& state) override { return state.phase == 0 ? 1 : 0; }
        void PrintStatement(ES_StringBuffer&) override {}
    } endless;
    context->PushStatement(&endless);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ES_RunSlice(context, 10000, false), 0);
}

TEST_F(RunLoop, DeletingAContextMidRunReleasesWhatItsStacksHold)
{
    ES_NativeObject* held = NewObject();
    JS_Value hold = JS_Value::Object(held);
    context->PushThisObject(held);
    // Pushing to the scope chain does not count a reference, so AddRef is called by hand for each
    // entry. The context gives these references back when it is deleted.
    context->CurrentScopeChain().Push(held);
    held->AddRef();
    // A second chain on top of the first, so that deletion has to release the entries of both
    // levels.
    context->PushScopeChain();
    context->CurrentScopeChain().Push(held);
    held->AddRef();
    JS_State* state = context->PushState();
    state->values.Push(hold);
    // One reference each for hold, the this-object, the two scope chain entries and the value in
    // the pushed state.
    EXPECT_EQ(held->RefCount(), 5u);
    delete context;
    // The fixture's member must not go on pointing at the deleted context.
    context = nullptr;
    EXPECT_EQ(held->RefCount(), 1u);
}

}  // namespace
