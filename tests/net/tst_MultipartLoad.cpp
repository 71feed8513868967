// tests/net/tst_MultipartLoad.cpp
// An x-mixed-replace response from a scripted peer, sent in timed pieces: each part becomes a
// stored document of its own type, and the load ends with the closing boundary.
#include "HttpFixture.h"

#include "tests/core/MessageFakes.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/CacheStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::RunEventLoopUntil;

// Reads each part as a document does, through a reader of the current store, and writes it
// down as "TYPE DATA" when the next part replaces it, and the last one at the end.
class PartWindow : public fakes::FakeWindow {
public:
    // Frees the reader when a test ends in the middle of a part. The window is local to the test,
    // so this happens before TearDown lets go of the URL.
    ~PartWindow() override { delete reader; }
    // par1 is taken as a UrlRecord for every message, before msg is looked at, so whatever is sent
    // to this window must carry a record or zero there.
    int HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override
    {
        auto* record = reinterpret_cast<UrlRecord*>(par1);
        UrlLoadState* state = record ? record->GetLoadState() : nullptr;
        if (msg == MSG_HEADER_LOADED && state) {
            HttpInformation* info = state->FindHttpInfo();
            type = info && info->contentType ? *info->contentType : "?";
        } else if (msg == MSG_MULTIPART_RELOAD) {
            // The type is noted when headers load and used only when the part ends, so this
            // message has to come before the next part's headers, or the old data would be filed
            // under the new type. Before the first part there is no reader and nothing is written.
            EndPart();
        } else if (msg == MSG_URL_DATA_LOADED && state && !ended) {
            // Made at the first data message of a part, because EndPart deleted the one that read
            // the part before.
            if (!reader)
                reader = state->CreateDataReader(nullptr, false);
            if (reader) {
                bool more = false;
                // One read for each data message; what may be left waits for the next message, so
                // the more flag is not used.
                const size_t fill = reader->ReadData(more);
                data.append(reader->GetBuffer(), fill);
                reader->ConsumeData(fill);
            }
            // No further part comes to replace the last one, so the loaded status has to close it.
            // Setting ended keeps a late data message from opening a new reader and adding an
            // entry.
            if (record->GetLoadStatus(false) == URL_LOADED) {
                EndPart();
                ended = true;
            }
        }
        return FakeWindow::HandleMessage(msg, par1, par2);
    }
    void EndPart()
    {
        // Without a reader no data message was read for this part, and it leaves no entry. The
        // type is not cleared and stays until the next headers.
        if (!reader)
            return;
        parts.push_back(type + " " + data);
        data.clear();
        delete reader;
        reader = nullptr;
    }
    // Owned by this window, and null between parts.
    UrlDataReader* reader = nullptr;
    std::string type;
    std::string data;
    std::vector<std::string> parts;
    bool ended = false;
};

class MultipartLoadTest : public tirel::test::HttpFixture {
protected:
    // The URL came from the fixture's registry, so the handle is emptied before the fixture is
    // torn down.
    void TearDown() override
    {
        url = Url();
        tirel::test::HttpFixture::TearDown();
    }
    Url url;
};

TEST_F(MultipartLoadTest, EachPartIsStoredWithItsTypeAndTheClosingBoundaryEndsTheLoad)
{
    const std::string head = "HTTP/1.1 200 OK\\r\\nContent-Type: multipart/x-mixed-replace; boundary=frame\\r\\n"
                             "Connection: close\\r\\n\\r\\n";
    const std::string first = "--frame\\r\\nContent-Type: text/plain\\r\\n\\r\\nfirst\\r\\n--fr";
    const std::string rest = "ame\\r\\nContent-Type: text/html\\r\\n\\r\\n<p>second</p>\\r\\n--frame--\\r\\n";
    // The split is counted in bytes as sent, while the strings hold escapes of two characters for
    // one byte, so the length is taken after unescaping. The cut falls after "--fr", inside the
    // boundary line.
    const size_t split = tirel::test::UnescapeNetData(head + first).size();
    tirel::test::PeerProcess peer;
    // The peer sends the first part and a cut boundary line, waits, and sends the rest.
    ASSERT_TRUE(StartPeer(peer, {"@close @split=" + std::to_string(split) + " " + head + first + rest}));
    PartWindow window;
    url = registry->GetUrl(("http://127.0.0.1:" + std::to_string(peer.Port()) + "/push").c_str());
    UrlRecord* record = url.GetRep();
    ASSERT_EQ(record->Load(&window.handler, Url(), false), 1);
    ASSERT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, 10000));
    // The status can change while messages are still queued; this lets them reach the window
    // before its parts are compared.
    tirel::test::RunEventLoopFor(50);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    // The line end before each boundary line stays in the part's data, so both entries end with CR
    // LF.
    EXPECT_EQ(window.parts, (std::vector<std::string> {"text/plain first\r\n", "text/html <p>second</p>\r\n"}));
    EXPECT_EQ(record->GetContentType(), 0);
}

// The part's header line runs to 20000 characters and has no line end, so the headers never
// complete. The load must fail and tell the window so, not wait or end as loaded.
TEST_F(MultipartLoadTest, AnEndlessPartHeaderFailsTheLoad)
{
    const std::string answer = "@close HTTP/1.1 200 OK\\r\\nContent-Type: multipart/mixed; boundary=b\\r\\n\\r\\n"
                               "--b\\r\\nX-Long: " +
        std::string(20000, 'x');
    tirel::test::PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {answer}));
    fakes::FakeWindow window;
    url = registry->GetUrl(("http://127.0.0.1:" + std::to_string(peer.Port()) + "/bad").c_str());
    UrlRecord* record = url.GetRep();
    ASSERT_EQ(record->Load(&window.handler, Url(), false), 1);
    ASSERT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, 10000));
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
    bool failed = false;
    // Looks through all offered messages, since the failure need not be the last one.
    for (const fakes::Message& m : window.offered)
        failed = failed || (m.msg == MSG_URL_LOADING_FAILED && m.par2 == 32864);
    EXPECT_TRUE(failed);
}

}  // namespace
