// tests/ecmascript/tst_Containers.cpp
// Growth, reset and failure rules of the engine's Stack, NewArray and NewStack containers.
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/builtins/ES_NewArray.h"
#include "lang/ecmascript/runtime/ES_Stack.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/JS_State.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Restores normal allocation however a test ends.
struct AllocationFailureGuard {
    // The argument counts the allocations that still succeed: with 0, as the tests below use it,
    // the very next one fails. The setting is not tied to a container, so a guard belongs in a
    // block of its own that ends before allocations must work again.
    explicit AllocationFailureGuard(long successes) { ES_SetAllocationFailureAfter(successes); }
    ~AllocationFailureGuard() { ES_SetAllocationFailureAfter(-1); }
};

TEST(Stack, GrowsByDoublingAndKeepsASpareAboveTheTop)
{
    Stack<int> stack;
    EXPECT_EQ(stack.Capacity(), 0u);
    // (push number, capacity after it): growth happens when a push finds
    // count == capacity - 1.
    const std::vector<std::pair<int, uint32_t>> expected = {{1, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 64}};
    size_t next = 0;
    for (int i = 1; i <= 32; ++i) {
        ASSERT_EQ(stack.Push(i), 1);
        // The expected list is walked by one index, so its entries must stay in ascending push
        // order. The 15th push finds 14 elements and stays at 16; the 16th finds 15, which is 16 -
        // 1, and doubles to 32.
        if (next < expected.size() && expected[next].first == i) {
            EXPECT_EQ(stack.Capacity(), expected[next].second) << "after push " << i;
            ++next;
        }
        EXPECT_LT(stack.Size(), stack.Capacity());
    }
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(stack[i], int(i + 1));
}

// Tables past the size from which blocks are mapped on their own: every
// entry survives each growth, and the blocks go back (ASan, or a crash on a
// wrong unmapping, would show a mismatch).
TEST(Containers, LargeTablesKeepTheirEntriesThroughGrowth)
{
    NewStack<JS_Value> values;
    // By tripling from 16, the table reaches 104976 slots before it holds all 100000 values, with
    // every growth moving the entries already stored.
    const uint32_t n = 100000;  // 1.6 MB of values, grown through several mapped blocks
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(values.Push(JS_Value::Number(double(i))), 1);
    ASSERT_EQ(values.Size(), n);
    // The stride samples 101 entries, from 0 to 99700, so values stored before the early growths
    // are read as well as late ones.
    for (uint32_t i = 0; i < n; i += 997)
        EXPECT_EQ(values[i].GetNumber(), double(i)) << i;
    EXPECT_EQ(values.Top().GetNumber(), double(n - 1));
    // The middle three sizes sit one byte below, at and one byte above 128 KiB, where an
    // off-by-one in choosing the kind of block would show.
    const std::size_t sizes[] = {kPooledBlockLimit, 128 * 1024 - 1, 128 * 1024, 128 * 1024 + 1, 3 * 1024 * 1024};
    for (std::size_t size : sizes) {
        auto* block = static_cast<unsigned char*>(ES_MallocSized(size));
        ASSERT_NE(block, nullptr) << size;
        // Writing the first and last byte proves that the whole requested length is usable, not
        // just its start.
        block[0] = 1;
        block[size - 1] = 2;
        EXPECT_EQ(block[0] + block[size - 1], 3);
        // The free call takes the size again, so a caller must keep the size it asked for and hand
        // back the same one.
        ES_FreeSized(block, size);
    }
}

TEST(Stack, PopResetsTheSlotSoTheNextPushSeesABlankElement)
{
    Stack<JS_State> states;
    ASSERT_EQ(states.Push(), 1);
    JS_State& top = states.Top();
    // Each field gets a value other than its blank one, so anything left over from the first use
    // would be visible after the second push.
    top.phase = 7;
    top.child_status = ES_THROW;
    top.kind = ES_KIND_CALL;
    top.values.Push(JS_Value::String("held"));
    top.values.Push(JS_Value::Number(1));
    EXPECT_EQ(states.Pop(), 1);
    // This push lands in the slot just popped. No fields are set here, so the checks below see
    // what the reset left behind.
    ASSERT_EQ(states.Push(), 1);
    EXPECT_EQ(states.Top().phase, 0);
    EXPECT_EQ(states.Top().child_status, ES_NORMAL_VALUE);
    EXPECT_EQ(states.Top().values.Size(), 0u);
    // The value stack's storage stays for reuse.
    EXPECT_GE(states.Top().values.Capacity(), 16u);
}

TEST(Stack, PopOnEmptyDoesNothing)
{
    Stack<int> stack;
    // Pop reports 1 when it removed an element and 0 when there was none. The size must stay at 0,
    // since an unsigned count lowered past it would wrap to a huge number.
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.Size(), 0u);
    stack.Push(1);
    EXPECT_EQ(stack.Pop(), 1);
    EXPECT_EQ(stack.Pop(), 0);
}

TEST(Stack, RemoveAtAndInsertAtKeepOrder)
{
    Stack<int*> stack;
    // The integers are never read; their addresses serve as distinct markers for the order of the
    // entries.
    int items[20];
    for (int i = 0; i < 14; ++i)
        stack.Push(&items[i]);
    // Entries above the removed one move down by one: the pointer to item 4 goes from index 4 to
    // index 3, and the last one from 13 to 12.
    stack.RemoveAt(3);
    ASSERT_EQ(stack.Size(), 13u);
    EXPECT_EQ(stack[3], &items[4]);
    EXPECT_EQ(stack[12], &items[13]);
    // Insert with room, then an insert that needs a bigger array.
    ASSERT_EQ(stack.InsertAt(0), 1);
    // InsertAt opens a slot and leaves filling it to the caller. Everything from that index on has
    // moved up, so the later insert at 5 lands before item 5, not before item 4.
    stack[0] = &items[19];
    ASSERT_EQ(stack.InsertAt(5), 1);
    stack[5] = &items[18];
    ASSERT_EQ(stack.InsertAt(15), 1);  // count 15 == capacity - 1: grows
    stack[15] = &items[17];
    EXPECT_EQ(stack.Capacity(), 32u);
    const std::vector<int*> expected = {&items[19], &items[0],  &items[1],  &items[2], &items[4], &items[18],
                                        &items[5],  &items[6],  &items[7],  &items[8], &items[9], &items[10],
                                        &items[11], &items[12], &items[13], &items[17]};
    ASSERT_EQ(stack.Size(), expected.size());
    for (uint32_t i = 0; i < stack.Size(); ++i)
        EXPECT_EQ(stack[i], expected[i]) << i;
}

TEST(Stack, CopyAndAssignmentCopyElementsAndReleaseSurplus)
{
    Stack<JS_Value> a;
    for (int i = 0; i < 20; ++i)
        a.Push(JS_Value::String("s"));
    // Twenty pushes leave a capacity of 32. The copy takes over that capacity, and its strings are
    // shared by reference, so the first string is counted twice.
    Stack<JS_Value> b(a);
    EXPECT_EQ(b.Size(), 20u);
    EXPECT_EQ(b.Capacity(), a.Capacity());
    EXPECT_EQ(a[0].GetString()->RefCount(), 2u);
    Stack<JS_Value> small;
    small.Push(JS_Value::Number(5));
    b = small;  // own capacity is larger: surplus popped, storage kept
    EXPECT_EQ(b.Size(), 1u);
    EXPECT_EQ(b.Capacity(), 32u);
    EXPECT_EQ(b[0].GetNumber(), 5);
    // The assignment replaced the first element of b and popped the other 19, so b gave up its
    // reference and a is the sole holder again.
    EXPECT_EQ(a[0].GetString()->RefCount(), 1u);
    Stack<JS_Value> empty;
    empty = a;  // own capacity is smaller: new storage of the source's capacity
    EXPECT_EQ(empty.Size(), 20u);
    EXPECT_EQ(empty.Capacity(), a.Capacity());
}

TEST(Stack, FailedGrowthLeavesTheStackUnchanged)
{
    Stack<int> stack;
    // Fifteen elements in 16 slots is the fullest a Stack gets before the next push or insert must
    // allocate.
    for (int i = 0; i < 15; ++i)
        stack.Push(i);
    {
        AllocationFailureGuard guard(0);
        EXPECT_EQ(stack.Push(99), 0);
        EXPECT_EQ(stack.InsertAt(0), 0);
    }
    EXPECT_EQ(stack.Size(), 15u);
    EXPECT_EQ(stack.Capacity(), 16u);
    EXPECT_EQ(stack[0], 0);
    // The guard has ended, so the same growth now succeeds, which shows that the failed attempts
    // left the stack usable.
    EXPECT_EQ(stack.Push(15), 1);
}

TEST(NewStack, CapacityTriplesFrom16)
{
    NewStack<JS_Value> values;
    // Unlike Stack, this container keeps no spare slot: the 16th push still fits in 16, and the
    // 17th moves to 48. The same happens at 49 and 145.
    const std::vector<std::pair<int, uint32_t>> expected = {{1, 16},  {16, 16},  {17, 48},
                                                            {48, 48}, {49, 144}, {145, 432}};
    size_t next = 0;
    for (int i = 1; i <= 145; ++i) {
        ASSERT_EQ(values.Push(JS_Value::Number(i)), 1);
        if (next < expected.size() && expected[next].first == i) {
            EXPECT_EQ(values.Capacity(), expected[next].second) << "after push " << i;
            ++next;
        }
    }
    EXPECT_EQ(values[0].GetNumber(), 1);
    EXPECT_EQ(values.Top().GetNumber(), 145);
}

TEST(NewStack, PushClearsToUndefinedAndPopReleases)
{
    NewStack<JS_Value> values;
    JS_Value s = JS_Value::String("x");
    values.Push(s);
    EXPECT_EQ(s.GetString()->RefCount(), 2u);
    values.Pop();
    // The reference is dropped by Pop itself, not when the slot is next used; otherwise popped
    // strings would stay alive for as long as the stack did.
    EXPECT_EQ(s.GetString()->RefCount(), 1u);
    values.Push();
    EXPECT_TRUE(values.Top().IsUndefined());
    values.Clear();
    EXPECT_EQ(values.Size(), 0u);
    EXPECT_EQ(values.Capacity(), 16u);
}

TEST(NewStack, AssignmentCopiesValuesAndReusesStorage)
{
    NewStack<JS_Value> a, b;
    JS_Value s = JS_Value::String("x");
    for (int i = 0; i < 20; ++i)
        a.Push(s);
    // The variable s holds one reference and a holds 20; the copy adds another 20, which gives 41.
    b = a;
    EXPECT_EQ(b.Size(), 20u);
    EXPECT_EQ(s.GetString()->RefCount(), 41u);
    NewStack<JS_Value> one;
    one.Push(JS_Value::Number(3));
    uint32_t capacity = b.Capacity();
    b = one;
    EXPECT_EQ(b.Capacity(), capacity);
    EXPECT_EQ(b.Size(), 1u);
    // Shrinking b to one number releases its 20 references, leaving those of a and s, while its
    // storage stays for reuse.
    EXPECT_EQ(s.GetString()->RefCount(), 21u);
}

TEST(NewArray, InsertAtStartsWith32AndDoubles)
{
    NewArray<JS_Value> table;
    ASSERT_EQ(table.InsertAt(0), 1);
    EXPECT_EQ(table.Capacity(), 32u);
    for (int i = 1; i < 32; ++i)
        ASSERT_EQ(table.InsertAt(0), 1);
    EXPECT_EQ(table.Capacity(), 32u);
    // The table is exactly full with 32 entries, so this insert doubles it. The new slot in the
    // middle must read as undefined rather than as the entry that was moved out of it.
    ASSERT_EQ(table.InsertAt(16), 1);
    EXPECT_EQ(table.Capacity(), 64u);
    EXPECT_EQ(table.Size(), 33u);
    EXPECT_TRUE(table[16].IsUndefined());
}

TEST(NewArray, ReserveAddsToTheCapacity)
{
    NewArray<JS_Value> table;
    // On an empty table the request is added to a base of 16, giving 20. The second call adds 5 to
    // that capacity although no slot is in use yet, giving 25.
    ASSERT_EQ(table.Reserve(4), 1);
    EXPECT_EQ(table.Capacity(), 20u);
    ASSERT_EQ(table.Reserve(5), 1);
    EXPECT_EQ(table.Capacity(), 25u);
}

TEST(NewArray, RemoveAtReleasesAndClosesTheGap)
{
    NewArray<JS_Value> table;
    JS_Value s = JS_Value::String("x");
    for (int i = 0; i < 3; ++i) {
        table.InsertAt(i);
        table[i] = i == 1 ? s : JS_Value::Number(i);
    }
    // The string's slot is released and entry 2 moves down into it, so no second reference to the
    // string may remain in the table.
    table.RemoveAt(1);
    EXPECT_EQ(s.GetString()->RefCount(), 1u);
    ASSERT_EQ(table.Size(), 2u);
    EXPECT_EQ(table[1].GetNumber(), 2);
}

TEST(NewArray, RemoveValueFindsTheLastStrictlyEqualEntry)
{
    NewStack<JS_Value> values;
    values.Push(JS_Value::Number(1));
    values.Push(JS_Value::String("a"));
    values.Push(JS_Value::Number(1));
    values.Push(JS_Value::Number(2));
    // The list is 1, "a", 1, 2. Removing the later 1 leaves 1, "a", 2; had the first one gone,
    // index 0 would hold the string.
    EXPECT_EQ(values.RemoveValue(JS_Value::Number(1)), 1);
    ASSERT_EQ(values.Size(), 3u);
    EXPECT_EQ(values[0].GetNumber(), 1);
    EXPECT_EQ(values[2].GetNumber(), 2);
    // The argument is a newly made string, so the match is by text and not by identity.
    EXPECT_EQ(values.RemoveValue(JS_Value::String("a")), 1);
    EXPECT_EQ(values.RemoveValue(JS_Value::String("b")), 0);
    EXPECT_EQ(values.RemoveValue(JS_Value::String("1")), 0);  // different type
    EXPECT_EQ(values.Size(), 2u);
}

TEST(NewArray, FailedGrowthLeavesTheTableUnchanged)
{
    NewStack<JS_Value> values;
    // Sixteen values fill the first block exactly, so the next push must allocate. The other table
    // has no storage at all, so both its calls must allocate too.
    for (int i = 0; i < 16; ++i)
        values.Push(JS_Value::Number(i));
    NewArray<JS_Value> table;
    {
        AllocationFailureGuard guard(0);
        EXPECT_EQ(values.Push(JS_Value::Number(16)), 0);
        EXPECT_EQ(table.InsertAt(0), 0);
        EXPECT_EQ(table.Reserve(1), 0);
    }
    EXPECT_EQ(values.Size(), 16u);
    EXPECT_EQ(values.Capacity(), 16u);
    EXPECT_EQ(values.Top().GetNumber(), 15);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Capacity(), 0u);
}

}  // namespace
