// tests/net/tst_SocketComm.cpp
// The socket layer against python3 peers on 127.0.0.1: limits, waiting order, failures, big sends, lookups.
#include "comm/sockets/Resolver.h"
#include "comm/sockets/SocketComm.h"
#include "core/prefs/Prefs.h"
#include "tests/net/SocketFixture.h"
#include "tests/net/SocketTestLayer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestNames.h"
#include "url/registry/ServerEntry.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

using Events = std::vector<std::string>;

// Drives the real socket layer over loopback against peer processes and checks what each
// connection reports. Open makes a SocketTestLayer and lists it, Load starts it, and nothing moves
// on until the test runs the event loop. The layer records progress, received bytes and its end as
// event texts, which the tests compare afterwards. Preferences and layer fields such as readSize
// are set before Load so that they hold from the first step. NoteOpen collects the highest
// connection counts for the tests of the limits.
class SocketCommTest : public SocketFixture {
protected:
    // Runs until every layer has ended, noting the most sockets open per server and in total.
    bool RunUntilEnded(const std::vector<SocketTestLayer*>& layers, int timeoutMs = 15000)
    {
        return RunEventLoopUntil(
            [&] {
                // The counts are taken each time the condition is checked, before the test for the
                // end, so the last round is noted as well.
                NoteOpen(layers);
                return std::all_of(layers.begin(), layers.end(), [](SocketTestLayer* l) { return l->Ended(); });
            },
            timeoutMs);
    }

    void NoteOpen(const std::vector<SocketTestLayer*>& layers)
    {
        maxTotal = std::max(maxTotal, SocketComm::OpenCount());
        for (SocketTestLayer* layer : layers) {
            ServerEntry* server = layer->Socket()->GetServerEntry();
            // A server not seen before starts at 0 in the map, so its first count becomes the
            // peak.
            maxPerServer[server->Name()] = std::max(maxPerServer[server->Name()], server->GetConnectionCount());
        }
    }

    // Observes the counts at every progress report too, so that no peak is missed.
    SocketTestLayer* Open(const char* host, uint16_t port, std::string payload = {})
    {
        auto* layer = Keep(new SocketTestLayer(Server(host), port, std::move(payload)));
        // A test that sets its own onProgress replaces this one and gives up the counting at
        // progress reports.
        layer->onProgress = [this, layer](int) { NoteOpen({layer}); };
        all.push_back(layer);
        return layer;
    }

    int maxTotal = 0;
    std::map<std::string, int> maxPerServer;
    std::vector<SocketTestLayer*> all;
};

// Thirty connections are asked for, ten per server. Eight on each of three servers would make 24,
// so the total of 20 takes effect as well as the limit per server.
TEST_F(SocketCommTest, DefaultLimitsHoldEightPerServerAndTwentyInAll)
{
    // Three peers on three loopback addresses, each keeping its connections open for a while.
    PeerProcess peers[3];
    const char* hosts[3] = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(peers[i].StartFixture("tcp_peer.py", {"--bind", hosts[i], "send", "100", "700"}));
    for (int i = 0; i < 3; ++i)
        for (int n = 0; n < 10; ++n)
            Open(hosts[i], peers[i].Port())->Load();
    ASSERT_TRUE(RunUntilEnded(all, 30000));
    for (SocketTestLayer* layer : all)
        EXPECT_EQ(layer->Events().back(), "closed 100");
    EXPECT_EQ(maxTotal, 20);
    for (const char* host : hosts)
        EXPECT_LE(maxPerServer[host], 8) << host;
    // Twenty connections over three servers need not bring each one to eight, for example 8, 8 and
    // 4, so only the highest peak must be exactly 8.
    EXPECT_EQ(std::max({maxPerServer["127.0.0.1"], maxPerServer["127.0.0.2"], maxPerServer["127.0.0.3"]}), 8);
    int waited = 0;
    for (SocketTestLayer* layer : all)
        waited += layer->Socket()->GetWaitCount() > 0;
    // With 30 started and at most 20 open, at least 10 have to wait.
    EXPECT_GE(waited, 10);
}

TEST_F(SocketCommTest, LoweredLimitsHoldPerServerAndInTotal)
{
    // Three per server would allow six on two servers, one more than the total of five, so both
    // limits are put to work.
    prefs->SetMaxConnectionsServer(3);
    prefs->SetMaxConnectionsTotal(5);
    PeerProcess a;
    PeerProcess b;
    ASSERT_TRUE(a.StartFixture("tcp_peer.py", {"send", "10", "400"}));
    ASSERT_TRUE(b.StartFixture("tcp_peer.py", {"--bind", "127.0.0.2", "send", "10", "400"}));
    for (int n = 0; n < 5; ++n) {
        Open("127.0.0.1", a.Port())->Load();
        Open("127.0.0.2", b.Port())->Load();
    }
    ASSERT_TRUE(RunUntilEnded(all));
    EXPECT_EQ(maxTotal, 5);
    // With five in all, the servers cannot both hold three at once; each reaches its peak of three
    // at a different time.
    EXPECT_EQ(maxPerServer["127.0.0.1"], 3);
    EXPECT_EQ(maxPerServer["127.0.0.2"], 3);
    // Each peer saw all five, and never more at once than the layer allowed.
    EXPECT_EQ(a.CountLines("accept"), 5);
    EXPECT_EQ(b.CountLines("accept"), 5);
}

TEST_F(SocketCommTest, WaitingConnectionsStartOldestFirst)
{
    prefs->SetMaxConnectionsServer(2);
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"hold"}));
    SocketTestLayer* first = Open("127.0.0.1", peer.Port());
    SocketTestLayer* second = Open("127.0.0.1", peer.Port());
    first->Load();
    second->Load();
    // Both slots must really be taken before more layers are loaded, or the later ones might start
    // at once instead of queuing.
    ASSERT_TRUE(RunEventLoopUntil([&] { return first->SawProgress("connected") && second->SawProgress("connected"); }));
    std::vector<SocketTestLayer*> waiting;
    std::vector<int> started;
    for (int n = 0; n < 3; ++n) {
        SocketTestLayer* layer = Open("127.0.0.1", peer.Port());
        // The number n is copied, so each layer adds its own place in the queue. The report of
        // connecting marks the moment it leaves the queue.
        layer->onProgress = [&started, n](int code) {
            if (code == kProgressConnecting)
                started.push_back(n);
        };
        layer->Load();
        waiting.push_back(layer);
    }
    // Several ticks pass: they stay queued, in order.
    RunEventLoopFor(350);
    EXPECT_TRUE(started.empty());
    // One waiting event is pending for each queued connection.
    EXPECT_EQ(CountCommEvents(kCommEventWaiting), 3);

    // Each stop frees one slot, and the loop runs until exactly one more layer has started.
    // Freeing them one at a time makes the order visible.
    first->Stop();
    ASSERT_TRUE(RunEventLoopUntil([&] { return started.size() == 1; }));
    second->Stop();
    ASSERT_TRUE(RunEventLoopUntil([&] { return started.size() == 2; }));
    // Both holders are gone by now, so the last slot comes from the layer that was first in the
    // queue.
    waiting[0]->Stop();
    ASSERT_TRUE(RunEventLoopUntil([&] { return started.size() == 3; }));
    EXPECT_EQ(started, (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(CountCommEvents(kCommEventWaiting), 0);
}

TEST_F(SocketCommTest, RefusedConnectIsReportedOnceWithoutRetryWhenNothingElseIsOpen)
{
    const RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    SocketTestLayer* layer = Open("127.0.0.1", static_cast<uint16_t>(refusing.Port()));
    layer->Load();
    ASSERT_TRUE(RunUntilEnded({layer}));
    // Gives a retry time to show up. The exact event list below would then hold a second
    // "connecting".
    RunEventLoopFor(250);
    EXPECT_EQ(layer->Events(), (Events {"connecting", "error 32868"}));
    EXPECT_TRUE(layer->Socket()->Closed());
    // A failed connect must give its place back, or it would go on counting against the server's
    // limit.
    EXPECT_EQ(Server("127.0.0.1")->GetConnectionCount(), 0);
}

TEST_F(SocketCommTest, PeerResettingMidSendGivesOneErrorAndNoSignal)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"reset", "1000"}));
    // 8 MB is far more than a socket takes at once, so data is still waiting to be sent when the
    // peer resets the connection.
    SocketTestLayer* layer = Open("127.0.0.1", peer.Port(), std::string(8 << 20, 'p'));
    layer->Load();
    // Writing to a connection that was reset raises SIGPIPE by default, which would end the whole
    // test program. Getting past this point shows that no such signal came through.
    ASSERT_TRUE(RunUntilEnded({layer}));
    // Leaves time for a second error, which the count of ends would reveal.
    RunEventLoopFor(300);
    EXPECT_EQ(layer->Ends(), 1);
    EXPECT_EQ(layer->Events().back(), "error 32868");
    EXPECT_TRUE(layer->Socket()->Closed());
}

TEST_F(SocketCommTest, EndOfStreamIsReportedOnce)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"send", "5000"}));
    SocketTestLayer* layer = Open("127.0.0.1", peer.Port(), "hello");
    layer->Load();
    ASSERT_TRUE(RunUntilEnded({layer}));
    RunEventLoopFor(300);
    EXPECT_EQ(layer->Events(), (Events {"connecting", "connected", "closed 5000"}));
    EXPECT_TRUE(layer->Socket()->Closed());
    char buffer[16];
    // Reading after the end gives 0 bytes and must not report the end a second time.
    EXPECT_EQ(layer->ReadData(buffer, sizeof buffer), 0u);
    RunEventLoopFor(150);
    EXPECT_EQ(layer->Ends(), 1);
}

// Reads of the sizes the layers above use, one or many per report of data ready: every
// byte arrives once and in order and no read is larger than asked, however much the layer
// takes from the kernel ahead of the reads. A peer that closes is reported once, after the
// last byte; one that stays open after its last byte still gets every byte read, although
// the descriptor has nothing more to signal.
struct SizedReadCase {
    const char* name;
    size_t readSize;
    // With 0 the layer reads until nothing is left; otherwise it stops after this many reads and
    // waits for the next report.
    int readsPerReport;
    bool peerCloses;
};

// The small reads lean on repeated reports: 3145728 bytes at 6143 per report take at least 513
// reports. When the peer stays open, no closing event helps to bring out the last bytes.
const SizedReadCase kSizedReadCases[] = {
    {"until_empty_16k_peer_closes", 16384, 0, true},
    {"until_empty_7_bytes_peer_closes", 7, 0, true},
    {"one_read_of_6143_per_report_peer_closes", 6143, 1, true},
    {"one_read_of_6143_per_report_peer_stays", 6143, 1, false},
    {"one_read_of_1000_per_report_peer_stays", 1000, 1, false},
    {"two_reads_of_100000_per_report_peer_stays", 100000, 2, false},
    {"one_read_of_1m_per_report_peer_closes", 1 << 20, 1, true},
    {"one_read_of_1m_per_report_peer_stays", 1 << 20, 1, false},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of the fixture.
class SizedReadTest : public SocketCommTest, public ::testing::WithParamInterface<SizedReadCase> {};

TEST_P(SizedReadTest, EveryByteArrivesOnceInOrderWithinTheAskedSize)
{
    constexpr size_t kSize = 3u << 20;
    const SizedReadCase& c = GetParam();
    PeerProcess peer;
    const std::string size = std::to_string(kSize);
    QStringList arguments {"pattern", QString::fromStdString(size)};
    // Makes the peer keep the connection open after its last byte.
    if (!c.peerCloses)
        arguments << "hold";
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", arguments));
    SocketTestLayer* layer = Open("127.0.0.1", peer.Port());
    layer->readSize = c.readSize;
    layer->readsPerReport = c.readsPerReport;
    layer->Load();
    if (c.peerCloses) {
        ASSERT_TRUE(RunUntilEnded({layer}, 30000));
        RunEventLoopFor(150);
        EXPECT_EQ(layer->Events(), (Events {"connecting", "connected", "closed " + size}));
        EXPECT_EQ(layer->Ends(), 1);
        EXPECT_TRUE(layer->Socket()->Closed());
    } else {
        // No end is ever reported here, so the wait goes by the number of bytes received.
        EXPECT_TRUE(RunEventLoopUntil([&] { return layer->Received().size() >= kSize; }, 30000));
        RunEventLoopFor(150);
        EXPECT_EQ(layer->Events(), (Events {"connecting", "connected"}));
        // Nothing may be left in the layer's own buffer, as the descriptor would not signal for
        // those bytes again.
        EXPECT_EQ(layer->Socket()->GetBufferedSize(), 0u);
    }
    EXPECT_LE(layer->largestRead, c.readSize);
    const std::string& received = layer->Received();
    ASSERT_EQ(received.size(), kSize);
    // kSize stands for no wrong byte, and the loop stops at the first mismatch.
    size_t wrong = kSize;
    for (size_t i = 0; i < received.size() && wrong == kSize; ++i)
        if (static_cast<unsigned char>(received[i]) != i % 251)
            wrong = i;
    EXPECT_EQ(wrong, kSize) << "first wrong byte";
}

INSTANTIATE_TEST_SUITE_P(Reads, SizedReadTest, ::testing::ValuesIn(kSizedReadCases),
                         [](const ::testing::TestParamInfo<SizedReadCase>& info) { return info.param.name; });

// The client descriptor connected to the peer's port on 127.0.0.1, or -1.
int DescriptorConnectedTo(uint16_t port)
{
    // Descriptors 0 to 2 are the standard streams. Numbers that are not open or not connected make
    // getpeername fail and are passed over.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in peer {};
        socklen_t length = sizeof peer;
        // Port and address are in network byte order, hence the conversions. The peer's own end
        // belongs to another process and cannot turn up here. The first match is returned, so the
        // caller should have only one connection to that port.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == port && peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK))
            return fd;
    }
    return -1;
}

// Megabytes already waiting in the kernel when the reads start: however much the socket
// layer takes from the kernel at a time, every read hands at most the caller's size, which
// for the HTTP connections is "Network Buffer Size", and the layer holds less than 256 KB.
struct KernelBacklogCase {
    const char* name;
    size_t readSize;     // 0: "Network Buffer Size"
    int readsPerReport;  // 0: until a read gives nothing
};

const KernelBacklogCase kKernelBacklogCases[] = {
    {"network buffer size", 0, 1},
    {"seven bytes until empty", 7, 0},
    {"100000 bytes", 100000, 1},
    {"one megabyte", 1 << 20, 1},
};

class KernelBacklogReadTest : public SocketCommTest, public ::testing::WithParamInterface<KernelBacklogCase> {};

TEST_P(KernelBacklogReadTest, ReadsHandAtMostTheAskedSize)
{
    constexpr size_t kSize = 4u << 20;
    // 262144 bytes, the bound on what the layer may hold ahead of the reads.
    constexpr size_t kReadAhead = 256 * 1024;
    const KernelBacklogCase& c = GetParam();
    // The preference is in kilobytes, the read size in bytes.
    const size_t readSize = c.readSize ? c.readSize : static_cast<size_t>(prefs->GetNetworkBufferSize()) * 1024;
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"pattern", QString::number(kSize), "hold"}));
    SocketTestLayer* layer = Open("127.0.0.1", peer.Port());
    // Set before Load, so that the layer takes nothing while the kernel's queue fills up.
    layer->paused = true;
    layer->readSize = readSize;
    layer->readsPerReport = c.readsPerReport;
    layer->Load();
    ASSERT_TRUE(RunEventLoopUntil([&] { return layer->SawProgress("connected"); }, 10000));
    // The descriptor can be found by its peer only once the connection stands.
    const int fd = DescriptorConnectedTo(peer.Port());
    ASSERT_GE(fd, 0);
    const int wanted = 4 << 20;
    // A larger receive buffer lets the kernel queue megabytes. Linux caps the request at
    // net.core.rmem_max without an error, so success here does not mean the full size was granted.
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted), 0);
    int queued = 0;
    // The result is left unused on purpose: falling short of 2 MB is no failure, and the amount
    // queued decides below.
    RunEventLoopUntil([&] { return ::ioctl(fd, FIONREAD, &queued) == 0 && queued >= (2 << 20); }, 10000);
    // At least 524288 bytes must be waiting, twice the bound. With less, a small amount held by
    // the layer would prove nothing.
    if (queued < static_cast<int>(2 * kReadAhead))
        GTEST_SKIP() << "the kernel holds only " << queued << " bytes (net.core.rmem_max too small)";

    layer->paused = false;
    EXPECT_TRUE(RunEventLoopUntil([&] { return layer->Received().size() >= kSize; }, 30000));
    EXPECT_LE(layer->largestRead, readSize);
    // The most the layer held at any time, while the kernel had far more to give.
    EXPECT_LT(layer->largestHeld, kReadAhead);
    const std::string& received = layer->Received();
    ASSERT_EQ(received.size(), kSize);
    size_t wrong = kSize;
    for (size_t i = 0; i < received.size() && wrong == kSize; ++i)
        if (static_cast<unsigned char>(received[i]) != i % 251)
            wrong = i;
    EXPECT_EQ(wrong, kSize) << "first wrong byte";
}

// These names contain spaces, which gtest does not accept in test names, so the raw text is not
// used as it is above.
INSTANTIATE_TEST_SUITE_P(Reads, KernelBacklogReadTest, ::testing::ValuesIn(kKernelBacklogCases),
                         tirel::test::NameField());

TEST_F(SocketCommTest, SendLargerThanTheSocketTakesFinishesWhenWritable)
{
    constexpr size_t kSize = 8u << 20;
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"sink", std::to_string(kSize).c_str(), "300"}));
    SocketTestLayer* layer = Open("127.0.0.1", peer.Port(), std::string(kSize, 's'));
    layer->Load();
    ASSERT_TRUE(RunUntilEnded({layer}, 30000));
    // The peer answers with the size it was sent, so "OK 8388608" shows that the whole payload got
    // through. That reply has 10 characters, which makes the last event "closed 10".
    EXPECT_EQ(layer->Received(), "OK " + std::to_string(kSize));
    EXPECT_EQ(layer->Events().back(), "closed " + std::to_string(layer->Received().size()));
}

TEST_F(SocketCommTest, NamesAreLookedUpInAThreadAndNumericHostsAreNot)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"send", "3"}));
    struct Case {
        const char* host;
        bool threaded;
    };
    // "127.1" starts with a digit but is no dotted address: it goes by name (and names
    // 127.0.0.1 all the same).
    const Case cases[] = {{"127.0.0.1", false}, {"localhost", true}, {"127.1", true}};
    for (const Case& c : cases) {
        // The counter runs on across connections, so only its growth during this one counts.
        const int before = Resolver::StartedCount();
        SocketTestLayer* layer = Open(c.host, peer.Port());
        layer->Load();
        ASSERT_TRUE(RunUntilEnded({layer})) << c.host;
        EXPECT_EQ(Resolver::StartedCount() - before, c.threaded ? 1 : 0) << c.host;
        EXPECT_EQ(layer->SawProgress(std::string("lookup ") + c.host), c.threaded) << c.host;
        EXPECT_EQ(layer->Events().back(), "closed 3") << c.host;
        // The address found is kept on the server entry in network byte order; 0x7F000001 is
        // 127.0.0.1.
        EXPECT_EQ(Server(c.host)->GetAddress(), htonl(0x7F000001)) << c.host;
    }
}

TEST_F(SocketCommTest, CachedAddressAndSynchronousLookupStartNoThread)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"send", "3"}));
    // Set before the first Load, so that this lookup already runs without a thread.
    prefs->SetSynchronousDNSLookup(1);
    const int before = Resolver::StartedCount();
    SocketTestLayer* first = Open("localhost", peer.Port());
    first->Load();
    ASSERT_TRUE(RunUntilEnded({first}));
    // A lookup without a thread is still reported as progress; only the cached address below
    // leaves the report out.
    EXPECT_TRUE(first->SawProgress("lookup localhost"));
    // The second connection finds the address cached on the server entry.
    SocketTestLayer* second = Open("localhost", peer.Port());
    second->Load();
    ASSERT_TRUE(RunUntilEnded({second}));
    EXPECT_FALSE(second->SawProgress("lookup localhost"));
    EXPECT_EQ(Resolver::StartedCount(), before);
    EXPECT_EQ(second->Events().back(), "closed 3");
}

TEST_F(SocketCommTest, FailedLookupAndRefusedAddressesAreReported)
{
    struct Case {
        const char* host;
        const char* error;
    };
    // "x..y" fails inside the resolver without asking any name server.
    const Case cases[] = {{"x..y", "error 32868"}, {"[::1]", "error 32871"}, {"", "error 32871"}};
    for (const Case& c : cases) {
        SocketTestLayer* layer = Open(c.host, 80);
        layer->Load();
        ASSERT_TRUE(RunUntilEnded({layer})) << c.host;
        EXPECT_EQ(layer->Events().back(), c.error) << c.host;
        // All three fail before any connect is tried, so the progress report for it must be
        // absent.
        EXPECT_FALSE(layer->SawProgress("connecting")) << c.host;
    }
}

TEST_F(SocketCommTest, ResolverDeletedBeforeItsAnswerDropsTheAnswer)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"hold"}));
    // Made directly and not through Open, because this test deletes the layer itself.
    auto* layer = new SocketTestLayer(Server("localhost"), peer.Port());
    layer->Load();
    // Deleted at once (not inside any of its calls): the lookup's answer arrives for a
    // resolver that is gone, and is dropped.
    delete layer;
    // Runs long enough for the answer to arrive after the deletion. Had it been acted on, the peer
    // would have logged an accept.
    RunEventLoopFor(400);
    EXPECT_EQ(peer.CountLines("accept"), 0);
    EXPECT_EQ(CommLayer::DeletionListCount(), 0);
}

}  // namespace
}  // namespace tirel::test
