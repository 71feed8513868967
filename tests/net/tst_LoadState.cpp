// tests/net/tst_LoadState.cpp
// The loading side of a URL's load state: receivers, message order, joining, stopping and failures.
#include "NetFixture.h"
#include "RecordData.h"

#include "comm/sockets/CommEvent.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"
#include "url/stores/CacheStore.h"
#include "url/registry/HttpInformation.h"
#include "url/loading/LoadHandler.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using tirel::test::RunEventLoopFor;
using tirel::test::RunEventLoopUntil;

// What the scripted handlers of a test do, and what was asked of them.
struct Script {
    int loadAnswer = 1;
    std::deque<std::string> pieces;  // handed out by ReadData, one per call
    int made = 0;
    std::vector<std::string> stops;
};
Script* g_script = nullptr;

class ScriptedHandler : public LoadHandler {
public:
    using LoadHandler::LoadHandler;
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    int Load() override { return g_script->loadAnswer; }
    size_t ReadData(char* buffer, size_t size) override
    {
        if (g_script->pieces.empty())
            return 0;
        std::string piece = g_script->pieces.front();
        g_script->pieces.pop_front();
        const size_t n = std::min(size, piece.size());
        std::memcpy(buffer, piece.data(), n);
        return n;
    }
    void StopLoading(bool dequeue) override { g_script->stops.push_back(dequeue ? "dequeue" : "stop"); }
};

LoadHandler* MakeScripted(UrlRecord* record, MessageHandler* handler)
{
    ++g_script->made;
    return new ScriptedHandler(record, handler);
}

// A receiver: a window's handler whose messages are written down as "NAME par2".
struct Receiver {
    fakes::FakeWindow window;
    MessageHandler* handler() { return &window.handler; }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const fakes::Message& m : window.offered) {
            std::string name;
            switch (m.msg) {
            case MSG_HEADER_LOADED:
                name = "header";
                break;
            case MSG_URL_DATA_LOADED:
                name = "data";
                break;
            case MSG_URL_LOADING_FAILED:
                name = "failed";
                break;
            case MSG_URL_LOAD_STATUS:
                name = "status";
                break;
            case MSG_URL_ALREADY_LOADED:
                name = "already";
                break;
            default:
                continue;
            }
            lines.push_back(name + " " + std::to_string(m.par2));
        }
        return lines;
    }
};

class LoadStateTest : public tirel::test::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        global = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(global.get());
        g_script = &script;
        m_httpMaker = UrlLoadState::InstalledHandlerMaker(URL_HTTP);
        UrlLoadState::InstallHandlerMaker(URL_HTTP, MakeScripted);
        // These tests use ftp as a scheme that no handler serves.
        m_ftpMaker = UrlLoadState::InstalledHandlerMaker(URL_FTP);
        UrlLoadState::InstallHandlerMaker(URL_FTP, nullptr);
    }
    void TearDown() override
    {
        UrlLoadState::InstallHandlerMaker(URL_HTTP, m_httpMaker);
        UrlLoadState::InstallHandlerMaker(URL_FTP, m_ftpMaker);
        url = Url();
        NetFixture::TearDown();
        ProcessCommDeletes();
        MessageHandler::SetGlobal(nullptr);
        global.reset();
        g_script = nullptr;
    }

    UrlRecord* Record(const char* address)
    {
        url = registry->GetUrl(address);
        return url.GetRep();
    }
    UrlLoadState* State() { return url.GetRep()->GetLoadState(); }
    // Posts a message of the running handler to the global handler and lets it arrive.
    void FromHandler(uint16_t msg, quintptr par2 = 0)
    {
        ASSERT_NE(State()->GetLoadHandler(), nullptr);
        PostMessage(global.get(), msg, State()->GetLoadHandler()->GetId(), par2);
        RunEventLoopFor(10);
    }
    // HTML text of n bytes.
    static std::string Page(size_t n)
    {
        std::string page = "<html><body>";
        page.resize(n, 'x');
        return page.substr(0, n);
    }
    void Data(const std::string& piece)
    {
        script.pieces.push_back(piece);
        FromHandler(MSG_COMM_DATA_READY);
    }

    Script script;
    UrlLoadState::HandlerMaker m_httpMaker = nullptr;
    UrlLoadState::HandlerMaker m_ftpMaker = nullptr;
    std::unique_ptr<MessageHandler> global;
    Url url;
};

TEST_F(LoadStateTest, HeadersComeBeforeDataAndTheEndLeavesTheDataStored)
{
    Receiver r;
    UrlRecord* record = Record("http://example.test/page");
    ASSERT_EQ(record->Load(r.handler(), Url(), false), 1);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADING);
    EXPECT_EQ(script.made, 1);
    // Typed from its first 512 bytes; each piece is announced twice (once as it is stored,
    // once for the handler's message), the end once more.
    Data(Page(300));
    EXPECT_TRUE(r.Lines().empty());
    Data(Page(300));
    Data(Page(100));
    const quintptr id = State()->GetLoadHandler()->GetId();
    FromHandler(MSG_COMM_CLOSED);
    EXPECT_EQ(r.Lines(), (std::vector<std::string> {"header 1", "data 0", "data 0", "data 0", "data 0", "data 0"}));
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(record->GetContentType(), 0);
    EXPECT_EQ(State()->DataPresent(), 700u);
    EXPECT_TRUE(State()->HasFinishedStore());
    EXPECT_EQ(State()->GetLoadHandler(), nullptr);
    EXPECT_TRUE(State()->GetReceivers().Empty());
    EXPECT_FALSE(global->HasCallback(record, MSG_COMM_DATA_READY, id));
    EXPECT_FALSE(r.handler()->HasCallback(record, MSG_REPORT_PROGRESS, 0));
}

TEST_F(LoadStateTest, OneDataMessageStoresReadsUntilAShortOneOrAQuarterMegabyte)
{
    Receiver r;
    UrlRecord* record = Record("http://example.test/page");
    record->Load(r.handler(), Url(), false);
    const size_t full = static_cast<size_t>(registry->GetPrefs()->GetNetworkBufferSize()) * 1024 - 1;
    // Two full reads and a short one go in with one message; the next read waits for its own.
    script.pieces = {Page(full), Page(full), Page(10), Page(full)};
    FromHandler(MSG_COMM_DATA_READY);
    EXPECT_EQ(State()->DataPresent(), 2 * full + 10);
    EXPECT_EQ(script.pieces.size(), 1u);
    FromHandler(MSG_COMM_DATA_READY);
    EXPECT_EQ(State()->DataPresent(), 3 * full + 10);
    // Reads that keep coming back full stop once a message has stored 262144 bytes.
    script.pieces.assign(100, Page(full));
    FromHandler(MSG_COMM_DATA_READY);
    const uint64_t stored = State()->DataPresent() - (3 * full + 10);
    EXPECT_GE(stored, 262144u);
    EXPECT_LT(stored, 262144u + full);
    EXPECT_EQ(script.pieces.size(), 100 - stored / full);
    FromHandler(MSG_COMM_CLOSED);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
}

TEST_F(LoadStateTest, AnUntypedBodyIsAnnouncedOnlyAtItsEnd)
{
    Receiver r;
    UrlRecord* record = Record("http://example.test/blob");
    record->Load(r.handler(), Url(), false);
    Data(std::string("\x01\x02\x03", 3));
    EXPECT_TRUE(r.Lines().empty());
    FromHandler(MSG_COMM_CLOSED);
    EXPECT_EQ(r.Lines(), (std::vector<std::string> {"header 1", "data 0"}));
}

TEST_F(LoadStateTest, ASecondReceiverJoinsTheRunningLoadWithoutANewRequest)
{
    Receiver first, second;
    UrlRecord* record = Record("http://example.test/page");
    record->Load(first.handler(), Url(), false);
    Data(Page(600));
    ASSERT_EQ(record->Load(second.handler(), Url(), false), 1);
    RunEventLoopFor(10);
    EXPECT_EQ(script.made, 1);
    // Visited once the type was known, so the header message says so.
    EXPECT_EQ(second.Lines(), (std::vector<std::string> {"header 0", "data 0"}));
    EXPECT_EQ(second.window.calls, (std::vector<std::string> {"security 0 0 -", "bytes 600 0 -"}));
    // Loading again for a receiver already listed asks nothing new.
    EXPECT_EQ(record->Load(first.handler(), Url(), false), 1);
    EXPECT_EQ(script.made, 1);
    FromHandler(MSG_COMM_CLOSED);
    EXPECT_EQ(second.Lines().back(), "data 0");
    EXPECT_EQ(first.Lines().back(), "data 0");
}

TEST_F(LoadStateTest, StoppingTheOnlyReceiverKeepsTheDataAndStopsTheHandler)
{
    Receiver first, second;
    UrlRecord* record = Record("http://example.test/page");
    record->Load(first.handler(), Url(), false);
    record->Load(second.handler(), Url(), false);
    Data(Page(600));
    // One of two stops: the other goes on.
    record->StopLoading(first.handler());
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADING);
    EXPECT_TRUE(script.stops.empty());
    const size_t before = first.Lines().size();
    Data("more");
    EXPECT_EQ(first.Lines().size(), before);
    EXPECT_EQ(second.Lines().back(), "data 0");
    // The last one stops: status 4, the store kept and finished, the handler dequeued.
    record->StopLoading(second.handler());
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_STOPPED);
    EXPECT_EQ(script.stops, std::vector<std::string> {"dequeue"});
    EXPECT_EQ(State()->DataPresent(), 604u);
    EXPECT_TRUE(State()->HasFinishedStore());
    EXPECT_EQ(State()->GetLoadHandler(), nullptr);
    EXPECT_FALSE(second.handler()->HasCallback(record, MSG_REPORT_PROGRESS, 0));
}

TEST_F(LoadStateTest, AFailureReachesEveryReceiverAndTheInlineOnesGetTheStatus)
{
    Receiver main, image;
    UrlRecord* record = Record("http://example.test/a.gif");
    record->Load(image.handler(), Url(), true);
    record->Load(main.handler(), Url(), false);
    FromHandler(MSG_COMM_ERROR, 32868);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
    EXPECT_EQ(main.Lines(),
              (std::vector<std::string> {"failed 32868", "status " + std::to_string(5u | (32868u << 16))}));
    EXPECT_EQ(image.Lines(), main.Lines());
    // A late message of the handler that is gone changes nothing.
    PostMessage(global.get(), MSG_COMM_CLOSED, 12345, 0);
    RunEventLoopFor(10);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
}

TEST_F(LoadStateTest, TheBoxOnlyFailureQueuesABoxAndTheLoadGoesOn)
{
    Receiver r;
    UrlRecord* record = Record("http://user:secret@example.test/page");
    record->Load(r.handler(), Url(), false);
    FromHandler(MSG_COMM_ERROR, 33045);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADING);
    EXPECT_EQ(r.handler()->QueuedBoxCount(), 1);
    EXPECT_TRUE(r.Lines().empty());
}

struct RefusedCase {
    const char* name;
    const char* address;
    bool offline;
    bool inlineLoad;
    int loadAnswer;
    int made;                         // handlers asked for
    std::vector<std::string> answer;  // what the receiver is told
    int status;
};

class RefusedLoadTest : public LoadStateTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLoadTest, NothingIsRequestedAndTheReceiverIsTold)
{
    const RefusedCase& c = GetParam();
    prefs->SetNumber(PrefKey::OfflineMode, c.offline ? 1 : 0);
    script.loadAnswer = c.loadAnswer;
    Receiver r;
    UrlRecord* record = Record(c.address);
    record->Load(r.handler(), Url(), c.inlineLoad);
    RunEventLoopFor(10);
    EXPECT_EQ(script.made, c.made);
    EXPECT_EQ(r.Lines(), c.answer);
    EXPECT_EQ(record->GetLoadStatus(false), c.status);
    EXPECT_FALSE(r.handler()->HasCallback(record, MSG_REPORT_PROGRESS, 0));
    EXPECT_EQ(State() ? State()->GetLoadHandler() : nullptr, nullptr);
}

const RefusedCase kRefused[] = {
    {"offline_main", "http://example.test/", true, false, 1, 0, {"failed 32871"}, URL_NOT_LOADED},
    {"offline_inline", "http://example.test/a.png", true, true, 1, 0, {"status 1"}, URL_NOT_LOADED},
    {"port_above_65535", "http://example.test:70000/", false, false, 1, 0, {"failed 32871"}, URL_NOT_LOADED},
    {"mailto_never_loaded", "mailto:a@b.test", false, false, 1, 0, {"failed 32832"}, URL_LOAD_FAILED},
    // Offline does not stop a local file: the load is tried, and fails on the missing file.
    {"file_offline_still_tried",
     "file:///nonexistent-folder/missing.txt",
     true,
     false,
     1,
     0,
     {"status " + std::to_string(URL_LOAD_FAILED | 33120u << 16), "failed 33120"},
     URL_LOAD_FAILED},
    {"ftp_without_handler", "ftp://example.test/f", false, false, 1, 0, {"failed 32832"}, URL_LOAD_FAILED},
    // A handler that refuses to start ends the load: the receiver is told so.
    {"handler_refuses_main", "http://example.test/", false, false, 0, 1, {"failed 32832"}, URL_LOAD_FAILED},
    {"handler_refuses_inline",
     "http://example.test/a.png",
     false,
     true,
     0,
     1,
     {"status " + std::to_string(URL_LOAD_FAILED | 32832u << 16)},
     URL_LOAD_FAILED},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedLoadTest, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(LoadStateTest, ReloadAsksAgainWithItsMarksAndLoadClearsThem)
{
    Receiver r;
    UrlRecord* record = Record("http://example.test/page");
    record->Load(r.handler(), Url(), false);
    Data(Page(600));
    FromHandler(MSG_COMM_CLOSED);
    Url moved = registry->GetUrl("http://example.test/elsewhere");
    State()->GetHttpInfo()->movedTo = moved;
    ASSERT_EQ(record->Reload(r.handler(), Url(), true, true, false), 1);
    HttpInformation* info = State()->FindHttpInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->conditional);
    EXPECT_TRUE(info->noCache);
    EXPECT_TRUE(State()->GetNoCacheReload());
    EXPECT_TRUE(record->GetReloadFlag());
    EXPECT_TRUE(info->movedTo.IsEmpty());  // a reload asks the first address again
    EXPECT_EQ(script.made, 2);
    // The previous copy stays until the new data comes.
    EXPECT_EQ(State()->GetCurrentStore(), nullptr);
    ASSERT_NE(State()->GetPreviousStore(), nullptr);
    FromHandler(MSG_COMM_CLOSED);
    EXPECT_FALSE(info->conditional);
    EXPECT_FALSE(State()->GetNoCacheReload());
    info->noCache = true;
    record->Load(r.handler(), Url(), false);
    EXPECT_FALSE(info->noCache);
}

TEST_F(LoadStateTest, AMissingTypeIsUnknownWhetherOrNotServerTypesAreTrusted)
{
    for (int trust : {0, 1}) {
        prefs->SetTrustServerTypes(trust);
        EXPECT_EQ(UrlLoadState::ContentTypeFromMime(nullptr, nullptr, "http://h/x"), kContentTypeUnknown) << trust;
    }
    prefs->SetTrustServerTypes(0);
    EXPECT_EQ(UrlLoadState::ContentTypeFromMime("text/plain", nullptr, "http://h/x.gif"), 6);
    prefs->SetTrustServerTypes(1);
    EXPECT_EQ(UrlLoadState::ContentTypeFromMime("text/plain", nullptr, "http://h/x.gif"), 5);
}

TEST_F(LoadStateTest, GeneratedDataIsStoredAndFinished)
{
    UrlRecord* record = Record("tirel:about");
    ASSERT_TRUE(record->EnsureLoadState());
    State()->WriteText("");
    EXPECT_EQ(State()->GetCurrentStore(), nullptr);
    State()->WriteText("<html>");
    State()->WriteDocumentData("abc", 3);
    State()->WriteDocumentDataFinished();
    EXPECT_EQ(State()->DataPresent(), 9u);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
}

// Formatted writes go through the caller's buffer: an empty format writes nothing, a result
// longer than the buffer is cut to it (and nothing beyond it is touched), outside text goes
// in as an argument and stays text, and the record and Url forms make the load state first.
TEST_F(LoadStateTest, FormattedWritesStayInsideTheCallersBuffer)
{
    const Url page = registry->GetUrl("tirel:history");
    UrlRecord* record = page.GetRep();
    ASSERT_EQ(record->GetLoadState(), nullptr);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    const char* none = "";  // an empty format, which the compiler would refuse as a literal
    page.WriteFormatted(buffer, 8, none, 0);
    EXPECT_EQ(record->GetLoadState(), nullptr);  // nothing to write: no load state either
    page.WriteFormatted(buffer, 8, "<%s>", "%n%s");
    ASSERT_NE(record->GetLoadState(), nullptr);
    record->WriteFormatted(buffer, 8, "[%d]", 123456789);
    record->GetLoadState()->WriteFormatted(buffer, 8, "%s", "");
    record->GetLoadState()->WriteFormatted(buffer, 0, "%s", "lost");
    record->GetLoadState()->WriteFormatted(buffer, sizeof buffer, "%s|", "whole");
    std::memset(buffer, '#', sizeof buffer);
    record->GetLoadState()->WriteFormatted(buffer, 4, "%s", "abcdef");
    EXPECT_EQ(std::string(buffer, 4), std::string("abc\0", 4));
    EXPECT_EQ(std::string(buffer + 4, 12), std::string(12, '#'));
    record->WriteDocumentDataFinished();
    EXPECT_EQ(tirel::test::StoredData(record), "<%n%s>[123456whole|abc");
    Url empty;
    empty.WriteFormatted(buffer, sizeof buffer, "%s", "x");
    EXPECT_EQ(empty.GetRep()->GetLoadState(), nullptr);
}

}  // namespace
