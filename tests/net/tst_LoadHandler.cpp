// tests/net/tst_LoadHandler.cpp
// The load handler base: which progress codes are kept, reported or passed up, and what a
// request for the current progress reports again.
#include "StoreFixture.h"

#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"
#include "url/mime/ConvertMimeMessage.h"
#include "url/loading/LoadHandler.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/mime/MimeDecoder.h"
#include "url/mime/UrlPartStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::StoreFixture;

// The least a scheme's handler provides.
class TestHandler : public LoadHandler {
public:
    using LoadHandler::LoadHandler;
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    int Load() override { return 1; }
    size_t ReadData(char*, size_t) override { return 0; }
    void StopLoading(bool) override {}
};

// An upper layer that records what is passed up to it.
class UpperLayer : public TestHandler {
public:
    using TestHandler::TestHandler;
    void SetProgressInformation(int code, quintptr par1, quintptr) override { passedUp.push_back({code, par1}); }
    std::vector<std::pair<int, quintptr>> passedUp;
};

class LoadHandlerTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        state->GetReceivers().Add(&window.handler, 0, 0, 0, true, false);
    }
    void TearDown() override
    {
        state->GetReceivers().Clear();
        StoreFixture::TearDown();
    }
    static quintptr Text(const char* text) { return reinterpret_cast<quintptr>(text); }

    fakes::FakeWindow window;
};

struct ProgressCase {
    const char* name;
    int code;
    quintptr parameter;
    const char* text;
    std::vector<std::string> reported;  // what the window shows at once
    int keptCode;
    std::vector<std::string> reportedAgain;  // what ReportKeptProgress shows
};

class ProgressTest : public LoadHandlerTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, KeepsReportsOrPassesUp)
{
    const ProgressCase& c = GetParam();
    UpperLayer upper(record, &window.handler);
    TestHandler handler(record, &window.handler);
    handler.SetUpperLayer(&upper);
    handler.SetProgressInformation(c.code, c.parameter, Text(c.text));
    EXPECT_EQ(window.calls, c.reported);
    EXPECT_EQ(handler.GetKeptCode(), c.keptCode);
    const bool passedUp = c.reported.empty() && c.keptCode == kProgressNone && c.code != kProgressStatusText;
    EXPECT_EQ(upper.passedUp.size(), passedUp ? 1u : 0u);
    window.calls.clear();
    handler.ReportKeptProgress();
    EXPECT_EQ(window.calls, c.reportedAgain);
    handler.SetUpperLayer(nullptr);
}

const ProgressCase kProgressCases[] = {
    {"lookup_kept", 1, 0, "host", {"progress 1 host"}, 1, {"progress 1 host"}},
    {"connecting_kept", 7, 0, "h", {"progress 7 h"}, 7, {"progress 7 h"}},
    {"sending_kept", 8, 0, nullptr, {"progress 8 -"}, 8, {"progress 8 -"}},
    {"waiting_kept", 4, 0, nullptr, {"progress 4 -"}, 4, {"progress 4 -"}},
    {"script_kept", 15, 0, nullptr, {"progress 15 -"}, 15, {"progress 15 -"}},
    {"request_sent_again_as_sending", 25, 0, "x", {}, 25, {"progress 8 x"}},
    {"receive_bytes_kept_as_receiving", 20, 4096, "10000", {"bytes 4096 0 10000"}, 13, {}},
    {"upload_bytes_kept_as_uploading", 18, 100, "900", {"bytes 100 1 900", "progress 11 900"}, 11, {}},
    {"upload_step_not_kept", 19, 0, "step", {"progress 11 step"}, 31, {}},
    {"completed_clears", 14, 0, nullptr, {"progress 14 -"}, 31, {}},
    {"security_not_kept", 17, 0x23, "strong", {"security 35 0 strong"}, 31, {}},
    {"status_text_not_reported", 29, 0, "Not Found", {}, 31, {}},
    {"secure_setup_passed_up", 5, 0, nullptr, {}, 31, {}},
    {"unknown_code_passed_up", 99, 7, nullptr, {}, 31, {}},
};

INSTANTIATE_TEST_SUITE_P(Codes, ProgressTest, ::testing::ValuesIn(kProgressCases),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

TEST_F(LoadHandlerTest, AKeptCodeFollowsTheLoadUntilTheRequestCompletes)
{
    TestHandler handler(record, &window.handler);
    handler.SetProgressInformation(20, 500, Text("2000"));
    handler.SetProgressInformation(20, 1500, Text("2000"));
    window.calls.clear();
    handler.ReportKeptProgress();  // 20 was kept as 13 with its parameter and text
    EXPECT_EQ(handler.GetKeptCode(), 13);
    EXPECT_EQ(handler.GetKeptParameter(), 1500u);
    EXPECT_STREQ(handler.GetKeptText(), "2000");
    handler.SetProgressInformation(25, 0, 0);
    window.calls.clear();
    handler.ReportKeptProgress();
    EXPECT_EQ(window.calls, std::vector<std::string> {"progress 8 -"});
    handler.SetProgressInformation(14, 0, 0);
    window.calls.clear();
    handler.ReportKeptProgress();
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(handler.GetKeptText(), nullptr);
}

TEST_F(LoadHandlerTest, SecurityAndStatusTextGoToTheLoad)
{
    TestHandler handler(record, &window.handler);
    handler.SetProgressInformation(17, 0xF3, Text("encrypted"));
    EXPECT_EQ(state->GetSecurityLevel(), 3);
    EXPECT_STREQ(state->GetSecurityText(), "encrypted");
    handler.SetProgressInformation(17, 0, Text("none"));
    EXPECT_EQ(state->GetSecurityLevel(), 0);
    EXPECT_EQ(state->GetSecurityText(), nullptr);
    handler.SetProgressInformation(29, 0, Text("FTP (5) response problem"));
    EXPECT_STREQ(record->GetStatusText(), "FTP (5) response problem");
}

TEST_F(LoadHandlerTest, TheAuthenticationDefaultsAcceptAnyCredentials)
{
    TestHandler handler(record, &window.handler);
    EXPECT_TRUE(handler.UsesCredentials(nullptr));
    EXPECT_TRUE(handler.UsesProxyCredentials(nullptr));
    handler.ApplyAuthentication(nullptr);
    EXPECT_EQ(handler.GetRecord(), record);
    EXPECT_EQ(handler.GetUpperLayer(), nullptr);
    EXPECT_EQ(handler.GetSink(), nullptr);
}

}  // namespace

namespace {

TEST_F(LoadHandlerTest, AMimeMessageThatYieldsNoPageStaysViewableAsPlainText)
{
    fakes::Recorder recorder;
    window.handler.SetCallback(&recorder, MSG_HEADER_LOADED, 0);
    window.handler.SetCallback(&recorder, MSG_URL_DATA_LOADED, 0);
    // Headers that never end: the decoder makes no page of them.
    const std::string message = "From: a@b\r\nSubject: hi\r\nbody without an empty line above\r\n";
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData(message.data(), message.size());
    CacheStore* stored = store.get();
    state->SetCurrentStore(std::move(store));
    state->SetHeadersAnnounced(true);
    record->SetLoadStatus(URL_LOADED);
    ConvertMimeMessage(state);
    EXPECT_EQ(state->GetContentType(), 5);
    EXPECT_EQ(state->GetCurrentStore(), stored);
    EXPECT_NE(record->VisitedTime(), 0);
    tirel::test::RunEventLoopUntil([&] { return recorder.received.size() >= 2; }, 1000);
    const quintptr par1 = reinterpret_cast<quintptr>(record);
    EXPECT_EQ(recorder.received,
              (std::vector<fakes::Message> {{MSG_HEADER_LOADED, par1, 1}, {MSG_URL_DATA_LOADED, par1, 0}}));
    // Without a stored message nothing happens.
    state->SetCurrentStore(nullptr);
    state->SetCurrentStore(nullptr);
    recorder.received.clear();
    ConvertMimeMessage(state);
    tirel::test::RunEventLoopFor(20);
    EXPECT_TRUE(recorder.received.empty());
    window.handler.RemoveCallbacks(&recorder);
}

TEST_F(LoadHandlerTest, AMimeMessageBecomesItsPageWithItsPartsKeptUnderTheirAddresses)
{
    fakes::Recorder recorder;
    window.handler.SetCallback(&recorder, MSG_HEADER_LOADED, 0);
    const std::string message = "Subject: hi\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                                "--b\r\nContent-Type: text/plain\r\n\r\nbody <1>\r\n"
                                "--b\r\nContent-Type: application/pdf; name=r.pdf\r\n\r\n%PDF\r\n--b--\r\n";
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData(message.data(), message.size());
    store->SetFinished();
    CacheStore* stored = store.get();
    state->SetCurrentStore(std::move(store));
    record->SetLoadStatus(URL_LOADED);
    MimeDecoder::SetNextPartNumber(1);
    ConvertMimeMessage(state);

    EXPECT_EQ(state->GetContentType(), 0);
    EXPECT_EQ(state->GetPreviousStore(), stored);
    ASSERT_NE(state->GetCurrentStore(), nullptr);
    EXPECT_TRUE(state->GetCurrentStore()->IsFinished());
    std::string page;
    UrlPartStore::Shared().ReadData(Url(record), 1000, [&](const char* data, size_t n) { page.append(data, n); });
    EXPECT_EQ(page.rfind("<HTML>\r\n<BODY>\r\n<HEAD>\r\n<TITLE>hi</TITLE>", 0), 0u) << page;
    EXPECT_NE(page.find("<PRE>body &lt;1&gt;</PRE>"), std::string::npos) << page;
    EXPECT_NE(page.find("<LI><A href=\"attachment:/2/r.pdf\">attachment:/2/r.pdf</A>"), std::string::npos) << page;

    // The attachment keeps its data, under its own type, as long as the page's load.
    const Url part = registry->GetUrl("attachment:/2/r.pdf");
    std::string pdf;
    EXPECT_TRUE(UrlPartStore::Shared().ReadData(part, 2, [&](const char* data, size_t n) { pdf.append(data, n); }));
    EXPECT_EQ(pdf, "%PDF");
    EXPECT_STREQ(part.GetMimeType(), "application/pdf");
    EXPECT_EQ(part.GetRep()->GetLoadStatus(false), URL_LOADED);
    tirel::test::RunEventLoopUntil([&] { return !recorder.received.empty(); }, 1000);
    EXPECT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(part.GetRep()->GetUsers(), 1);
    state->KeepMimeDecoder(nullptr);  // as when the page's load goes
    EXPECT_EQ(part.GetRep()->GetUsers(), 0);
    window.handler.RemoveCallbacks(&recorder);
}

}  // namespace
