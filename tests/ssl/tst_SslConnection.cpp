// tests/ssl/tst_SslConnection.cpp
// The SSL connection layer over a fake sink: buffers, record packing, queues, protection switches, closes, dialogs.
#include "comm/sockets/CommLayer.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "ssl/connection/SSLConnectionBase.h"
#include "ssl/connection/SSLConnectionState.h"
#include "ssl/connection/SSLDialogCounter.h"
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "tests/ssl/FakeSslSink.h"
#include "tests/ssl/RecordKit.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/ssl/UpperMessages.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstring>

using namespace ssltest;

namespace {

// Records what reaches the handshake layer; application data goes up as it would.
class RecordingConnection : public SSLConnectionBase {
public:
    RecordingConnection() : SSLConnectionBase(MessageHandler::Global(), nullptr, 443) {}
    // Takes over the record: application data (type 23) goes on to DeliverPlaintext(), and other
    // types are deleted here, since no handshake layer is there to take them.
    void ProcessRecord(SSLRecord* record, uint32_t contentType) override
    {
        // Noted before the record is passed on or deleted, because it must not be touched
        // afterwards. The form is the decimal type, a space and the body in hex, so an application
        // record holding "hi" reads "23 6869".
        seen.push_back(std::to_string(contentType) + " " + Hex(record->Bytes(), record->Length()));
        if (contentType == 23)
            DeliverPlaintext(record);
        else
            delete record;
    }
    std::vector<std::string> seen;
};

// The layer above: reads everything it is told of, unless it is holding back.
class ReadingUpper : public CommLayer {
public:
    explicit ReadingUpper(CommLayer* lower) : CommLayer(nullptr, nullptr), m_lower(lower) {}
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
    void SetCallbacks(MessageTarget*, MessageTarget*) override {}
    int Load() override { return 1; }
    int ConnectionEstablished() override { return 1; }
    // The callee owns the buffer it is given, so it is freed even though nothing is sent.
    void SendData(char* buffer, size_t) override { delete[] buffer; }
    size_t ReadData(char*, size_t) override { return 0; }
    // Counts the call even while holding back, so a test can tell how often the connection came up
    // with data that was not taken.
    int ProcessReceivedData() override
    {
        ++told;
        if (holding)
            return 1;
        char buffer[1000];
        // Reads until ReadData() returns 0, so that nothing is left below when the call returns.
        for (size_t n; (n = m_lower->ReadData(buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        return 1;
    }
    void CloseConnection() override {}
    bool IsFlagSet() override { return false; }
    bool Closed() override { return false; }
    void Stop() override {}
    void SetFlag(int) override {}

    bool holding = false;
    int told = 0;
    std::string text;

private:
    // Not owned. ConnectionDrain destroys this layer before the connection it points to.
    CommLayer* m_lower;
};

class ConnectionTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The handler has to be global before Make() runs, because the constructor of
        // RecordingConnection picks up MessageHandler::Global().
        handler = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(handler.get());
    }
    void TearDown() override
    {
        // The connection was built on the handler, so it goes first. The global pointer is then
        // cleared before the handler dies, so that it never points to a dead object.
        connection.reset();
        MessageHandler::SetGlobal(nullptr);
        handler.reset();
        StoreFixture::TearDown();
    }

    // A connection over a fake sink that speaks TLS 1.0 records in the clear.
    RecordingConnection& Make()
    {
        connection = std::make_unique<RecordingConnection>();
        // Handed to the connection and not deleted by the fixture, which keeps the bare pointer to
        // feed input and look at what was sent.
        sink = new FakeSink();
        connection->SetSink(sink);
        connection->CurrentState()->SetKeyManager(new TLS1KeyManager());
        connection->Connected();
        return *connection;
    }

    // Keys one direction of the pending state with RC4-SHA and switches to it.
    void Protect(bool write)
    {
        // Suite 0005 with a 20-byte MAC secret and a 16-byte key. The tests build their own writer
        // or opener from the same patterns, so a change here has to be made there too, or the two
        // sides no longer understand each other.
        KeyedSpec keyed("3.1", FromHex("0005"), Pattern(20, 1), Pattern(16, 2), {});
        auto spec = std::make_unique<SSLCipherSpec>();
        spec->SetCipher(keyed.spec.Cipher()->Clone());
        spec->Cipher()->SetKey(Pattern(16, 2).data());
        spec->SetMac(keyed.spec.Mac()->CloneMac());
        connection->PendingState()->SetSpec(write, std::move(spec));
        // The spec must already sit in the pending state, because the switch is what brings it
        // into use.
        connection->ChangeCipherState(write);
    }

    // Copies into a new[] array, since SendData() and QueueRecordData() are given the buffer for
    // good and the tests do not free it.
    static char* Buffer(const Bytes& bytes)
    {
        char* buffer = new char[bytes.size()];
        std::memcpy(buffer, bytes.data(), bytes.size());
        return buffer;
    }

    // Body lengths of the records the sink got, each "type:length".
    std::vector<std::string> SentRecords() const
    {
        std::vector<std::string> out;
        // Reads the five-byte SSL 3.0/TLS header: the type in byte 0 and the length, high byte
        // first, in bytes 3 and 4. A header of 17 03 01 18 00 gives "23:6144". SSLv2 records have
        // another header and do not fit here.
        for (const Bytes& b : sink->sent)
            out.push_back(std::to_string(b[0]) + ":" + std::to_string((b[3] << 8) | b[4]));
        return out;
    }

    std::string ReadAll()
    {
        std::string text;
        char buffer[1000];
        for (size_t n; (n = connection->ReadData(buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        return text;
    }

    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<RecordingConnection> connection;
    FakeSink* sink = nullptr;
};

// The preference counts kilobytes and the capacity bytes: 2 gives 2048 and 6 gives 6144. The ends
// of the range differ: 0 comes out as 4096, and 40 as 32768 instead of 40960.
struct BufferCase {
    const char* name;
    int kilobytes;
    uint32_t capacity;
};

class ConnectionBuffers : public ConnectionTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(ConnectionBuffers, FollowTheNetworkBufferSize)
{
    // Set before the connection is made, so that its constructor and Connected() both see the new
    // value.
    prefs->SetNetworkBufferSize(GetParam().kilobytes);
    EXPECT_EQ(Make().Capacity(), GetParam().capacity);
    EXPECT_FALSE(connection->Error());
}

INSTANTIATE_TEST_SUITE_P(Connection, ConnectionBuffers,
                         ::testing::Values(BufferCase {"zero", 0, 4096}, BufferCase {"default", 6, 6144},
                                           BufferCase {"two", 2, 2048}, BufferCase {"forty", 40, 32768}),
                         tirel::test::NameField());

TEST_F(ConnectionTest, ApplicationDataWaitsForTheHandshakeAndLeavesInRecordsOfTheBuffer)
{
    Make();
    const Bytes data = Pattern(20000, 3);
    connection->SendData(Buffer(data), data.size());
    // Gives posted steps time to run, so an empty sink means that the data is held back and not
    // merely still on its way.
    tirel::test::RunEventLoopFor(50);
    EXPECT_TRUE(sink->sent.empty());
    connection->SetApplicationDataAllowed(true);
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return sink->sent.size() >= 4; }));
    // 20000 bytes fill three records of 6144, the default capacity, which makes 18432 and leaves
    // 1568 for the last.
    EXPECT_EQ(SentRecords(), (std::vector<std::string> {"23:6144", "23:6144", "23:6144", "23:1568"}));
    Bytes joined;
    // No cipher is on, so whatever follows the five header bytes is the plaintext itself.
    for (const Bytes& b : sink->sent)
        joined.insert(joined.end(), b.begin() + 5, b.end());
    EXPECT_EQ(joined, data);
    // Records sent in the clear are counted too, one number for each of the four.
    EXPECT_EQ(connection->CurrentState()->WriteSpec()->SequenceNumber(), 4u);
}

TEST_F(ConnectionTest, AlertsGoBeforeWaitingHandshakeDataBehindEarlierAlerts)
{
    Make();
    Protect(true);
    connection->QueueRecordData(22, Buffer(FromHex("0e000000")), 4);  // in hand at once
    connection->QueueRecordData(22, Buffer(FromHex("14000000")), 4);
    // Both alerts are queued after the second handshake message and must still overtake it, while
    // keeping their own order: 0100 before 0230.
    connection->QueueRecordData(21, Buffer(FromHex("0100")), 2);
    connection->QueueRecordData(21, Buffer(FromHex("0230")), 2);
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return sink->sent.size() >= 3; }));
    // A fresh spec with the keys of Protect(). The RC4 stream and the MAC's sequence number run on
    // from record to record, so the records open only in the order in which they were sent.
    KeyedSpec opener("3.1", FromHex("0005"), Pattern(20, 1), Pattern(16, 2), {});
    std::vector<std::string> opened;
    for (const Bytes& record : sink->sent)
        opened.push_back(opener.Open(record));
    // The alerts travel together in one record, the second handshake chunk in its own.
    EXPECT_EQ(opened, (std::vector<std::string> {"plain 22 0e000000", "plain 21 01000230", "plain 22 14000000"}));
}

TEST_F(ConnectionTest, ProtectedInputIsOpenedInStepsAndReadUpward)
{
    Make();
    Protect(false);
    KeyedSpec writer("3.1", FromHex("0005"), Pattern(20, 1), Pattern(16, 2), {});
    // 16384 bytes is the largest plaintext a TLS record may carry, and well above the 6 KB raw
    // buffer.
    const Bytes text = Pattern(16384, 4);
    sink->input = FromHex(writer.Protect(text));
    // Made by the same writer, so it continues the key stream and sequence number of the first
    // record and can be opened only after it.
    const Bytes second = FromHex(writer.Protect(Pattern(10, 5)));
    sink->input.insert(sink->input.end(), second.begin(), second.end());
    // The raw buffer holds 6 KB: the socket is read as often as it reports data.
    while (!sink->input.empty())
        connection->ProcessReceivedData();
    // 16 KB are opened over several posted steps.
    EXPECT_TRUE(connection->seen.empty());
    // Both records must arrive through the event loop alone, as the socket has nothing more to
    // give.
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return connection->seen.size() == 2; }));
    std::string expected(text.begin(), text.end());
    const Bytes tail = Pattern(10, 5);
    expected.append(tail.begin(), tail.end());
    // No upper layer is set, so the opened data waits in the connection until it is read here.
    EXPECT_EQ(ReadAll(), expected);
}

TEST_F(ConnectionTest, ChangeCipherSpecPausesParsingUntilTheSwitch)
{
    Make();
    KeyedSpec writer("3.1", FromHex("0005"), Pattern(20, 1), Pattern(16, 2), {});
    // A change cipher spec record (type 20, version 3.1, length 1, body 01) with a protected
    // record right behind it in the same input. Parsing on without a pause would take the
    // encrypted bytes for clear text.
    sink->input = FromHex("140301000101" + writer.Protect(FromHex("6869")));
    connection->ProcessReceivedData();
    EXPECT_EQ(connection->seen, (std::vector<std::string> {"20 01"}));
    EXPECT_TRUE(connection->FlagsA() & SSLConnectionBase::kChangeCipherReceived);
    // Switching the read side also takes up parsing again: the second record appears without
    // another call of ProcessReceivedData().
    Protect(false);
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return connection->seen.size() == 2; }));
    EXPECT_EQ(connection->seen[1], "23 6869");
}

TEST_F(ConnectionTest, AnSslV2HelloAnsweredInV3RecordsSwitchesFormat)
{
    Make();
    // Replaces the TLS key manager from Make(). The read version is left alone here, unlike in the
    // next test, which sets it to 2.0.
    connection->CurrentState()->SetKeyManager(new SSLv2KeyManager());
    // A version 3.0 header of type 22 and length 4, then the body 02000000. It must be recognised
    // as such although the key manager is the SSLv2 one.
    sink->input = FromHex("160300000402000000");
    connection->ProcessReceivedData();
    EXPECT_EQ(connection->seen, (std::vector<std::string> {"22 02000000"}));
}

TEST_F(ConnectionTest, ThreeBytesOfZeroZeroOneAreAnSslV2Error)
{
    Make();
    connection->CurrentState()->SetKeyManager(new SSLv2KeyManager());
    connection->CurrentState()->readVersion.Set(2, 0);
    sink->input = FromHex("000001");
    connection->ProcessReceivedData();
    // All three bytes come up as the message under type 509, the type these tests use for SSLv2
    // messages; none is cut off as a header.
    EXPECT_EQ(connection->seen, (std::vector<std::string> {"509 000001"}));
}

// The input is what the socket still yields before it closes. The message is the number and
// parameter expected above: 33330 with 0 for an end between records, 33328 with 32864 for one that
// cuts a record short.
struct CloseCase {
    const char* name;
    const char* input;
    const char* message;
};

class ConnectionClose : public ConnectionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ConnectionClose, ReportsWhereTheStreamEnded)
{
    Make();
    UpperMessages upper(connection->GetId());
    connection->SetApplicationDataAllowed(true);
    sink->input = FromHex(GetParam().input);
    // Closed before the first read, so the connection meets the data and the end together.
    sink->closed = true;
    connection->ProcessReceivedData();
    ReadAll();
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return !upper.got.empty(); }));
    // Waits a little longer for a second message, so that comparing the whole list also proves
    // that the end is reported once.
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(upper.got, (std::vector<std::string> {GetParam().message}));
    EXPECT_GE(sink->stops, 1);
}

// The first input is complete: length 2 and two bytes. The second announces 5 bytes and brings
// one, and the third stops after two of the five header bytes.
INSTANTIATE_TEST_SUITE_P(Connection, ConnectionClose,
                         ::testing::Values(CloseCase {"between records", "17030100026869", "33330 0"},
                                           CloseCase {"inside a record", "170301000568", "33328 32864"},
                                           CloseCase {"inside a header", "1703", "33328 32864"}),
                         tirel::test::NameField());

// The lower layer closed while data was still on its way up: the drain delivers it and
// reports the end once the layer above has read it, or on its final look.
class ConnectionDrain : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        Make();
        upper = std::make_unique<ReadingUpper>(connection.get());
        connection->SetUpperLayer(upper.get());
        // Listens under the connection's id, so it can be made only once the connection exists.
        messages = std::make_unique<UpperMessages>(connection->GetId());
        connection->SetApplicationDataAllowed(true);
    }
    void TearDown() override
    {
        messages.reset();
        // The connection outlives the upper layer until the base TearDown(), so its pointer is
        // cleared before that layer is destroyed.
        connection->SetUpperLayer(nullptr);
        upper.reset();
        ConnectionTest::TearDown();
    }
    bool Reported() const { return !messages->got.empty(); }

    std::unique_ptr<ReadingUpper> upper;
    std::unique_ptr<UpperMessages> messages;
};

TEST_F(ConnectionDrain, RecordsThatArriveUnderADialogAreReadAfterIt)
{
    sink->input = FromHex("17030100026869"
                          "17030100023132");
    sink->closed = true;
    {
        SSLDialogCounter::Scope dialog;
        // Nothing is parsed under the dialog, and nothing is reported.
        connection->ProcessReceivedData();
        connection->BeginDrain();
        // Longer than the 128 ms between two looks of the drain, so the dialog is seen to hold
        // back later looks as well as the first.
        tirel::test::RunEventLoopFor(150);
        EXPECT_FALSE(Reported());
    }
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return Reported(); }));
    EXPECT_EQ(upper->text, "hi12");
    // Leaves time for a second report, which the comparison of the whole list would show.
    tirel::test::RunEventLoopFor(50);
    EXPECT_EQ(messages->got, (std::vector<std::string> {"33330 0"}));
    EXPECT_FALSE(connection->Draining());
    EXPECT_GE(sink->stops, 1);
}

TEST_F(ConnectionDrain, DataTheLayerAboveHeldBackGoesUpEvery128Ms)
{
    upper->holding = true;
    sink->input = FromHex("17030100026869");
    sink->closed = true;
    connection->ProcessReceivedData();
    connection->BeginDrain();
    QElapsedTimer timer;
    timer.start();
    tirel::test::RunEventLoopFor(300);
    EXPECT_FALSE(Reported());
    // The first look comes at once, then one every 128 ms.
    EXPECT_GE(upper->told, 3);
    // Looks at 0, 128 and 256 ms make three within 300 ms; the upper bound leaves room for two
    // more calls.
    EXPECT_LE(upper->told, 5);
    upper->holding = false;
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return Reported(); }));
    // The next look after 300 ms is due at 384 ms. Staying below 500 shows that the end was
    // reported because the data was read, and not by the final look at 512 ms.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(upper->text, "hi");
    EXPECT_EQ(messages->got, (std::vector<std::string> {"33330 0"}));
}

TEST_F(ConnectionDrain, TheFinalLookReportsAnEndTheLayerAboveNeverRead)
{
    // Nothing is pending and the layer above does not come to read: 512 ms later the end goes up.
    upper->holding = true;
    // Announces five bytes and brings one, so no whole record ever forms and there is nothing to
    // hand up.
    sink->input = FromHex("170301000568");
    sink->closed = true;
    connection->ProcessReceivedData();
    // Started before the drain, so the measured time cannot come out shorter than the drain's own
    // wait. The bound of 500 leaves 12 ms for a timer that fires early.
    QElapsedTimer timer;
    timer.start();
    connection->BeginDrain();
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return Reported(); }));
    EXPECT_GE(timer.elapsed(), 500);
    EXPECT_EQ(messages->got, (std::vector<std::string> {"33328 32864"}));
}

TEST_F(ConnectionDrain, AStopEndsTheDrain)
{
    upper->holding = true;
    sink->input = FromHex("17030100026869");
    sink->closed = true;
    connection->ProcessReceivedData();
    connection->BeginDrain();
    // Long enough for the first look, too short for the one at 128 ms, which is therefore still
    // due when the drain is ended.
    tirel::test::RunEventLoopFor(50);
    connection->EndDrain();
    const int told = upper->told;
    // Covers two more intervals of 128 ms, so a look left scheduled would raise the count.
    tirel::test::RunEventLoopFor(300);
    EXPECT_EQ(upper->told, told);
    EXPECT_FALSE(Reported());
}

TEST_F(ConnectionTest, MessagesWaitHalfASecondWhileADialogIsOpen)
{
    Make();
    // With a cipher on, the data has to pass the posted protect step, which is the step the dialog
    // delays.
    Protect(true);
    connection->SetApplicationDataAllowed(true);
    QElapsedTimer timer;
    timer.start();
    {
        SSLDialogCounter::Scope dialog;
        const Bytes data = Pattern(100, 6);
        connection->SendData(Buffer(data), data.size());
        // The protect step is posted, and comes back later while the dialog stays open.
        tirel::test::RunEventLoopFor(300);
        EXPECT_TRUE(sink->sent.empty());
        // Input is not even parsed under a dialog.
        sink->input = FromHex("17030100026869");
        connection->ProcessReceivedData();
        EXPECT_TRUE(connection->seen.empty());
    }
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return !sink->sent.empty(); }));
    // The step returns half a second after it met the dialog. Closing the dialog after 300 ms does
    // not bring it forward.
    EXPECT_GE(timer.elapsed(), 500);
    // Input refused under the dialog is parsed on a new call. Protect(true) keyed the write side
    // alone, so this clear record is read as it stands.
    connection->ProcessReceivedData();
    EXPECT_EQ(connection->seen, (std::vector<std::string> {"23 6869"}));
}

TEST_F(ConnectionTest, UnderSslV2TheKeyedSpecContinuesTheClearCount)
{
    Make();
    connection->CurrentState()->SetKeyManager(new SSLv2KeyManager());
    connection->CurrentState()->writeVersion.Set(2, 0);
    // The pending state needs the version as well, because it takes over at the switch below.
    connection->PendingState()->writeVersion.Set(2, 0);
    connection->QueueRecordData(509, Buffer(FromHex("0100020000")), 5);
    connection->QueueRecordData(509, Buffer(FromHex("02000000")), 4);
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return sink->sent.size() == 2; }));
    // The SSLv2 header is two bytes: 8005 is the high bit plus the length 5, followed by the body
    // unchanged.
    EXPECT_EQ(Hex(sink->sent[0]), "80050100020000");
    KeyedSpec keyed("2.0", FromHex("010080"), Pattern(16, 1), Pattern(16, 1), {});
    auto spec = std::make_unique<SSLCipherSpec>();
    spec->SetCipher(keyed.spec.Cipher()->Clone());
    spec->Cipher()->SetKey(Pattern(16, 1).data());
    spec->SetMac(keyed.spec.Mac()->CloneMac());
    connection->PendingState()->SetSpec(true, std::move(spec));
    connection->ChangeCipherState(true);
    // The two clear messages used numbers 0 and 1, and the new spec goes on from there. In the TLS
    // change cipher test the peer's keyed writer is instead given no starting number, although a
    // clear record came before.
    EXPECT_EQ(connection->CurrentState()->WriteSpec()->SequenceNumber(), 2u);
    // The first protected message carries sequence number 2 in its MAC.
    connection->QueueRecordData(509, Buffer(FromHex("0300")), 2);
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return sink->sent.size() == 3; }));
    // The last argument starts the opener at sequence number 2; from any other number the MAC
    // would not match.
    KeyedSpec opener("2.0", FromHex("010080"), Pattern(16, 1), Pattern(16, 1), {}, 2);
    EXPECT_EQ(opener.Open(sink->sent[2]), "plain 509 0300");
}

TEST_F(ConnectionTest, AnIncomingStepThatMeetsADialogComesBackAfterIt)
{
    Make();
    Protect(false);
    KeyedSpec writer("3.1", FromHex("0005"), Pattern(20, 1), Pattern(16, 2), {});
    sink->input = FromHex(writer.Protect(FromHex("6869")));
    connection->ProcessReceivedData();  // the opening step is posted
    {
        SSLDialogCounter::Scope dialog;
        // The posted step runs into the dialog during this time and must put itself off without
        // losing the record.
        tirel::test::RunEventLoopFor(100);
        EXPECT_TRUE(connection->seen.empty());
    }
    // No second ProcessReceivedData() is needed: the record was already parsed, and the step posts
    // itself again.
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return !connection->seen.empty(); }));
    EXPECT_EQ(connection->seen[0], "23 6869");
}

}  // namespace
