// tests/net/tst_ScriptUrl.cpp
// javascript: addresses run in a fake script environment: a value becomes the page, no value,
// a compile error and a failing script fail the load, long scripts run in slices and stop.
#include "NetFixture.h"

#include "comm/sockets/CommEvent.h"
#include "core/dialogs/MessageBoxHost.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/loading/ScriptUrlLoadHandler.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/CacheStore.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ScriptProgram {
public:
    std::string text;
};
class ScriptContext {
public:
    ScriptProgram* program = nullptr;
    int slices = 0;
};

namespace {

using tirel::test::RunEventLoopUntil;

// Programs are their own scripts: "value:T" ends with the text T, "none" without a value,
// "error" with an error, "slices:N" after N slices with "ran N", "forever" never ends; a
// text with "(" but no ")" does not compile.
class FakeEnvironment : public ScriptEnvironment {
public:
    bool HasEngine() const override { return engine; }
    ScriptProgram* Compile(const ScriptTextPiece* pieces, size_t count) override
    {
        EXPECT_EQ(count, 1u);
        std::string source(pieces[0].text, pieces[0].length);
        if (source.find('(') != std::string::npos && source.find(')') == std::string::npos)
            return nullptr;
        ++programs;
        return new ScriptProgram {source};
    }
    ScriptContext* CreateContext(int version) override
    {
        EXPECT_EQ(version, 3);
        ++contexts;
        return new ScriptContext;
    }
    void StartProgram(ScriptContext* context, ScriptProgram* program) override { context->program = program; }
    int RunSlice(ScriptContext* context, int steps, bool asText) override
    {
        EXPECT_EQ(steps, 10000);
        EXPECT_TRUE(asText);
        ++sliceCount;
        const std::string& s = context->program->text;
        ++context->slices;
        if (s.rfind("value:", 0) == 0)
            return kEndedWithValue;
        if (s == "none")
            return kEndedWithoutValue;
        if (s == "error")
            return kEndedWithError;
        if (s.rfind("slices:", 0) == 0)
            return context->slices >= std::stoi(s.substr(7)) ? kEndedWithValue : kNotEnded;
        return kNotEnded;
    }
    bool GetResult(ScriptContext* context, std::string& text) override
    {
        const std::string& s = context->program->text;
        text = s.rfind("value:", 0) == 0 ? s.substr(6) : "ran " + std::to_string(context->slices);
        return true;
    }
    void DeleteContext(ScriptContext* context) override
    {
        --contexts;
        delete context;
    }
    void DeleteProgram(ScriptProgram* program) override
    {
        --programs;
        delete program;
    }
    void DisableScripts() override {}

    bool engine = true;
    int programs = 0;
    int contexts = 0;
    int sliceCount = 0;
};

class FakeDocument : public ScriptDocument {
public:
    ScriptEnvironment* GetScriptEnvironment() override { return environment; }
    const Url& GetUrl() const override { return url; }
    MessageHandler* GetMessageHandler() override { return handler; }
    ScriptEnvironment* environment = nullptr;
    Url url;
    MessageHandler* handler = nullptr;
};

class FakeBoxHost : public MessageBoxHost {
public:
    bool ScriptErrorsEnabled() override { return true; }
    bool RunScriptErrorDialog(QWidget*, const QString& message, const QString& source) override
    {
        boxes.push_back(source.toStdString() + " | " + message.toStdString());
        return false;
    }
    QWidget* MainWindow() override { return nullptr; }
    std::vector<std::string> boxes;
};

class ScriptUrlTest : public tirel::test::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        global = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(global.get());
        MessageBoxHost::Install(&boxHost);
        document.environment = &environment;
        document.url = registry->GetUrl("http://user:pw@127.0.0.1/doc");
        document.handler = &window.handler;
    }
    void TearDown() override
    {
        url = Url();
        document.url = Url();
        MessageBoxHost::Install(nullptr);
        NetFixture::TearDown();
        ProcessCommDeletes();
        MessageHandler::SetGlobal(nullptr);
        global.reset();
    }

    // Follows the address from the document; the load's answer.
    int Follow(const char* address)
    {
        url = registry->GetUrl(address);
        UrlRecord* record = url.GetRep();
        record->EnsureLoadState();
        record->GetLoadState()->SetTargetDocument(&document);
        return record->Load(&window.handler, Url(), false);
    }
    UrlRecord* Record() { return url.GetRep(); }
    bool Ended() { return Record()->GetLoadStatus(false) != URL_LOADING; }
    std::vector<int> Failures()
    {
        std::vector<int> ids;
        for (const auto& m : window.offered)
            if (m.msg == MSG_URL_LOADING_FAILED)
                ids.push_back(static_cast<int>(m.par2));
        return ids;
    }
    std::string Page()
    {
        UrlLoadState* state = Record()->GetLoadState();
        if (!state || !state->GetCurrentStore())
            return "<none>";
        UrlDataReader reader(Record(), nullptr, false);
        state->AttachReader(&reader);
        bool more = false;
        const size_t fill = reader.ReadData(more);
        return std::string(reader.GetBuffer(), fill);
    }

    std::unique_ptr<MessageHandler> global;
    fakes::FakeWindow window;
    MessageBoxService service;
    FakeBoxHost boxHost;
    FakeEnvironment environment;
    FakeDocument document;
    Url url;
};

TEST_F(ScriptUrlTest, AValueBecomesTheHtmlPage)
{
    EXPECT_EQ(Follow("javascript:value:<b>hi</b>"), 1);
    // The first slice ran inside the load; its end arrives through the queue.
    EXPECT_EQ(environment.sliceCount, 1);
    EXPECT_EQ(environment.contexts, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return Ended(); }));
    EXPECT_EQ(Record()->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(Record()->GetContentType(), 0);
    EXPECT_STREQ(Record()->GetLoadState()->GetMimeType(), "text/html");
    EXPECT_EQ(Page(), "<b>hi</b>");
    EXPECT_TRUE(Failures().empty());
    bool header = false;
    for (const auto& m : window.offered)
        header = header || m.msg == MSG_HEADER_LOADED;
    EXPECT_TRUE(header);
}

TEST_F(ScriptUrlTest, NoValueOrAnErrorFailsTheLoadWithoutAPage)
{
    for (const char* address : {"javascript:none", "javascript:error"}) {
        window.offered.clear();
        Follow(address);
        ASSERT_TRUE(RunEventLoopUntil([&] { return Ended(); })) << address;
        EXPECT_EQ(Record()->GetLoadStatus(false), URL_LOAD_FAILED) << address;
        EXPECT_EQ(Failures(), std::vector<int> {33366}) << address;
        EXPECT_EQ(environment.contexts, 0);
        EXPECT_EQ(environment.programs, 0);
    }
    EXPECT_TRUE(boxHost.boxes.empty());
}

TEST_F(ScriptUrlTest, AParseErrorShowsOneBoxWithTheMaskedAddress)
{
    EXPECT_EQ(Follow("javascript:alert(1"), 0);
    EXPECT_EQ(Record()->GetLoadStatus(false), URL_LOAD_FAILED);
    RunEventLoopUntil([&] { return !boxHost.boxes.empty(); });
    tirel::test::RunEventLoopFor(50);
    EXPECT_EQ(boxHost.boxes, std::vector<std::string> {"http://user:*****@127.0.0.1/doc | parse error"});
    EXPECT_EQ(Failures(), std::vector<int> {33366});
}

TEST_F(ScriptUrlTest, WithoutAnEngineTheLoadFails)
{
    environment.engine = false;
    EXPECT_EQ(Follow("javascript:value:x"), 0);
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(Failures(), std::vector<int> {33366});
    EXPECT_EQ(environment.sliceCount, 0);
}

TEST_F(ScriptUrlTest, ALongScriptRunsInSlices)
{
    EXPECT_EQ(Follow("javascript:slices:4"), 1);
    EXPECT_EQ(environment.sliceCount, 1);
    ASSERT_TRUE(RunEventLoopUntil([&] { return Ended(); }));
    EXPECT_EQ(environment.sliceCount, 4);
    EXPECT_EQ(Page(), "ran 4");
}

TEST_F(ScriptUrlTest, StoppingTheLoadEndsTheScript)
{
    EXPECT_EQ(Follow("javascript:forever"), 1);
    tirel::test::RunEventLoopFor(70);
    EXPECT_GT(environment.sliceCount, 1);
    EXPECT_EQ(environment.contexts, 1);
    Record()->StopLoading(nullptr);
    EXPECT_EQ(environment.contexts, 0);
    EXPECT_EQ(environment.programs, 0);
    const int slices = environment.sliceCount;
    tirel::test::RunEventLoopFor(70);
    EXPECT_EQ(environment.sliceCount, slices);
    EXPECT_EQ(Record()->GetLoadStatus(false), URL_LOAD_STOPPED);
}

}  // namespace
