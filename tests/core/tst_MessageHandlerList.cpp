// tests/core/tst_MessageHandlerList.cpp
// The receivers of a load: adding and removing entries, broadcasting with masks and delays,
// and passing progress reports to the receivers' windows.
#include "core/messages/DelayedMessageHandler.h"
#include "core/messages/MessageHandlerList.h"
#include "core/messages/MessageNumbers.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using fakes::FakeWindow;
using fakes::Message;
using fakes::Recorder;
using tirel::test::RunEventLoopUntil;

namespace {

// Lists of handlers are filled, and recorders or fake windows behind those handlers note what
// arrives. A broadcast compares its mask with the three words stored in an entry, then posts at
// once or by way of a timer, so its results appear only after the event loop has run. Progress
// reports take the direct way to the handler's owner window and can be checked as soon as the call
// returns. The list does not own its handlers, which are destroyed separately and sometimes before
// it.
constexpr uint16_t kMsg = MSG_URL_DATA_LOADED;

// Five receivers: each entry's words are (inlineLoad, second, third).
struct Receiver {
    const char* name;
    quintptr inlineLoad, second, third;
};
constexpr Receiver kReceivers[] = {
    {"main", 0, 0, 0},         {"inline", 1, 0, 0},      {"main-quiet", 0, 0, 1},
    {"inline-quiet", 1, 0, 1}, {"main-second", 0, 1, 0},
};

// The names in served follow the order of the list, since the receivers all write to one log.
struct MaskCase {
    int mask;
    std::vector<std::string> served;
};

class BroadcastTest : public ::testing::TestWithParam<MaskCase> {
protected:
    void SetUp() override
    {
        for (const Receiver& r : kReceivers) {
            handlers.push_back(std::make_unique<MessageHandler>());
            targets.push_back(std::make_unique<Recorder>(r.name, &log));
            handlers.back()->SetCallback(targets.back().get(), kMsg, 0);
            // The last two arguments are add-always and at-front; with both false a handler not
            // yet listed goes to the end, which keeps the order of kReceivers.
            list.Add(handlers.back().get(), r.inlineLoad, r.second, r.third, false, false);
        }
    }
    // Uses at least, not exactly, so that surplus deliveries end the wait and then fail the
    // comparison of the log.
    bool AllArrived(size_t n) const { return log.size() >= n; }

    // Members are destroyed in reverse order: the list, the targets, the handlers and then the
    // log. The targets can thus unregister from live handlers, and the log outlives the recorders
    // that point to it.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<MessageHandler>> handlers;
    std::vector<std::unique_ptr<Recorder>> targets;
    MessageHandlerList list;
};

TEST_P(BroadcastTest, MaskChoosesTheReceivers)
{
    const MaskCase& c = GetParam();
    // The result is not the number of receivers: mask 0 serves five and mask 5 serves one, and
    // both return 1.
    EXPECT_EQ(list.BroadcastMessage(kMsg, 42, 0, c.mask, 0), 1);
    ASSERT_TRUE(RunEventLoopUntil([&] { return AllArrived(c.served.size()); }));
    // Flushes whatever is still queued, so that a receiver the mask should have left out shows up
    // in the log.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, c.served);
    for (const auto& t : targets) {
        for (const Message& m : t->received)
            EXPECT_EQ(m, (Message {kMsg, 42, 0}));
    }
}

TEST_P(BroadcastTest, WithADelayPostsDelayedMessages)
{
    const MaskCase& c = GetParam();
    list.BroadcastMessage(kMsg, 42, 0, c.mask, 20);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(log.empty());  // nothing queued yet: each waits on its timer
    ASSERT_NE(DelayedMessageHandler::Existing(), nullptr);
    // At least, because the delayed handler is reached through a static function and may hold
    // messages other than these.
    EXPECT_GE(DelayedMessageHandler::Existing()->PendingCount(), static_cast<int>(c.served.size()));
    ASSERT_TRUE(RunEventLoopUntil([&] { return AllArrived(c.served.size()); }, 10000));
    EXPECT_EQ(log, c.served);
}

// Bit 2 leaves out entries with a nonzero inlineLoad, 4 those with a nonzero third word and 8
// those with a nonzero second word. Mask 6 therefore keeps main (0, 0, 0) and main-second (0, 1,
// 0). Mask 5 keeps only inline, as bit 1 asks for inline loads and 4 drops the quiet one. Mask 3
// sets 1 and 2 together and serves all five.
INSTANTIATE_TEST_SUITE_P(
    Messages, BroadcastTest,
    ::testing::Values(MaskCase {0, {"main", "inline", "main-quiet", "inline-quiet", "main-second"}},
                      MaskCase {2, {"main", "main-quiet", "main-second"}},
                      MaskCase {4, {"main", "inline", "main-second"}}, MaskCase {5, {"inline"}},
                      MaskCase {6, {"main", "main-second"}},
                      MaskCase {8, {"main", "inline", "main-quiet", "inline-quiet"}},
                      MaskCase {3, {"main", "inline", "main-quiet", "inline-quiet", "main-second"}}),
    [](const auto& info) { return "mask_" + std::to_string(info.param.mask); });

TEST(MessageHandlerList, AddUpdatesOrAppends)
{
    MessageHandler a, b, c;
    MessageHandlerList list;
    list.Add(&a, 0, 0, 0, false, false);
    list.Add(&b, 1, 0, 0, false, false);
    list.Add(&a, 1, 2, 3, false, false);  // already listed: only the words change
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Contains(&a, 1, 2, 3));
    EXPECT_FALSE(list.Contains(&a, 0, 0, 0));

    list.Add(&a, 0, 0, 0, true, false);  // add-always: a second entry
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Contains(&a, 0, 0, 0));
    list.Add(&c, 0, 0, 0, false, true);  // at the front
    EXPECT_EQ(list.FirstHandler(), &c);
    // A null handler is ignored even with add-always, so the count stays at 4: c, a, b and the
    // second a.
    list.Add(nullptr, 0, 0, 0, true, false);
    EXPECT_EQ(list.Count(), 4);

    // The entry that goes is the one updated to (1, 2, 3); the one added later with (0, 0, 0)
    // remains until the next call.
    list.Remove(&a);  // the first entry of a only
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.HasHandler(&a));
    EXPECT_FALSE(list.Contains(&a, 1, 2, 3));
    list.Remove(&a);
    EXPECT_FALSE(list.HasHandler(&a));

    list.SetSecondWordAll(9);
    EXPECT_TRUE(list.Contains(&b, 1, 9, 0));
    EXPECT_TRUE(list.Contains(&c, 0, 9, 0));
    list.Clear();
    EXPECT_EQ(list.FirstHandler(), nullptr);
    EXPECT_EQ(list.Count(), 0);

    MessageHandlerList front;
    front.Add(&a, 0, 0, 0, false, true);  // at-front into an empty list
    EXPECT_EQ(front.FirstHandler(), &a);
}

TEST(MessageHandlerList, DestroyedHandlerIsSkipped)
{
    MessageHandlerList list;
    MessageHandler survivor;
    Recorder target;
    survivor.SetCallback(&target, kMsg, 0);
    {
        MessageHandler gone;
        // Listed ahead of the survivor, so the broadcast has to get past the destroyed handler
        // before it reaches a live one.
        list.Add(&gone, 0, 0, 0, false, false);
        list.Add(&survivor, 0, 0, 0, false, false);
    }
    list.BroadcastMessage(kMsg, 1, 0, 0, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !target.received.empty(); }));
    EXPECT_EQ(target.received.size(), 1u);
}

TEST(MessageHandlerList, ReportProgressReachesTheWindows)
{
    const struct {
        int code;
        std::vector<std::string> calls;  // for the inline receiver (inlineLoad 1)
    } cases[] = {
        {1, {"progress 1 t"}},
        {4, {"progress 4 t"}},
        {6, {"progress 6 t"}},
        {12, {"progress 12 t"}},
        {16, {"progress 16 t"}},
        {0x8243, {"progress 33347 t"}},
        {17, {"security 3 1 t"}},  // the low byte of the value
        {18, {"bytes 259 1 t", "progress 11 t"}},
        {19, {"progress 11 t"}},
        {20, {"bytes 259 0 t"}},
        {5, {}},
        {9, {}},
        {10, {}},
        {11, {}},
        {13, {}},
        {0, {}},
        {-1, {}},
        {21, {}},
    };
    for (const auto& c : cases) {
        FakeWindow window;
        MessageHandler windowless;
        MessageHandlerList list;
        list.Add(&windowless, 0, 0, 0, false, false);  // no owner: skipped
        list.Add(&window.handler, 1, 0, 0, false, false);
        // The value 0x103 is 259 and its low byte is 3, which tells a cut value (code 17) from a
        // whole one (codes 18 and 20). Code 18 makes two calls in a fixed order, while unlisted
        // codes such as -1 and 21 make none.
        list.ReportProgress(c.code, 0x103, "t");
        EXPECT_EQ(window.calls, c.calls) << c.code;
    }
}

}  // namespace
