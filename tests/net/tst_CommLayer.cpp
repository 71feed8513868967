// tests/net/tst_CommLayer.cpp
// Communication layers: ids, stacking, upcalls with the depth counter and deferred deletion.
#include "comm/sockets/CommLayer.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/MessageTarget.h"
#include "tests/net/CommTestLayer.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace tirel::test {
namespace {

// Checks how stacked communication layers get their ids, link to each other, count running upcalls
// and are finally deleted. The id counter and the deletion list are static, so the tests share
// them; TearDown therefore runs the list and requires it to end empty. Layers released through
// EndComm or DeleteLater wait on that list until RunDeletionList finds them ready. Several tests
// pass a pointer to a counter into the layer's constructor and read from it how many layers were
// really destroyed.
class CommLayerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Nothing may stay listed between tests.
        CommLayer::RunDeletionList();
        // A layer that is still held back or inside an upcall would survive the run and be counted
        // here.
        EXPECT_EQ(CommLayer::DeletionListCount(), 0);
    }
};

TEST_F(CommLayerTest, IdsStartAtOneAndCountUpAfterTheCounterWrapped)
{
    // The value 0 is skipped, so the first layer gets 1; 0 is what GetUpperLayerId answers when
    // there is no upper layer.
    CommLayer::SetNextId(0);
    RecordingLayer first;
    RecordingLayer second;
    RecordingLayer third;
    EXPECT_EQ(first.GetId(), 1u);
    EXPECT_EQ(second.GetId(), 2u);
    EXPECT_EQ(third.GetId(), 3u);

    // The highest value is still handed out; the counter then wraps to 0, which is skipped again,
    // so the next layer gets 1.
    CommLayer::SetNextId(0xFFFFFFFFu);
    RecordingLayer last;
    RecordingLayer wrapped;
    EXPECT_EQ(last.GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(wrapped.GetId(), 1u);
}

TEST_F(CommLayerTest, StackingSetsUpperLayersAndHasIdLooksDownTheStack)
{
    // A layer deletes its sink, so the lower layers live on the heap and only the top one on the
    // stack.
    auto* bottom = new RecordingLayer();
    auto* middle = new RecordingLayer(nullptr, bottom);
    RecordingLayer top(nullptr, middle);
    EXPECT_EQ(bottom->GetUpperLayer(), middle);
    EXPECT_EQ(middle->GetUpperLayer(), &top);
    EXPECT_EQ(middle->GetUpperLayerId(), top.GetId());
    EXPECT_EQ(top.GetUpperLayerId(), 0u);

    EXPECT_TRUE(top.HasId(top.GetId()));
    EXPECT_TRUE(top.HasId(middle->GetId()));
    EXPECT_TRUE(top.HasId(bottom->GetId()));
    EXPECT_FALSE(middle->HasId(top.GetId()));
    EXPECT_FALSE(top.HasId(bottom->GetId() + 1000));

    // Detaching leaves the layer without upper layer; the stack no longer names it.
    CommLayer* detached = middle->DetachSink();
    // DetachSink hands the sink back to the caller, which now has to delete it; the destructor of
    // middle no longer will.
    EXPECT_EQ(detached, bottom);
    EXPECT_EQ(bottom->GetUpperLayer(), nullptr);
    EXPECT_FALSE(top.HasId(bottom->GetId()));
    delete detached;
}

TEST_F(CommLayerTest, UpcallsRaiseTheDepthAndChooseTheSinkOrOtherVariant)
{
    auto* bottom = new BottomLayer();
    RecordingLayer top(nullptr, bottom);
    int depthSeen = -1;
    // The depth is read while ReportData is still running: it goes from 0 to 1 for the upcall and
    // back to 0 afterwards.
    top.onData = [&] { depthSeen = bottom->GetDepth(); };
    EXPECT_EQ(bottom->ReportData(), 5);
    EXPECT_EQ(depthSeen, 1);
    EXPECT_EQ(bottom->GetDepth(), 0);

    // A layer that is not the upper layer's sink makes the "from other" upcall.
    BottomLayer other(&top);
    // The differing results, 5 from the sink variant and 6 from the other, show that the upcall's
    // return value reaches the reporting layer.
    EXPECT_EQ(other.ReportData(), 6);
    EXPECT_EQ(top.calls, (std::vector<std::string> {"data", "data-from-other"}));
}

TEST_F(CommLayerTest, ReceivedDataWithoutUpperLayerPostsDataReadyWithTheId)
{
    MessageHandler handler;
    struct Catcher : MessageTarget {
        void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override { got.push_back({msg, par1, par2}); }
        std::vector<std::vector<quintptr>> got;
    } catcher;
    BottomLayer layer;
    layer.ChangeMessageHandler(&handler);
    // The callback is registered under the layer's id, and the same id must arrive as the first
    // parameter.
    handler.SetCallback(&catcher, MSG_COMM_DATA_READY, layer.GetId());
    layer.ReportData();
    // The message is posted rather than delivered inside ReportData, so the event loop has to run;
    // the assertion also guards the access to got[0].
    ASSERT_TRUE(RunEventLoopUntil([&] { return !catcher.got.empty(); }));
    EXPECT_EQ(catcher.got[0], (std::vector<quintptr> {MSG_COMM_DATA_READY, layer.GetId(), 0}));
}

TEST_F(CommLayerTest, SendDataWithoutSinkFreesTheBufferAndAnswersTheDefaults)
{
    RecordingLayer layer;
    // SendData takes over the buffer even when there is no sink to pass it to.
    layer.SendData(new char[64], 64);  // a leak would fail the sanitizer run
    char buffer[8];
    EXPECT_EQ(layer.ReadData(buffer, sizeof buffer), 0u);
    EXPECT_EQ(layer.Load(), 1);
    EXPECT_TRUE(layer.Closed());
    EXPECT_TRUE(layer.GetFlag());
    EXPECT_FALSE(layer.IsFlagSet());
    EXPECT_EQ(layer.GetSecurityLevel(), 0);
}

TEST_F(CommLayerTest, DeleteLaterTwiceListsOnceAndDeletesOnce)
{
    int deletions = 0;
    auto* layer = new RecordingLayer(nullptr, nullptr, &deletions);
    layer->DeleteLater();
    // EndComm lists the layer too, so this second release must find the existing entry instead of
    // adding another.
    layer->EndComm();
    EXPECT_EQ(CommLayer::DeletionListCount(), 1);
    CommLayer::RunDeletionList();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(CommLayer::DeletionListCount(), 0);
    CommLayer::RunDeletionList();
    EXPECT_EQ(deletions, 1);
}

TEST_F(CommLayerTest, LayerReleasedInsideAnUpcallGoesAtTheFirstRunAfterItsDepthIsZero)
{
    int deletions = 0;
    auto* bottom = new BottomLayer(nullptr, nullptr, &deletions);
    RecordingLayer top;
    top.SetSink(bottom);
    top.onProgress = [&] {
        // The owner releases its sink while the sink's own upcall runs; a run of the list
        // meanwhile must not delete it.
        CommLayer* sink = top.DetachSink();
        // ReportProgress of this layer is still on the call stack; deleting it now would make the
        // call return into a freed object.
        sink->EndComm();
        CommLayer::RunDeletionList();
        EXPECT_EQ(deletions, 0);
    };
    bottom->ReportProgress(17);
    // Leaving the upcall only brings the depth back to zero; the deletion itself waits for the
    // next run of the list.
    EXPECT_EQ(deletions, 0);
    CommLayer::RunDeletionList();
    EXPECT_EQ(deletions, 1);
}

TEST_F(CommLayerTest, LayerThatIsNotSafeIsTriedAtEveryRun)
{
    int deletions = 0;
    auto* layer = new RecordingLayer(nullptr, nullptr, &deletions);
    layer->holdBack = true;
    layer->EndComm();
    for (int run = 0; run < 3; ++run) {
        CommLayer::RunDeletionList();
        EXPECT_EQ(deletions, 0);
        // A refused layer keeps its single entry, so later runs neither forget it nor list it
        // twice.
        EXPECT_EQ(CommLayer::DeletionListCount(), 1);
    }
    layer->holdBack = false;
    CommLayer::RunDeletionList();
    EXPECT_EQ(deletions, 1);
}

TEST_F(CommLayerTest, DestructorThatReleasesAndRunsTheListAgainIsSafe)
{
    int deletions = 0;
    auto* second = new RecordingLayer(nullptr, nullptr, &deletions);
    auto* third = new RecordingLayer(nullptr, nullptr, &deletions);
    auto* first = new RecordingLayer(nullptr, nullptr, &deletions);
    first->onDestroy = [&] {
        // Listed behind the running walk, and the list run from inside the destructor.
        third->EndComm();
        CommLayer::RunDeletionList();
    };
    second->onDestroy = [&] { CommLayer::RunDeletionList(); };
    first->EndComm();
    second->EndComm();
    // The walk begins with first and second listed; third joins while first is being destroyed,
    // and nested runs start from two destructors. A count of exactly 3 shows that none was missed
    // or deleted twice.
    CommLayer::RunDeletionList();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(CommLayer::DeletionListCount(), 0);
}

TEST_F(CommLayerTest, DeletingAStackDeletesASafeSinkAndReleasesABusyOne)
{
    int deletions = 0;
    auto* safeSink = new RecordingLayer(nullptr, nullptr, &deletions);
    // Both the upper layer and its sink count, which gives 2 without any run of the list.
    delete new RecordingLayer(nullptr, safeSink, &deletions);
    EXPECT_EQ(deletions, 2);

    auto* busySink = new RecordingLayer(nullptr, nullptr, &deletions);
    busySink->holdBack = true;
    delete new RecordingLayer(nullptr, busySink, &deletions);
    EXPECT_EQ(deletions, 3);
    // The upper layer is gone, so a link left in the surviving sink would point to freed memory.
    EXPECT_EQ(busySink->GetUpperLayer(), nullptr);
    EXPECT_EQ(CommLayer::DeletionListCount(), 1);
    busySink->holdBack = false;
    CommLayer::RunDeletionList();
    EXPECT_EQ(deletions, 4);
}

TEST_F(CommLayerTest, ALayerDeletedWhileListedLeavesNoDanglingEntry)
{
    auto* layer = new RecordingLayer();
    layer->EndComm();
    // The destructor has to take the layer off the list, or the run below would touch a freed
    // object.
    delete layer;
    EXPECT_EQ(CommLayer::DeletionListCount(), 0);
    CommLayer::RunDeletionList();
}

TEST_F(CommLayerTest, SetSinkReplacesAndDropsTheOldSink)
{
    int deletions = 0;
    RecordingLayer top;
    top.SetSink(new RecordingLayer(nullptr, nullptr, &deletions));
    auto* next = new RecordingLayer();
    top.SetSink(next);
    // The old sink is ready to go, so it is deleted at once and not merely listed.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(top.GetSink(), next);
    EXPECT_EQ(next->GetUpperLayer(), &top);
}

}  // namespace
}  // namespace tirel::test
