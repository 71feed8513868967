// tests/core/tst_MessageHandler.cpp
// Posting and dispatching messages through a real Qt event loop: order, the window, the
// registry with its deferred deletion, and the numbers that handlers take in place.
#include "core/messages/MessageEvent.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/NetworkHooks.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using fakes::FakeNetworkHooks;
using fakes::FakeRequest;
using fakes::FakeWindow;
using fakes::FakeWindowList;
using fakes::Message;
using fakes::Recorder;
using tirel::test::RunEventLoopUntil;

namespace {

// The tests register Recorder targets on a MessageHandler and reach it by two routes: PostMessage
// queues an event that arrives only when the Qt loop runs, while DispatchMessage walks the
// callbacks before it returns. A message meets the numbers handled in place first, then the owner
// window if there is one, then the registry. Removal marks an entry and a later outermost walk
// deletes it, so the expected counts depend on which dispatches ran before. Callbacks capture
// locals by reference and often change or destroy the handler, window or target in the middle of a
// walk.
constexpr uint16_t kTestMsg = MSG_COMM_DATA_READY;
constexpr uint16_t kOtherMsg = MSG_COMM_CLOSED;

TEST(MessageHandler, DeliversLaterInPostingOrder)
{
    MessageHandler handler;
    Recorder target;
    // Id 0 accepts any first parameter, so one registration per number is enough to collect the
    // differing par1 values below.
    handler.SetCallback(&target, kTestMsg, 0);
    handler.SetCallback(&target, kOtherMsg, 0);

    const std::vector<Message> posted = {
        {kTestMsg, 1, 10},  {kOtherMsg, 2, 20},
        {kTestMsg, 3, 30},  {kTestMsg, ~quintptr(0), quintptr(&handler)},  // pointer-sized parameters arrive whole
        {kOtherMsg, 5, 50},
    };
    for (const Message& m : posted)
        PostMessage(&handler, m.msg, m.par1, m.par2);
    EXPECT_TRUE(target.received.empty());  // never synchronous

    // Waiting for the full count first lets the comparison after it check order and content
    // together.
    ASSERT_TRUE(RunEventLoopUntil([&] { return target.received.size() == posted.size(); }));
    EXPECT_EQ(target.received, posted);
    PostMessage(nullptr, kTestMsg, 0, 0);  // a null handler gets nothing, and nothing breaks
}

TEST(MessageHandler, NewestRegistrationIsServedFirst)
{
    MessageHandler handler;
    std::vector<std::string> log;
    // The three recorders share one log, which makes the order between targets visible; their own
    // received lists could not show it.
    Recorder a("a", &log), b("b", &log), c("c", &log);
    handler.SetCallback(&a, kTestMsg, 0);
    handler.SetCallback(&b, kTestMsg, 0);
    handler.SetCallback(&c, kTestMsg, 0);
    handler.SetCallback(&a, kTestMsg, 0);  // a second registration of a: called twice
    handler.DispatchMessage(kTestMsg, 1, 0);
    // Registered as a, b, c, a but served as c, b, a, a: the second registration of a joins the
    // target already there instead of moving a to the front, and the walk finishes one target
    // before it goes on to the next.
    EXPECT_EQ(log, (std::vector<std::string> {"c", "b", "a", "a"}));
}

struct IdCase {
    quintptr par1;
    int calls;
};

class RegistrationIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(RegistrationIdTest, AnyIdAndExactId)
{
    MessageHandler handler;
    Recorder target;
    handler.SetCallback(&target, kTestMsg, 0);
    // The same target now has two entries for one number, so a message whose par1 matches both
    // calls it twice.
    handler.SetCallback(&target, kTestMsg, 7);
    PostMessage(&handler, kTestMsg, GetParam().par1, 0);
    PostMessage(&handler, kOtherMsg, 0, 0);  // a sentinel nobody wants
    Recorder sentinel;
    // Registering after posting still works because callbacks are looked up at dispatch, not when
    // the message is queued. Messages arrive in posting order, so once the sentinel is served the
    // message under test has been dealt with, and a wrong number of calls shows as a failure
    // instead of an endless wait.
    handler.SetCallback(&sentinel, kOtherMsg, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !sentinel.received.empty(); }));
    EXPECT_EQ(static_cast<int>(target.received.size()), GetParam().calls);
}

// With entries for ids 0 and 7, par1 7 matches both and gives 2 calls. The values 8, 0 and ~0 - 1
// match only the id 0 entry and give 1; a par1 of 0 is no wildcard, so it does not reach the id 7
// entry.
INSTANTIATE_TEST_SUITE_P(Messages, RegistrationIdTest,
                         ::testing::Values(IdCase {7, 2}, IdCase {8, 1}, IdCase {0, 1}, IdCase {~quintptr(0) - 1, 1}),
                         [](const auto& info) { return "id_" + std::to_string(info.param.par1); });

TEST(MessageHandler, RegistryQueriesAndRemovals)
{
    MessageHandler handler;
    Recorder target, other;
    const uint16_t numbers[] = {kTestMsg, kOtherMsg, MSG_COMM_ERROR};
    // Makes three entries with id 5, one per number. With the id 9 entry on the next line the
    // target holds four, the count that is checked after the removals.
    handler.SetCallbackList(&target, 5, numbers, 3);
    handler.SetCallback(&target, kTestMsg, 9);
    EXPECT_TRUE(handler.HasCallback(&target, kOtherMsg, 5));
    EXPECT_TRUE(handler.HasCallback(&target, kTestMsg, 9));
    EXPECT_FALSE(handler.HasCallback(&target, kOtherMsg, 9));
    EXPECT_FALSE(handler.HasCallback(&other, kTestMsg, 5));

    // The number and the id must both match, so the entry for the same number with id 9 stays.
    handler.RemoveCallback(&target, kTestMsg, 5);
    EXPECT_FALSE(handler.HasCallback(&target, kTestMsg, 5));
    EXPECT_TRUE(handler.HasCallback(&target, kTestMsg, 9));
    handler.RemoveCallbacksForId(&target, 9);
    EXPECT_FALSE(handler.HasCallback(&target, kTestMsg, 9));
    handler.RemoveCallbacksForMessage(&target, kOtherMsg);
    EXPECT_FALSE(handler.HasCallback(&target, kOtherMsg, 5));
    EXPECT_TRUE(handler.HasCallback(&target, MSG_COMM_ERROR, 5));
    handler.RemoveCallbacks(&other);  // a target without registrations: nothing happens

    // Removal only marks: the registrations are deleted by the next outermost dispatch.
    EXPECT_EQ(handler.RegistrationCount(&target), 4);
    // Three of the four entries are marked by now. This walk deletes them although they belong to
    // other numbers, and calls the remaining MSG_COMM_ERROR entry because par1 5 equals its id.
    handler.DispatchMessage(MSG_COMM_ERROR, 5, 0);
    EXPECT_EQ(target.received.size(), 1u);
    EXPECT_EQ(handler.RegistrationCount(&target), 1);
    handler.RemoveCallbacks(&target);
    handler.DispatchMessage(MSG_COMM_ERROR, 5, 0);  // deletes the last registration
    EXPECT_EQ(handler.CallbackTargetCount(), 1);
    handler.DispatchMessage(MSG_COMM_ERROR, 5, 0);  // ... and then the empty target
    EXPECT_EQ(handler.CallbackTargetCount(), 0);
    EXPECT_EQ(target.received.size(), 1u);
}

TEST(MessageHandler, CallbackThatRemovesItselfIsNotCalledAgain)
{
    MessageHandler handler;
    Recorder target;
    handler.SetCallback(&target, kTestMsg, 0);
    handler.SetCallback(&target, kTestMsg, 0);  // would be called twice
    target.onCallback = [&](uint16_t, quintptr, quintptr) {
        // Marks both identical entries at once, including the one whose callback is running.
        // Deletion has to wait, since the walk is still standing on that entry.
        handler.RemoveCallback(&target, kTestMsg, 0);
        EXPECT_EQ(handler.DispatchDepth(), 1);
        EXPECT_EQ(handler.RegistrationCount(&target), 2);  // marked, not yet deleted
    };
    handler.DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(target.received.size(), 1u);
    // The older registration was marked before the walk reached it and is gone; the
    // one that was running stays until the next outermost dispatch walks past it.
    EXPECT_EQ(handler.RegistrationCount(&target), 1);
    // Calls nobody, as the entry left over is already marked; it only gives the walk a chance to
    // delete it, which takes the count from 1 to 0.
    handler.DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(target.received.size(), 1u);
    EXPECT_EQ(handler.RegistrationCount(&target), 0);
    EXPECT_EQ(handler.DispatchDepth(), 0);
}

TEST(MessageHandler, NestedDispatchNeverDeletes)
{
    MessageHandler handler;
    std::vector<std::string> log;
    Recorder older("older", &log), newer("newer", &log);
    handler.SetCallback(&older, kTestMsg, 0);
    handler.SetCallback(&older, kOtherMsg, 0);
    handler.SetCallback(&newer, kTestMsg, 0);

    // A value that no count can have, so a callback that never ran cannot pass for a result.
    int nestedCounts = -1;
    newer.onCallback = [&](uint16_t msg, quintptr, quintptr) {
        if (msg != kTestMsg)
            return;
        // Marks both entries of older, for kTestMsg and for kOtherMsg, while the outer walk has
        // yet to reach that target.
        handler.RemoveCallbacks(&older);
        // Without the marks this would call older, which is registered for kOtherMsg. The nested
        // walk must skip the entries but leave them in place, because the outer walk is still
        // going through the same registry.
        handler.DispatchMessageDirect(kOtherMsg, 0, 0);  // nested: depth 2
        nestedCounts = handler.RegistrationCount(&older);
    };
    handler.DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(log, std::vector<std::string> {"newer"});  // older was removed before its turn
    EXPECT_EQ(nestedCounts, 2);                          // the nested walk kept its entries
    EXPECT_EQ(handler.RegistrationCount(&older), 0);     // the outer walk deleted them
    EXPECT_EQ(handler.RegistrationCount(&newer), 1);
}

TEST(MessageHandler, RegisteringDuringADispatchIsSafe)
{
    MessageHandler handler;
    Recorder first, late;
    handler.SetCallback(&first, kTestMsg, 0);
    first.onCallback = [&](uint16_t, quintptr, quintptr) {
        // The callback runs in both dispatches; the check keeps the second one from adding another
        // entry for late, which would spoil the counts.
        if (!handler.HasCallback(&late, kTestMsg, 0))
            handler.SetCallback(&late, kTestMsg, 0);
    };
    handler.DispatchMessage(kTestMsg, 0, 0);
    // A new target goes in ahead of the ones already there, and the walk has passed that point, so
    // late waits for the next dispatch.
    EXPECT_EQ(late.received.size(), 0u);  // newer than the walk's start
    handler.DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(late.received.size(), 1u);
    EXPECT_EQ(first.received.size(), 2u);
}

TEST(MessageHandler, DestroyedTargetIsNeverCalled)
{
    MessageHandler handler;
    Recorder survivor;
    auto doomed = std::make_unique<Recorder>();
    // Registered first and so served last, which leaves the survivor time to destroy it before its
    // turn.
    handler.SetCallback(doomed.get(), kTestMsg, 0);
    handler.SetCallback(&survivor, kTestMsg, 0);
    // The survivor (newer, served first) destroys the other target mid-walk; the
    // target's destructor unregisters it although it never asked to.
    survivor.onCallback = [&](uint16_t, quintptr, quintptr) { doomed.reset(); };
    handler.DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(survivor.received.size(), 1u);
    // The callback resets a pointer that is already empty, which does nothing. This second walk
    // shows that the registry kept no entry leading to the destroyed target.
    handler.DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(survivor.received.size(), 2u);
}

TEST(MessageHandler, HandlerDestroyedByACallbackStopsTheWalk)
{
    auto handler = std::make_unique<MessageHandler>();
    Recorder older, closer;
    handler->SetCallback(&older, kTestMsg, 0);
    handler->SetCallback(&closer, kTestMsg, 0);
    // Deletes the handler while its own DispatchMessage is on the stack. When the callback
    // returns, the walk has to notice this before it touches a member or moves on to older. Both
    // recorders outlive the handler, so their destructors run with nothing left to unregister
    // from.
    closer.onCallback = [&](uint16_t, quintptr, quintptr) { handler.reset(); };
    handler->DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(closer.received.size(), 1u);
    EXPECT_TRUE(older.received.empty());
}

TEST(MessageHandler, WindowClosedWhileHandlingIsNotFollowedByTheRegistry)
{
    // A window that goes away (with its handler) while it declines a message.
    struct ClosingWindow : FakeWindow {
        std::function<void()> close;
        int HandleMessage(uint16_t, quintptr, quintptr) override
        {
            // This destroys the window itself, so nothing after it may use a member. Returning 0
            // declines the message, which would normally send it on to the registry.
            close();
            return 0;
        }
    };
    auto window = std::make_unique<ClosingWindow>();
    Recorder target;
    window->handler.SetCallback(&target, kTestMsg, 0);
    window->close = [&] { window.reset(); };
    // Points into the window and dangles once the dispatch returns, so the checks below use only
    // window and target.
    MessageHandler* handler = &window->handler;
    handler->DispatchMessage(kTestMsg, 0, 0);
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(target.received.empty());
}

TEST(MessageHandler, OwnerWindowComesBeforeTheRegistry)
{
    FakeWindow window;
    window.handles = {kTestMsg};
    Recorder target;
    window.handler.SetCallback(&target, kTestMsg, 0);
    window.handler.SetCallback(&target, kOtherMsg, 0);
    EXPECT_EQ(window.handler.GetOwner(), &window);

    window.handler.DispatchMessage(kTestMsg, 1, 2);   // the window takes it
    window.handler.DispatchMessage(kOtherMsg, 3, 4);  // the window declines it
    // The window is offered both messages, also the one it declines, and the registry sees only
    // what the window left.
    EXPECT_EQ(window.offered, (std::vector<Message> {{kTestMsg, 1, 2}, {kOtherMsg, 3, 4}}));
    EXPECT_EQ(target.received, (std::vector<Message> {{kOtherMsg, 3, 4}}));
}

TEST(MessageHandler, UnhandledMessageIsDropped)
{
    MessageHandler global;
    Recorder target;
    global.SetCallback(&target, kOtherMsg, 0);
    PostMessage(&global, MSG_STARTUP_PAGE, 0, 2);
    PostMessage(&global, MSG_COOKIES_STORED, 0, 0);
    // Posted last, so its arrival proves that the two messages without a callback have already
    // gone through and left nothing behind.
    PostMessage(&global, kOtherMsg, 0, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !target.received.empty(); }));
    EXPECT_EQ(target.received, (std::vector<Message> {{kOtherMsg, 0, 0}}));
}

// Numbers handled in place reach neither the owner window nor the registry, on any handler.
class InPlaceTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(InPlaceTest, NeverReachesWindowOrRegistry)
{
    const uint16_t msg = GetParam();
    FakeNetworkHooks network;
    FakeWindow window;
    // The window would accept both numbers and the target is registered for msg as well, so
    // silence from both can only mean that the message stopped before them.
    window.handles = {msg, kOtherMsg};
    Recorder target;
    MessageHandler global;
    // Covers a handler with an owner window and one without.
    for (MessageHandler* h : {&window.handler, &global}) {
        h->SetCallback(&target, msg, 0);
        PostMessage(h, msg, 12345, 0);  // serial of no box; no new-window record
    }
    // Goes to the handler without a window, so although the window accepts kOtherMsg its offered
    // list stays empty. It is posted after the others and marks the point where they have been
    // handled.
    PostMessage(&global, kOtherMsg, 0, 0);
    global.SetCallback(&target, kOtherMsg, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !target.received.empty(); }));
    EXPECT_EQ(target.received, (std::vector<Message> {{kOtherMsg, 0, 0}}));
    EXPECT_TRUE(window.offered.empty());
    // The hooks are called once per handler, hence each name appears twice.
    if (msg == MSG_URL_AUTHENTICATE)
        EXPECT_EQ(network.calls, (std::vector<std::string> {"auth", "auth"}));
    else if (msg == MSG_TRIM_CACHE)
        EXPECT_EQ(network.calls, (std::vector<std::string> {"trim", "trim"}));
    else
        EXPECT_TRUE(network.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Messages, InPlaceTest,
                         ::testing::Values(MSG_URL_AUTHENTICATE, MSG_TRIM_CACHE, MSG_OPEN_URL_IN_NEW_WINDOW,
                                           MSG_SHOW_MESSAGE_BOX),
                         [](const auto& info) {
                             switch (info.param) {
                             case MSG_URL_AUTHENTICATE:
                                 return "MSG_URL_AUTHENTICATE";
                             case MSG_TRIM_CACHE:
                                 return "MSG_TRIM_CACHE";
                             case MSG_OPEN_URL_IN_NEW_WINDOW:
                                 return "MSG_OPEN_URL_IN_NEW_WINDOW";
                             case MSG_SHOW_MESSAGE_BOX:
                                 return "MSG_SHOW_MESSAGE_BOX";
                             }
                             // GoogleTest needs a distinct name for each parameter, so a number
                             // added to the values above needs its own case here; two that fell
                             // through would clash.
                             return "unnamed";
                         });

TEST(MessageHandler, InPlaceNumbersWithoutTheRegistryInstalledDoNothing)
{
    // The test depends on no hooks being installed; hooks left over from another test would stop
    // it here.
    ASSERT_EQ(NetworkHooks::Installed(), nullptr);
    MessageHandler handler;
    Recorder target;
    handler.SetCallback(&target, MSG_URL_AUTHENTICATE, 0);
    handler.SetCallback(&target, MSG_TRIM_CACHE, 0);
    handler.DispatchMessage(MSG_URL_AUTHENTICATE, 0, 0);
    handler.DispatchMessage(MSG_TRIM_CACHE, 0, 0);
    // Handled in place with nobody to hand them to: they are dropped, not passed to the targets.
    EXPECT_TRUE(target.received.empty());
}

TEST(MessageHandler, OpenUrlInNewWindow)
{
    // A null name is set as an empty string. When the list makes no window, or there is no list,
    // nothing is opened and the name stays empty.
    const struct {
        bool windowList;
        bool makeWindow;
        const char* name;
        bool opened;
        const char* nameSet;
    } cases[] = {{true, true, "target", true, "target"},
                 {true, true, nullptr, true, ""},
                 {true, false, "target", false, ""},
                 {false, false, "target", false, ""}};
    for (const auto& c : cases) {
        std::unique_ptr<FakeWindowList> list;
        if (c.windowList) {
            list = std::make_unique<FakeWindowList>();
            list->makeWindow = c.makeWindow;
        }
        MessageHandler handler;
        WindowHooks* openedIn = nullptr;
        bool deleted = false;
        // The request travels as a pointer in par2 and belongs to the message from here on. It
        // reports through openedIn and deleted, so it must be gone before this pass of the loop
        // ends, and the wait below makes sure of that.
        PostMessage(&handler, MSG_OPEN_URL_IN_NEW_WINDOW, 0,
                    reinterpret_cast<quintptr>(new FakeRequest(c.name, &openedIn, &deleted)));
        ASSERT_TRUE(RunEventLoopUntil([&] { return deleted; }));  // deleted in every case
        EXPECT_EQ(openedIn != nullptr, c.opened);
        if (list) {
            // The list is asked exactly once, even when it has no window to give.
            EXPECT_EQ(list->asked, 1);
            EXPECT_EQ(list->window.name, c.nameSet);
            if (c.opened) {
                EXPECT_EQ(openedIn, &list->window);
            }
        }
    }
}

TEST(MessageHandler, UndeliveredNewWindowRequestIsNotLost)
{
    WindowHooks* openedIn = nullptr;
    bool deleted = false;
    {
        MessageHandler handler;
        // No event loop runs in this block, so the message is still queued when the handler is
        // destroyed.
        PostMessage(&handler, MSG_OPEN_URL_IN_NEW_WINDOW, 0,
                    reinterpret_cast<quintptr>(new FakeRequest("x", &openedIn, &deleted)));
    }  // Qt drops the queued event with its handler; the event frees the request
    EXPECT_TRUE(deleted);
    EXPECT_EQ(openedIn, nullptr);
}

TEST(MessageHandler, TimerEventRunsTheSocketLayerWork)
{
    FakeNetworkHooks network;
    MessageHandler handler;
    QTimerEvent tick(1);
    // The result is false although the work was done, so only the recorded calls and their order
    // tell that the timer event was acted on.
    EXPECT_FALSE(handler.event(&tick));
    EXPECT_EQ(network.calls, (std::vector<std::string> {"deletes", "events", "connections 0"}));
    QEvent other(QEvent::None);
    EXPECT_FALSE(handler.event(&other));
}

TEST(MessageHandler, GlobalHandler)
{
    // Needs a start without a global handler; one left registered by another test would fail here.
    EXPECT_EQ(MessageHandler::Global(), nullptr);
    {
        MessageHandler global;
        MessageHandler::SetGlobal(&global);
        EXPECT_EQ(MessageHandler::Global(), &global);
    }
    EXPECT_EQ(MessageHandler::Global(), nullptr);  // a destroyed global is forgotten
}

}  // namespace
