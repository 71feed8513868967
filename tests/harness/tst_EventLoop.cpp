// tests/harness/tst_EventLoop.cpp
// Checks the event-loop waiting helper that the message tests rely on.
#include "tests/support/EventLoop.h"

#include <QTimer>
#include <gtest/gtest.h>

using tirel::test::RunEventLoopUntil;

TEST(EventLoop, ReturnsOnceTheConditionHolds)
{
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    EXPECT_TRUE(RunEventLoopUntil([&] { return fired; }, 2000));
}

TEST(EventLoop, GivesUpAfterTheTimeout)
{
    EXPECT_FALSE(RunEventLoopUntil([] { return false; }, 50));
}
