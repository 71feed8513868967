// tests/core/tst_MessageBoxes.cpp
// Message boxes: texts by id, button sets and results, caption and detail cutting, and the
// request queue of a handler. Every box is answered by the auto-answer hook.
#include "core/dialogs/MessageBoxContext.h"
#include "core/dialogs/MessageBoxHost.h"
#include "core/dialogs/MessageBoxRequest.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include "core/dialogs/DialogDisplay.h"
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using fakes::FakeWindow;
using fakes::Message;
using fakes::Recorder;
using tirel::test::JoinName;
using tirel::test::RunEventLoopUntil;

namespace {

// What a box looked like when the hook answered it.
struct Shown {
    // The texts are copies, so tests can read them after the box itself is gone.
    QString caption;
    QString body;
    // Button flags joined with "or", as the service asked for them.
    int buttons;
    DialogDisplay::Icon icon;
    QWidget* parent;
};

// Records each box the service shows and answers it through a callback.
class RecordingDisplay : public DialogDisplay {
public:
    // The callback must be set before a box is shown, as calling an empty std::function throws.
    // What it returns is taken as the button pressed.
    int ShowMessageBox(const MessageBox& box) override { return answer(box); }
    QString AskSaveFileName(QWidget*, const QString&) override { return QString(); }
    std::function<int(const MessageBox&)> answer;
};

// Stands in for the application around the service: it holds the script error preference, names
// the main window, and records script error dialogs in place of running them.
class FakeHost : public MessageBoxHost {
public:
    bool ScriptErrorsEnabled() override { return enabled; }
    bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) override
    {
        dialogs.push_back({message, source, parent});
        // True means the user chose to stop scripts; the service passes that on as a value other
        // than 0.
        return stop;
    }
    QWidget* MainWindow() override { return &mainWindow; }

    struct Dialog {
        QString message;
        QString source;
        QWidget* parent;
    };
    bool enabled = true;
    bool stop = false;
    std::vector<Dialog> dialogs;
    // A real widget that is never shown and serves only for its address. It needs a QApplication
    // before the fixture is constructed.
    QWidget mainWindow;
};

class Context : public MessageBoxContext {
public:
    // Only drops a flag, so a test can tell whether a stopped script error reached its context.
    void DisableScripts() override { scriptsEnabled = false; }
    bool scriptsEnabled = true;
};

// A service with a fake host; the hook records each box and presses `press`.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.answer = [this](const DialogDisplay::MessageBox& box) {
            // The box is recorded before onShow runs. A box opened from inside onShow therefore
            // comes later in shown, and onShow can tell from the size which box is open.
            shown.push_back({box.caption, box.body, box.buttons, box.icon, box.parent});
            if (onShow)
                onShow();
            // Read at the time of the answer, so a test may change press between boxes or even
            // while one is open.
            return static_cast<int>(press);
        };
        DialogDisplay::Install(&display);
        MessageBoxHost::Install(&host);
    }
    void TearDown() override
    {
        // Host and display are members of the fixture, so both must be uninstalled before they are
        // destroyed.
        MessageBoxHost::Install(nullptr);
        DialogDisplay::Install(nullptr);
    }

    RecordingDisplay display;
    FakeHost host;
    // Constructing it makes it the one Instance() returns. That lasts as long as the fixture, and
    // the last test of this group of tests relies on there being none.
    MessageBoxService service;
    std::vector<Shown> shown;
    int press = DialogDisplay::Ok;
    std::function<void()> onShow;
};

// The fallback for an id that has no text when the caller gives none either; the service appends "
// - " and the id.
const QString kInternalError = QStringLiteral("Internal program error. Please note situation and contact support");

TEST_F(BoxTest, MessageTextsById)
{
    EXPECT_EQ(service.GetMessageText(20111, nullptr),
              "This form is being submitted without encryption. Do you want to continue?");
    // A text known for the id wins over the one passed in. The passed text counts only for ids
    // without their own.
    EXPECT_EQ(service.GetMessageText(20111, "ignored"),
              "This form is being submitted without encryption. Do you want to continue?");
    // The mail form's question has a text of its own, not the internal error text.
    EXPECT_EQ(service.GetMessageText(20108, nullptr),
              "This form will be sent by e-mail, with your e-mail address as the sender. Do you want to continue?");
    EXPECT_EQ(service.GetMessageText(12345, nullptr), kInternalError + " - 12345");
    EXPECT_EQ(service.GetMessageText(12345, "Given"), "Given");
    // Narrow text is read as Latin-1, so the single byte E9 becomes one letter; read as UTF-8 it
    // would be invalid.
    EXPECT_EQ(service.GetMessageText(0, "caf\xe9"), QString::fromLatin1("caf\xe9"));
    EXPECT_EQ(MessageBoxService::Instance(), &service);
}

TEST_F(BoxTest, CaptionAndDetailAreCut)
{
    // 52 characters are the most that stay whole. From 53 on, 50 are kept and three dots follow,
    // so a text of 53 keeps its length but loses its last three characters.
    const QString c52(52, 'c'), c53(53, 'c');
    EXPECT_EQ(MessageBoxService::CutCaption(c52), c52);
    EXPECT_EQ(MessageBoxService::CutCaption(c53), QString(50, 'c') + "...");
    EXPECT_EQ(MessageBoxService::DetailPrefix(c52), c52 + "\n\n");
    EXPECT_EQ(MessageBoxService::DetailPrefix(c53), QString(50, 'c') + "...\n\n");

    const std::string caption53(53, 'x'), detail52(52, 'd'), detail53(53, 'd');
    service.InfoBox(nullptr, 20111, caption53.c_str(), detail52.c_str());
    service.InfoBox(nullptr, 7, "Error", detail53.c_str());
    // Without a detail the blank line that separates it from the message goes too.
    service.InfoBox(nullptr, 7, "Error", nullptr);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, QString(50, 'x') + "...");
    EXPECT_EQ(shown[0].body,
              QString(52, 'd') + "\n\n" +
                  "This form is being submitted without encryption. "
                  "Do you want to continue?");
    EXPECT_EQ(shown[1].body, QString(50, 'd') + "...\n\n" + kInternalError + " - 7");
    EXPECT_EQ(shown[2].body, kInternalError + " - 7");
    EXPECT_EQ(shown[0].icon, DialogDisplay::Critical);
    EXPECT_EQ(shown[0].buttons, DialogDisplay::Ok);
}

struct PlainCase {
    const char* name;
    // Wraps each call so that boxes with different parameters fit one table. OkBox has no result,
    // so its wrapper returns 0.
    std::function<int(MessageBoxService&)> call;
    int buttons;
    int press;
    int result;
};

TEST_F(BoxTest, PlainBoxesButtonsAndResults)
{
    // The results are fixed numbers, not button flags: 1 for Ok, 2 for Cancel, 6 for Yes and 7 for
    // No. A box closed without a button counts as cancelled and gives 2.
    const PlainCase cases[] = {
        {"ok",
         [](MessageBoxService& s) {
             s.OkBox(nullptr, 5, "C");
             return 0;
         },
         DialogDisplay::Ok, DialogDisplay::Ok, 0},
        {"okcancel ok", [](MessageBoxService& s) { return s.OkCancelBox(nullptr, 5, "C"); },
         DialogDisplay::Ok | DialogDisplay::Cancel, DialogDisplay::Ok, 1},
        {"okcancel cancel", [](MessageBoxService& s) { return s.OkCancelBox(nullptr, 5, "C"); },
         DialogDisplay::Ok | DialogDisplay::Cancel, DialogDisplay::Cancel, 2},
        {"okcancel closed", [](MessageBoxService& s) { return s.OkCancelBox(nullptr, 5, "C"); },
         DialogDisplay::Ok | DialogDisplay::Cancel, DialogDisplay::NoButton, 2},
        {"yesno yes", [](MessageBoxService& s) { return s.YesNoBox(nullptr, 5, "C"); },
         DialogDisplay::Yes | DialogDisplay::No, DialogDisplay::Yes, 6},
        {"yesno no", [](MessageBoxService& s) { return s.YesNoBox(nullptr, 5, "C"); },
         DialogDisplay::Yes | DialogDisplay::No, DialogDisplay::No, 7},
        {"ync yes", [](MessageBoxService& s) { return s.YesNoCancelBox(nullptr, 5, "C", nullptr); },
         DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel, DialogDisplay::Yes, 6},
        {"ync no", [](MessageBoxService& s) { return s.YesNoCancelBox(nullptr, 5, "C", nullptr); },
         DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel, DialogDisplay::No, 7},
        {"ync other", [](MessageBoxService& s) { return s.YesNoCancelBox(nullptr, 5, "C", "d"); },
         DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel, DialogDisplay::NoButton, 2},
    };
    for (const PlainCase& c : cases) {
        // All rows share one fixture, so the record is emptied to let each row expect exactly one
        // box.
        shown.clear();
        press = c.press;
        EXPECT_EQ(c.call(service), c.result) << c.name;
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].buttons, c.buttons) << c.name;
        EXPECT_EQ(shown[0].caption, "C") << c.name;
        EXPECT_EQ(shown[0].parent, nullptr) << c.name;  // plain boxes have no parent
    }
}

struct GeneralCase {
    // In the rows below the last hex digit goes with the button set: 0x2021 ends in 1 and gives Ok
    // and Cancel, 0x2034 ends in 4 and gives Yes and No. The code 9 gets the same three buttons as
    // 3.
    int typeCode;
    int buttons;
    int press;
    int result;
};

// The button's name for a case name.
const char* ButtonName(int button)
{
    switch (button) {
    case DialogDisplay::NoButton:
        return "NoButton";
    case DialogDisplay::Ok:
        return "Ok";
    case DialogDisplay::Yes:
        return "Yes";
    case DialogDisplay::No:
        return "No";
    case DialogDisplay::Abort:
        return "Abort";
    case DialogDisplay::Retry:
        return "Retry";
    case DialogDisplay::Ignore:
        return "Ignore";
    case DialogDisplay::Cancel:
        return "Cancel";
    }
    // Reached by a value that is not a single button, such as two flags joined; the case name
    // still gets a usable part.
    return "other";
}

// WithParamInterface adds the parameter without a second Test base, so the BoxTest fixture can be
// reused. Each row runs as a test of its own and starts with an empty record.
class GeneralBoxTest : public BoxTest, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(GeneralBoxTest, ButtonSetAndResult)
{
    const GeneralCase& c = GetParam();
    press = c.press;
    // The id is 0, so the given text becomes the body unchanged.
    EXPECT_EQ(service.MessageBox(nullptr, 0, 0, c.typeCode, "Body", "Caption"), c.result);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, c.buttons);
    EXPECT_EQ(shown[0].body, "Body");
    EXPECT_EQ(shown[0].caption, "Caption");
    EXPECT_EQ(shown[0].icon, DialogDisplay::Information);
}

// Results continue the numbering of the plain boxes with 3 for Abort, 4 for Retry and 5 for
// Ignore. A Yes and No box closed without a button gives 5 here, unlike the 2 of a plain box with
// Cancel.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GeneralBoxTest,
    ::testing::Values(
        GeneralCase {0x2030, DialogDisplay::Ok, DialogDisplay::Ok, 1},
        GeneralCase {0x2021, DialogDisplay::Ok | DialogDisplay::Cancel, DialogDisplay::Ok, 1},
        GeneralCase {0x2021, DialogDisplay::Ok | DialogDisplay::Cancel, DialogDisplay::Cancel, 2},
        GeneralCase {2, DialogDisplay::Abort | DialogDisplay::Retry | DialogDisplay::Ignore, DialogDisplay::Abort, 3},
        GeneralCase {2, DialogDisplay::Abort | DialogDisplay::Retry | DialogDisplay::Ignore, DialogDisplay::Retry, 4},
        GeneralCase {2, DialogDisplay::Abort | DialogDisplay::Retry | DialogDisplay::Ignore, DialogDisplay::Ignore, 5},
        GeneralCase {3, DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel, DialogDisplay::Cancel, 2},
        GeneralCase {0x2034, DialogDisplay::Yes | DialogDisplay::No, DialogDisplay::Yes, 6},
        GeneralCase {0x2034, DialogDisplay::Yes | DialogDisplay::No, DialogDisplay::No, 7},
        GeneralCase {5, DialogDisplay::Retry | DialogDisplay::Cancel, DialogDisplay::Retry, 4},
        GeneralCase {9, DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel, DialogDisplay::Yes, 6},
        GeneralCase {0x2034, DialogDisplay::Yes | DialogDisplay::No, DialogDisplay::NoButton, 5}),
    [](const auto& info) {
        // Room for "type_", the eight hex digits of a 32-bit int and the terminator, 14 characters
        // in all.
        char type[16];
        std::snprintf(type, sizeof type, "type_%X", info.param.typeCode);
        // Test names must be unique within the suite. Several rows share a type code, so the
        // button pressed is part of the name.
        return JoinName({type, "press", ButtonName(info.param.press)});
    });

TEST_F(BoxTest, GeneralBoxTextsByIdAndParent)
{
    QWidget documentWindow;
    // An owner that supplies a window of its own, to show that the box takes its parent from there
    // and not from the host.
    struct OwnedWindow : FakeWindow {
        QWidget* widget = nullptr;
        QWidget* GetDocumentWindow() override { return widget; }
    } owned;
    owned.widget = &documentWindow;

    // With neither text, caption nor id, both strings fall back to defaults. The next call has an
    // id with a text, so only its caption does.
    service.MessageBox(nullptr, 0, 0, 0, nullptr, nullptr);
    service.MessageBox(&owned, 20111, 99, 0, nullptr, nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Tirel");
    EXPECT_EQ(shown[0].body, "Warning");
    EXPECT_EQ(shown[0].parent, &host.mainWindow);  // no owner: the main window
    EXPECT_EQ(shown[1].caption, "Tirel");
    EXPECT_EQ(shown[1].body, "This form is being submitted without encryption. Do you want to continue?");
    EXPECT_EQ(shown[1].parent, &documentWindow);
}

TEST_F(BoxTest, ScriptErrorBoxFollowsThePreference)
{
    host.enabled = false;
    // With the preference off the host is not asked to run a dialog, and the result is the same 0
    // as for "carry on".
    EXPECT_EQ(service.ScriptErrorBox(nullptr, "msg", "src"), 0);
    EXPECT_TRUE(host.dialogs.empty());

    host.enabled = true;
    host.stop = true;
    // Callers may only rely on the result not being 0; no particular number is promised here.
    EXPECT_NE(service.ScriptErrorBox(nullptr, "msg", "src"), 0);
    host.stop = false;
    EXPECT_EQ(service.ScriptErrorBox(nullptr, "msg2", "src2"), 0);
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].message, "msg");
    EXPECT_EQ(host.dialogs[0].source, "src");
    EXPECT_EQ(host.dialogs[0].parent, &host.mainWindow);
}

// --- The request queue of a handler -----------------------------------------

class QueueTest : public BoxTest {
protected:
    void SetUp() override
    {
        // The base part installs the display and the host, without which no queued box could be
        // answered.
        BoxTest::SetUp();
        // Answers to queued boxes come back through this callback as kReply messages, each with
        // the serial of the request and the result.
        window.handler.SetCallback(&replies, kReply, 0);
    }
    static constexpr uint16_t kReply = MSG_UPDATE_STATUS;
    FakeWindow window;
    Recorder replies;
};

TEST_F(QueueTest, RequestsAreShownInOrderAndAnswered)
{
    MessageHandler& handler = window.handler;
    // Every box is answered with Yes, even those without that button. The Ok and Cancel box reads
    // it as not Ok and replies 2, while the box with three buttons replies 6.
    press = DialogDisplay::Yes;
    quintptr s1 = handler.QueueMessageBox(MessageBoxRequest::InfoBox, "Info", "detail", 7, kReply);
    // An alert takes its body first and its caption second, whereas the info box above takes
    // caption and detail. The reply number 0 asks for no answer, so four requests bring only three
    // replies.
    quintptr s2 = handler.QueueMessageBox(MessageBoxRequest::AlertBox, "Alert body", "Alert", 0, 0);
    quintptr s3 = handler.QueueMessageBox(MessageBoxRequest::OkCancelBox, "Ask", nullptr, 20111, kReply);
    quintptr s4 = handler.QueueMessageBox(MessageBoxRequest::YesNoCancelBox, "Choose", "why", 9, kReply);
    // Serials start at 1 for each handler.
    EXPECT_EQ(s1, 1u);
    EXPECT_EQ(s4, 4u);
    EXPECT_TRUE(shown.empty());  // shown later, from the event loop

    // The last request wants a reply, so the third reply also means that all four boxes have been
    // shown.
    ASSERT_TRUE(RunEventLoopUntil([&] { return replies.received.size() == 3; }));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, "Info");
    EXPECT_EQ(shown[0].body, "detail\n\n" + kInternalError + " - 7");
    EXPECT_EQ(shown[1].caption, "Alert");
    EXPECT_EQ(shown[1].body, "Alert body");
    EXPECT_EQ(shown[1].buttons, DialogDisplay::Ok);
    EXPECT_EQ(shown[2].caption, "Ask");
    EXPECT_EQ(shown[2].buttons, DialogDisplay::Ok | DialogDisplay::Cancel);
    EXPECT_EQ(shown[3].caption, "Choose");
    // Each answer comes back with the serial of its request.
    EXPECT_EQ(replies.received, (std::vector<Message> {{kReply, s1, 1}, {kReply, s3, 2}, {kReply, s4, 6}}));
    (void)s2;
    // The box messages went nowhere else.
    for (const Message& m : window.offered)
        EXPECT_NE(m.msg, MSG_SHOW_MESSAGE_BOX);

    // Each box message deleted the requests finished before it; the last one stays
    // until the next box message of the handler.
    EXPECT_EQ(handler.QueuedBoxCount(), 1);
    // No request has the serial 0, so this call shows nothing and only clears away what is
    // finished.
    handler.ShowQueuedMessageBox(0);
    EXPECT_EQ(handler.QueuedBoxCount(), 0);
}

TEST_F(QueueTest, ScriptErrorRequests)
{
    MessageHandler& handler = window.handler;
    // Held by pointer so that one context can be destroyed while its request is still waiting.
    auto context = std::make_unique<Context>();
    auto gone = std::make_unique<Context>();
    host.stop = true;

    // The source comes before the message here, the reverse of ScriptErrorBox.
    quintptr serial = handler.QueueErrorBox(context.get(), "source()", "bad thing", kReply);
    handler.QueueErrorBox(gone.get(), "other()", "dies first", kReply);
    // With false the request is only looked up and its box still appears. An unknown serial gives
    // 0.
    EXPECT_EQ(handler.GetRequestContext(serial, false), reinterpret_cast<quintptr>(context.get()));
    EXPECT_EQ(handler.GetRequestContext(999, false), 0u);
    gone.reset();  // its box must not touch it

    ASSERT_TRUE(RunEventLoopUntil([&] { return replies.received.size() == 2; }));
    // The request whose context is gone still shows its dialog and still replies; only the call
    // that disables scripts is left out.
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].message, "bad thing");
    EXPECT_EQ(host.dialogs[0].source, "source()");
    EXPECT_FALSE(context->scriptsEnabled);
    EXPECT_EQ(replies.received[0], (Message {kReply, serial, 1}));

    // With script errors off the box shows nothing and scripts stay enabled.
    host.enabled = false;
    Context quiet;
    handler.QueueErrorBox(&quiet, "s", "m", kReply);
    // A reply arrives even though no dialog ran, so whoever waits for the answer is not left
    // hanging. The host would still say stop, but it is not asked.
    ASSERT_TRUE(RunEventLoopUntil([&] { return replies.received.size() == 3; }));
    EXPECT_TRUE(quiet.scriptsEnabled);
    EXPECT_EQ(host.dialogs.size(), 2u);
}

TEST_F(QueueTest, TakenAndUnknownRequests)
{
    MessageHandler& handler = window.handler;
    Context context;
    quintptr taken = handler.QueueErrorBox(&context, "s", "m", kReply);
    // Passing true takes the request over: the caller gets the context, and the queue neither
    // shows the box nor replies.
    EXPECT_EQ(handler.GetRequestContext(taken, true), reinterpret_cast<quintptr>(&context));
    handler.QueueMessageBox(4, "kind 4", nullptr, 0, kReply);
    handler.QueueMessageBox(MessageBoxRequest::AlertBox, "after", "x", 0, kReply);

    ASSERT_TRUE(RunEventLoopUntil([&] { return replies.received.size() == 1; }));
    // Delivers whatever is still posted, so that a box or reply coming late would be noticed by
    // the checks below.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(host.dialogs.empty());  // a taken request is not shown
    ASSERT_EQ(shown.size(), 1u);        // the unknown kind shows nothing ...
    EXPECT_EQ(shown[0].body, "after");
    // The second one left is the finished "after" request, which waits for the next box message to
    // be deleted.
    EXPECT_EQ(handler.QueuedBoxCount(), 2);  // ... and stays queued, unfinished
}

TEST_F(QueueTest, BoxesOpenedDuringABoxAreShownOnce)
{
    MessageHandler& handler = window.handler;
    // While the first box is open its nested event loop delivers the other box messages.
    onShow = [&] {
        // Only the first box delivers the waiting messages, which keeps the nesting one level
        // deep: boxes two and three open and close one after the other inside box one.
        if (shown.size() == 1)
            QCoreApplication::sendPostedEvents(&handler);
    };
    for (const char* caption : {"one", "two", "three"})
        handler.QueueMessageBox(MessageBoxRequest::OkCancelBox, caption, nullptr, 1, kReply);
    ASSERT_TRUE(RunEventLoopUntil([&] { return replies.received.size() == 3; }));
    // The messages were already used up inside the first box; another delivery must not show any
    // box a second time.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "one");
    EXPECT_EQ(shown[1].caption, "two");
    EXPECT_EQ(shown[2].caption, "three");
    // The boxes opened inside the first one answered before it.
    EXPECT_EQ(replies.received, (std::vector<Message> {{kReply, 2, 1}, {kReply, 3, 1}, {kReply, 1, 1}}));
}

// A plain test without the fixture, so that no service exists while the handler works.
TEST(MessageBoxQueue, HandlerWithoutServiceOrOwner)
{
    // The rest is meaningful only if the services of earlier fixtures took themselves off again.
    ASSERT_EQ(MessageBoxService::Instance(), nullptr);
    MessageHandler handler;  // the global kind: no window
    Recorder replies;
    handler.SetCallback(&replies, MSG_UPDATE_STATUS, 0);
    quintptr serial = handler.QueueMessageBox(MessageBoxRequest::OkCancelBox, "x", nullptr, 1, MSG_UPDATE_STATUS);
    // The request is answered even without a service. Its result 0 differs from both Ok, 1, and
    // Cancel, 2, so the caller can tell that no box was shown.
    ASSERT_TRUE(RunEventLoopUntil([&] { return !replies.received.empty(); }));
    EXPECT_EQ(replies.received[0], (Message {MSG_UPDATE_STATUS, serial, 0}));  // not shown
    // A handler destroyed with requests queued frees them.
    auto doomed = std::make_unique<MessageHandler>();
    doomed->QueueMessageBox(MessageBoxRequest::InfoBox, "a", "b", 1, 0);
    doomed.reset();
    // The message for the box was still posted when the handler died; delivering events now must
    // not reach the destroyed object.
    QCoreApplication::sendPostedEvents();
}

}  // namespace
