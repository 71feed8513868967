// tests/windows/tst_FramesDocument.cpp
// The frames document: link targets, the stand-in content's format codes, document.write into a page and stopped loads.
#include "tests/net/PeerProcess.h"
#include "tests/windows/WindowFixture.h"

#include "comm/http/ConnectionQueue.h"
#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "core/messages/DelayedMessageHandler.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/messages/MessageEvent.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "doc/dumps/TreeDump.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/ScriptEnvironmentFactory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::PeerProcess;
using tirel::test::RunEventLoopFor;
using tirel::test::RunEventLoopUntil;
using tirel::test::WindowFixture;

// Notes the messages delivered to a handler.
class MessageLog : public QObject {
public:
    // Returning false lets the event go on to its handler, so logging does not change what the
    // window does. The cast relies on the type check before it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == MessageEvent::kType)
            messages.push_back(static_cast<MessageEvent*>(event)->Msg());
        return false;
    }
    // Counts from the moment the filter was installed, not from the last call, so a test that
    // wants later messages must remember where it started.
    int Count(uint16_t msg) const { return static_cast<int>(std::count(messages.begin(), messages.end(), msg)); }
    std::vector<uint16_t> messages;
};

class FramesDocumentTest : public WindowFixture {
protected:
    // The caller owns the document. It is built straight on the window's manager and not opened
    // through the window, so a test can drive it step by step.
    std::unique_ptr<FramesDocument> MakeDocument(const char* address = "http://127.0.0.1:9/doc.html")
    {
        return std::make_unique<FramesDocument>(window->GetDocManager0(), registry->GetUrl(address), 800, 600, -1);
    }
};

// frameId and cleared belong together: -1 is expected both for a reserved name such as _self and
// for an ordinary name, and cleared tells the two apart.
struct TargetCase {
    const char* name;
    const char* target;  // null: none
    int frameId;
    bool cleared;
};

class FrameTargetTest : public FramesDocumentTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(FrameTargetTest, ResolvesTheReservedNamesInAnyCase)
{
    const TargetCase& c = GetParam();
    auto document = MakeDocument();
    // A copy, since FindTargetFrame may overwrite the pointer it is given, and the case's own
    // pointer is needed for the comparison below.
    const char* target = c.target;
    // No case expects 99, so a call that left the number unset would fail.
    int frameId = 99;
    document->FindTargetFrame(&target, &frameId);
    EXPECT_EQ(frameId, c.frameId);
    // For names left alone, EXPECT_EQ on two char pointers compares addresses, not text: the very
    // pointer passed in must come back. For the case without a target both are null.
    if (c.cleared)
        EXPECT_EQ(target, nullptr);
    else
        EXPECT_EQ(target, c.target);
}

// Just _blank gives -2. An unknown name keeps its pointer even with a leading underscore, as _new
// shows.
const TargetCase kTargetCases[] = {
    {"none", nullptr, -1, false},
    {"empty", "", -1, false},
    {"self", "_self", -1, true},
    {"self_upper", "_SELF", -1, true},
    {"parent_at_top_level", "_parent", -1, true},
    {"top", "_Top", -1, true},
    {"blank_mixed_case", "_Blank", -2, true},
    {"window_name_left", "news", -1, false},
    {"unknown_reserved_looking_name_left", "_new", -1, false},
};

INSTANTIATE_TEST_SUITE_P(Targets, FrameTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

struct ContentCase {
    const char* name;
    const char* text;
    int beforeClose;  // Format while the text is still open
    int afterClose;
};

class FramesContentTest : public FramesDocumentTest, public ::testing::WithParamInterface<ContentCase> {};

// Takes one document through three stages: before any text, with the text still open, and after
// the close. Format is asked at each stage, and the order matters because each answer depends on
// what was fed before.
TEST_P(FramesContentTest, FormatCodesFollowTheTreesKindAndCompletion)
{
    const ContentCase& c = GetParam();
    auto document = MakeDocument();
    EXPECT_EQ(document->Format(0, 0, 0, 0), FramesDocument::kNothingYet);
    document->WriteText(c.text, std::strlen(c.text));
    document->PassDataOn(false, false);
    EXPECT_FALSE(document->IsParsed());
    EXPECT_EQ(document->Format(0, 0, 0, 0), c.beforeClose);
    // Closing alone does not finish the parse; the PassDataOn after it takes in the rest at once,
    // so this test needs no event loop.
    document->CloseWrite();
    document->PassDataOn(false, false);
    EXPECT_TRUE(document->IsParsed());
    EXPECT_EQ(document->Format(0, 0, 0, 0), c.afterClose);
}

// Both texts stop in mid-page, so the code can change only through the close. The open paragraph
// already formats, while the open FRAMESET leaves the kind unknown until then.
const ContentCase kContentCases[] = {
    {"html_formats_on_then_formatted", "<title>T</title><p>some text</p><p>more", FramesDocument::kFormattingOn,
     FramesDocument::kFormatted},
    {"incomplete_frameset_kind_not_known_yet", "<frameset rows=\"50%,50%\"><frame src=a.html>",
     FramesDocument::kKindUnknown, FramesDocument::kFormatted},
};

INSTANTIATE_TEST_SUITE_P(Content, FramesContentTest, ::testing::ValuesIn(kContentCases),
                         [](const ::testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// An engine that ends every script at once with one value.
class OneValueEnvironment : public ScriptEnvironment {
public:
    explicit OneValueEnvironment(std::string value) : m_value(std::move(value)) {}
    bool HasEngine() const override { return true; }
    // The source is ignored. The address of a member serves as a handle that is not null; this
    // class never reads through it, and it stays valid as long as the environment does.
    ScriptProgram* Compile(const ScriptTextPiece*, size_t) override
    {
        return reinterpret_cast<ScriptProgram*>(&m_program);
    }
    ScriptContext* CreateContext(int) override { return reinterpret_cast<ScriptContext*>(&m_context); }
    void StartProgram(ScriptContext*, ScriptProgram*) override {}
    // The first slice already reports an end with a value, so GetResult can be asked without a
    // further slice.
    int RunSlice(ScriptContext*, int, bool) override { return kEndedWithValue; }
    bool GetResult(ScriptContext*, std::string& text) override
    {
        text = m_value;
        return true;
    }
    // The handles point at members, so there is nothing to free here or in DeleteProgram.
    void DeleteContext(ScriptContext*) override {}
    void DeleteProgram(ScriptProgram*) override {}
    void DisableScripts() override {}

private:
    std::string m_value;
    int m_program = 0;
    int m_context = 0;
};

class OneValueFactory : public ScriptEnvironmentFactory {
public:
    // Each call makes a new environment and counts it; the factory keeps no pointer to what it
    // hands out.
    ScriptEnvironment* CreateScriptEnvironment(FramesDocument*) override
    {
        ++made;
        return new OneValueEnvironment("<title>Scripted</title><p>from the script");
    }
    int made = 0;
};

// A window showing pages of a python3 page peer.
class FramesDocumentPeerTest : public FramesDocumentTest {
protected:
    void SetUp() override
    {
        FramesDocumentTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the setup would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        QFile page(pages.filePath("a.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<title>A</title><p>old text\n");
        // Closing writes out the buffered text before the peer is started on the directory.
        page.close();
        ASSERT_TRUE(peer.StartFixture("page_peer.py", {pages.path()}));
        window->GetMessageHandler()->installEventFilter(&log);
        // The socket layer's work on the program handler's tick, as in the program.
        global = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(global.get());
        NetworkHooks::Install(&hooks);
        // The tick comes every 100 ms and needs a running event loop, which is why the tests wait
        // with RunEventLoopUntil.
        global->startTimer(100);
    }
    void TearDown() override
    {
        // The window may be gone already: a test can reset it itself, as the script test does.
        if (window)
            window->GetMessageHandler()->removeEventFilter(&log);
        // The window goes first, then the connection queues and the pending socket deletes. The
        // hooks and the global handler stay installed through all of this and the base TearDown,
        // and are unhooked before the objects behind them are destroyed.
        window.reset();
        DeleteConnectionQueues();
        ProcessCommDeletes();
        FramesDocumentTest::TearDown();
        NetworkHooks::Install(nullptr);
        MessageHandler::SetGlobal(nullptr);
        global.reset();
    }

    std::string Address(const char* path) const { return "http://127.0.0.1:" + std::to_string(peer.Port()) + path; }

    // Null while no document is shown or one of another kind is, so waiting conditions test it
    // first. The cast relies on the kind check.
    FramesDocument* Shown()
    {
        Document* document = window->GetCurrentDoc();
        return document && document->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(document) : nullptr;
    }

    // An empty string when no frames document is shown, so a search for text fails instead of
    // following a null pointer.
    std::string Tree()
    {
        FramesDocument* shown = Shown();
        return shown ? DumpTree(shown->GetLogicalDocument()->GetRoot()) : std::string();
    }

    // Members are destroyed in reverse order, so the peer goes before the directory it was given.
    QTemporaryDir pages;
    PeerProcess peer;
    MessageLog log;
    std::unique_ptr<MessageHandler> global;
    CommNetworkHooks hooks;
};

TEST_F(FramesDocumentPeerTest, WritingIntoACompletePageStartsANewTreeParsedAfterTheClose)
{
    window->OpenUrlText(Address("/a.html").c_str(), false, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return Shown() && Shown()->IsParsed() && !window->IsLoading(); }, 10000));
    FramesDocument* document = Shown();
    // Kept to compare addresses only; it is not followed once the write has replaced the tree.
    LogicalDocument* old = document->GetLogicalDocument();
    EXPECT_NE(Tree().find("old text"), std::string::npos);

    const std::string text = "<p>written";
    document->WriteText(text.data(), text.size());
    EXPECT_NE(document->GetLogicalDocument(), old);
    EXPECT_FALSE(document->IsParsed());
    ASSERT_TRUE(RunEventLoopUntil([&] { return log.Count(MSG_DOCUMENT_WRITE_CLOSED) == 1; }));
    // The document object stays the same; only the logical tree inside it was exchanged.
    EXPECT_EQ(Shown(), document);
    EXPECT_EQ(Tree().find("old text"), std::string::npos);

    document->CloseWrite();
    // The rest is parsed by a message 10 ms later.
    EXPECT_FALSE(document->IsParsed());
    EXPECT_GT(DelayedMessageHandler::Instance()->PendingCount(), 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return document->IsParsed(); }));
    EXPECT_NE(Tree().find("written"), std::string::npos);
    EXPECT_EQ(Tree().find("old text"), std::string::npos);
    // Parsed again, the written page does not read the address's data.
    document->HandleMessage(MSG_URL_DATA_LOADED, Par(document->GetURL().GetRep()->GetRep(true)), 0);
    EXPECT_EQ(Tree().find("old text"), std::string::npos);
}

TEST_F(FramesDocumentPeerTest, AStoppedPageEndsItsTreeAndStopsPostingParseAgain)
{
    window->OpenUrlText(Address("/endless").c_str(), false, 0);
    // This address does not finish loading, so the wait is for the first parsed bytes and not for
    // a complete page.
    ASSERT_TRUE(RunEventLoopUntil([&] { return Shown() && Shown()->GetBytesParsed() > 0; }, 10000));
    EXPECT_FALSE(Shown()->IsParsed());
    window->Stop();
    // Checked without running the event loop: the stop itself has to end the tree.
    EXPECT_TRUE(Shown()->IsParsed());
    const size_t seen = log.messages.size();
    RunEventLoopFor(100);
    // Compares the count over the whole log with the count up to the stop. Other messages may
    // still arrive in the 100 ms, but not one more of this kind.
    EXPECT_EQ(log.Count(MSG_URL_DATA_LOADED),
              static_cast<int>(std::count(log.messages.begin(), log.messages.begin() + seen, MSG_URL_DATA_LOADED)));
    EXPECT_NE(Tree().find("start of a page"), std::string::npos);
}

TEST_F(FramesDocumentPeerTest, AScriptAddressRunsInTheShownDocumentsEnvironment)
{
    OneValueFactory factory;
    // Installed, and scripting switched on, before the page is opened, so that its document gets
    // an environment.
    ScriptEnvironmentFactory::Install(&factory);
    prefs->Store().WriteString("Extensions", "Scripting", "1");
    prefs->ReadAll();
    window->OpenUrlText(Address("/a.html").c_str(), false, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return Shown() && Shown()->IsParsed() && !window->IsLoading(); }, 10000));
    ASSERT_NE(Shown()->GetScriptEnvironment(), nullptr);
    // The engine ignores the text 'x' and answers with its fixed page, so both the body text and
    // the title come from OneValueEnvironment.
    window->OpenUrlText("javascript:'x'", false, 0);
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return Tree().find("from the script") != std::string::npos && Shown()->IsParsed(); }, 10000));
    EXPECT_EQ(window->GetTitle(), std::string("Scripted"));
    // The window and its document go while the factory, a local of this test, is still alive and
    // installed.
    window.reset();
    ScriptEnvironmentFactory::Install(nullptr);
    prefs->Store().DropChanges();
}

TEST_F(FramesDocumentTest, WithoutAFactoryOrWithScriptingOffAPageHasNoEnvironment)
{
    EXPECT_EQ(MakeDocument()->GetScriptEnvironment(), nullptr);
    OneValueFactory factory;
    ScriptEnvironmentFactory::Install(&factory);
    prefs->Store().WriteString("Extensions", "Scripting", "0");
    // The written value is read back into the prefs before the next document is made; the same
    // document call then gives null for 0 and an environment for 1.
    prefs->ReadAll();
    EXPECT_EQ(MakeDocument()->GetScriptEnvironment(), nullptr);
    prefs->Store().WriteString("Extensions", "Scripting", "1");
    prefs->ReadAll();
    EXPECT_NE(MakeDocument()->GetScriptEnvironment(), nullptr);
    // The factory was asked once, for the last document: with scripting off it is not called at
    // all.
    EXPECT_EQ(factory.made, 1);
    ScriptEnvironmentFactory::Install(nullptr);
    prefs->Store().DropChanges();
}

}  // namespace
