// tests/core/tst_DelayedMessages.cpp
// Delayed messages against a real Qt event loop: they fire after their delay, never
// synchronously, and are cancelled per handler without touching ones already delivered.
#include "core/messages/DelayedMessage.h"
#include "core/messages/DelayedMessageHandler.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

using fakes::Message;
using fakes::Recorder;
using tirel::test::RunEventLoopUntil;

namespace {

constexpr uint16_t kTimer = MSG_SCRIPT_TIMER;
constexpr uint16_t kSentinel = MSG_COMM_CLOSED;

// A handler with a recording target for the timer message and a sentinel.
class DelayedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        handler.SetCallback(&target, kTimer, 0);
        handler.SetCallback(&target, kSentinel, 0);
    }
    // Waits for a sentinel posted with a longer delay than every message before it,
    // so that their timers have all fired by the time it arrives.
    void WaitForSentinel(int delayMs)
    {
        PostDelayedMessage(&handler, kSentinel, 0, 0, delayMs);
        ASSERT_TRUE(RunEventLoopUntil([&] { return Received(kSentinel) == 1; }, 10000));
    }
    int Received(uint16_t msg) const
    {
        int n = 0;
        for (const Message& m : target.received)
            n += m.msg == msg;
        return n;
    }

    MessageHandler handler;
    Recorder target;
};

TEST_F(DelayedTest, FiresAfterItsDelayNeverSynchronously)
{
    QElapsedTimer clock;
    clock.start();
    PostDelayedMessage(&handler, kTimer, 1, 2, 0);
    PostDelayedMessage(&handler, kTimer, 3, 4, 40);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(target.received.empty());  // a delay of 0 waits for the timer too

    ASSERT_TRUE(RunEventLoopUntil([&] { return target.received.size() == 2; }, 10000));
    EXPECT_EQ(target.received, (std::vector<Message> {{kTimer, 1, 2}, {kTimer, 3, 4}}));
    EXPECT_GE(clock.elapsed(), 40);  // a lower bound only: never early
}

TEST_F(DelayedTest, RemoveCancelsEveryPendingMatchOfThatHandler)
{
    PostDelayedMessage(&handler, kTimer, 7, 0, 10);
    PostDelayedMessage(&handler, kTimer, 7, 0, 10);
    PostDelayedMessage(&handler, kTimer, 8, 0, 10);  // other par1: stays
    PostDelayedMessage(&handler, kTimer, 7, 1, 10);  // other par2: stays
    RemoveDelayedMessages(&handler, kTimer, 7, 0);
    WaitForSentinel(60);
    EXPECT_EQ(target.received, (std::vector<Message> {{kTimer, 8, 0}, {kTimer, 7, 1}, {kSentinel, 0, 0}}));
}

TEST_F(DelayedTest, RemoveForAnotherHandlerLeavesThisOneAlone)
{
    MessageHandler other;
    PostDelayedMessage(&handler, kTimer, 7, 0, 10);
    RemoveDelayedMessages(&other, kTimer, 7, 0);
    WaitForSentinel(60);
    EXPECT_EQ(Received(kTimer), 1);
}

TEST_F(DelayedTest, DeliveredMessageDoesNotSwallowTheCancel)
{
    // The first one fires and is delivered; it stays listed until the next purge.
    PostDelayedMessage(&handler, kTimer, 7, 0, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return Received(kTimer) == 1; }));
    ASSERT_NE(DelayedMessageHandler::Existing(), nullptr);

    DelayedMessageHandler* list = DelayedMessageHandler::Existing();
    list->Purge();
    PostDelayedMessage(&handler, kTimer, 7, 0, 0);  // an equal, newer one ...
    PostDelayedMessage(&handler, kTimer, 7, 0, 10000);
    EXPECT_EQ(list->PendingCount(), 2);
    RemoveDelayedMessages(&handler, kTimer, 7, 0);  // ... is cancelled, both of them
    EXPECT_EQ(list->PendingCount(), 0);
    WaitForSentinel(30);
    EXPECT_EQ(Received(kTimer), 1);
}

TEST_F(DelayedTest, DestroyedHandlerCancelsItsPendingMessages)
{
    auto doomed = std::make_unique<MessageHandler>();
    PostDelayedMessage(doomed.get(), kTimer, 1, 0, 5);
    PostDelayedMessage(doomed.get(), kTimer, 2, 0, 5);
    DelayedMessageHandler* list = DelayedMessageHandler::Existing();
    ASSERT_NE(list, nullptr);
    int before = list->PendingCount();
    doomed.reset();
    EXPECT_EQ(list->PendingCount(), before - 2);
    WaitForSentinel(40);  // their timers fired into nothing, with no crash
    EXPECT_EQ(Received(kTimer), 0);
}

TEST_F(DelayedTest, FiredAndCancelledMessagesArePurgedWhenANewOneIsAdded)
{
    PostDelayedMessage(&handler, kTimer, 1, 0, 0);
    PostDelayedMessage(&handler, kTimer, 2, 0, 10000);
    RemoveDelayedMessages(&handler, kTimer, 2, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return Received(kTimer) == 1; }));
    DelayedMessageHandler* list = DelayedMessageHandler::Existing();
    PostDelayedMessage(&handler, kTimer, 3, 0, 10000);  // the purge runs first
    EXPECT_EQ(list->Size(), 1);
    RemoveDelayedMessages(&handler, kTimer, 3, 0);
}

TEST(DelayedMessages, NothingBeforeTheFirstOneAndNullHandlers)
{
    DelayedMessageHandler::Destroy();
    ASSERT_EQ(DelayedMessageHandler::Existing(), nullptr);
    MessageHandler handler;
    RemoveDelayedMessages(&handler, kTimer, 0, 0);
    EXPECT_EQ(DelayedMessageHandler::Existing(), nullptr);
    PostDelayedMessage(nullptr, kTimer, 0, 0, 0);
    EXPECT_EQ(DelayedMessageHandler::Existing(), nullptr);

    // Destroying the list with messages pending deletes them; their timers deliver nothing.
    Recorder target;
    handler.SetCallback(&target, kTimer, 0);
    handler.SetCallback(&target, kSentinel, 0);
    PostDelayedMessage(&handler, kTimer, 0, 0, 0);
    DelayedMessageHandler::Destroy();
    PostDelayedMessage(&handler, kSentinel, 0, 0, 30);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !target.received.empty(); }));
    EXPECT_EQ(target.received, (std::vector<Message> {{kSentinel, 0, 0}}));
}

}  // namespace
