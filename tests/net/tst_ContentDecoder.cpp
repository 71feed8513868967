// tests/net/tst_ContentDecoder.cpp
// The gzip and deflate decoders over fixture bodies fed whole, byte by byte and in random
// pieces: through a transfer chain over a source, and through a data reader over a store.
#include "StoreFixture.h"

#include "comm/decoders/ContentDecoder.h"
#include "comm/decoders/DecoderSource.h"
#include "comm/decoders/TransferDecoderChain.h"
#include "core/messages/DelayedMessageHandler.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageTarget.h"
#include "tests/support/EventLoop.h"
#include "url/loading/LoadErrors.h"
#include "url/stores/MemoryCacheStore.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using tirel::test::StoreFixture;

// Runs compressed bodies from a fixture file through the content decoders and compares the output,
// or the failure, with what the file demands. AllFeedCases pairs each fixture with three ways of
// cutting up its input. The pairs go through two routes: ReadFromSource pulling from a
// PieceSource, and a UrlDataReader draining a MemoryCacheStore while it fills. A non-zero error
// means that the body must fail, and its output is then not compared. Further tests cover coding
// names, failure reporting for a loaded record, and bodies damaged at random from a fixed seed, so
// that a failing run can be repeated.
struct DecodingCase {
    std::string name;
    std::string coding;
    std::string data;
    std::string expected;
    int error = 0;
};

std::string FromBase64(const std::string& text)
{
    // Decoding skips characters outside the base64 alphabet, so the line breaks inside a block do
    // no harm. The result keeps its length and may contain zero bytes.
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
    return bytes.toStdString();
}

// Reads the #name / #coding / #data / #expected (or #error) blocks of the fixture file.
std::vector<DecodingCase> LoadCases()
{
    std::vector<DecodingCase> cases;
    QFile file(TIREL_TEST_DATA "/decoding/cases.dat");
    // An unreadable file gives an empty list; the test of damaged bodies asserts that the list is
    // not empty.
    if (!file.open(QIODevice::ReadOnly))
        return cases;
    std::string section;
    std::string block;
    // Stores the block collected for the section that has just ended. A name opens a new case, and
    // the other sections fill the latest one; sections before the first name are dropped.
    auto flush = [&] {
        if (section.empty())
            return;
        if (section == "name") {
            cases.emplace_back();
            cases.back().name = block.substr(0, block.find('\n'));
        } else if (!cases.empty()) {
            DecodingCase& c = cases.back();
            if (section == "coding")
                c.coding = block.substr(0, block.find('\n'));
            else if (section == "data")
                c.data = FromBase64(block);
            else if (section == "expected")
                c.expected = FromBase64(block);
            else if (section == "error")
                c.error = std::stoi(block);
        }
        block.clear();
    };
    while (!file.atEnd()) {
        const std::string line = file.readLine().toStdString();
        // A '#' followed by a space does not start a section.
        if (line.size() > 1 && line[0] == '#' && line[1] != ' ') {
            flush();
            // The index of the last character before the line end equals the length without the
            // '#': for "#name" plus newline it is 4, and substr(1, 4) gives "name".
            section = line.substr(1, line.find_last_not_of("\r\n"));
            continue;
        }
        if (!section.empty())
            block += line;
    }
    // No header follows the last section, so it has to be stored here.
    flush();
    return cases;
}

// How the input is cut up; small pieces make the decoders stop and resume in the middle of headers
// and compressed data.
enum class Feeding {
    Whole,
    OneByte,
    RandomPieces
};

struct FeedCase {
    DecodingCase decoding;
    Feeding feeding;
};

const char* FeedingName(Feeding f)
{
    return f == Feeding::Whole ? "whole" : f == Feeding::OneByte ? "one_byte" : "random_pieces";
}

// GoogleTest finds this function by argument type and uses it to describe the parameter; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const FeedCase& c, std::ostream* out)
{
    *out << c.decoding.name << " " << FeedingName(c.feeding);
}

// The sizes add up to total, and a total of 0 gives no pieces. Random pieces are 1 to 3000 bytes
// long, the last one cut to what remains. Equal seeds give equal pieces.
std::vector<size_t> PieceSizes(Feeding feeding, size_t total, unsigned seed)
{
    std::vector<size_t> sizes;
    std::mt19937 random(seed);
    for (size_t at = 0; at < total;) {
        size_t n = total - at;
        if (feeding == Feeding::OneByte)
            n = 1;
        else if (feeding == Feeding::RandomPieces)
            n = std::min(n, size_t(1 + random() % 3000));
        sizes.push_back(n);
        at += n;
    }
    return sizes;
}

// Hands out the body in the given pieces, one per call.
class PieceSource : public DecoderSource {
public:
    PieceSource(const std::string& data, std::vector<size_t> pieces) : m_data(data), m_pieces(std::move(pieces)) {}
    // A call never crosses the border of a piece, and finished is set by the same call that hands
    // out the last byte, or at once for an empty body. With pieces of 5 and 3 bytes and room for
    // 4, the calls return 4, 1 and 3, the last one with finished set.
    size_t ReadSource(char* out, size_t size, bool& finished) override
    {
        size_t n = 0;
        if (m_next < m_pieces.size()) {
            n = std::min(size, m_pieces[m_next] - m_takenOfPiece);
            std::memcpy(out, m_data.data() + m_at, n);
            m_at += n;
            m_takenOfPiece += n;
            if (m_takenOfPiece == m_pieces[m_next]) {
                ++m_next;
                m_takenOfPiece = 0;
            }
        }
        if (m_next == m_pieces.size())
            finished = true;
        return n;
    }

private:
    // Only a reference is kept, so the string must outlive the source.
    const std::string& m_data;
    std::vector<size_t> m_pieces;
    size_t m_next = 0;
    size_t m_takenOfPiece = 0;
    size_t m_at = 0;
};

class ContentDecoderTest : public StoreFixture, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(ContentDecoderTest, DecodesThroughATransferChain)
{
    const DecodingCase& c = GetParam().decoding;
    const Feeding feeding = GetParam().feeding;
    LinkedList chain;
    // A coding that needs no decoding leaves the chain empty, which is handled separately below.
    ContentDecoder::CreateChain(chain, c.coding.c_str());
    PieceSource source(c.data, PieceSizes(feeding, c.data.size(), 7));
    std::string out;
    if (chain.Empty()) {
        out = c.data;  // nothing to decode
    } else {
        auto* first = static_cast<ContentDecoder*>(chain.First());
        std::mt19937 random(11);
        char buffer[8192];
        // The limit on rounds turns a decoder that never finishes into a failed expectation
        // instead of a test that hangs.
        for (int rounds = 0; !first->IsFinished() && rounds < 2000000; ++rounds) {
            // The output room varies as well: the full buffer, a single byte for short results fed
            // byte by byte, or else 1 to 8192 bytes. It is never 0, so each call has room to make
            // progress.
            const size_t room = feeding == Feeding::Whole                 ? sizeof buffer
                : feeding == Feeding::OneByte && c.expected.size() < 5000 ? 1
                                                                          : 1 + random() % sizeof buffer;
            out.append(buffer, ContentDecoder::ReadFromSource(first, buffer, room, &source));
        }
        EXPECT_TRUE(first->IsFinished());
    }
    // The failure must be asked for before Clear empties the chain.
    const bool failed = !chain.Empty() && ContentDecoder::ChainFailed(static_cast<ContentDecoder*>(chain.First()));
    chain.Clear();
    if (c.error) {
        EXPECT_TRUE(failed);
        return;
    }
    EXPECT_FALSE(failed);
    EXPECT_EQ(out.size(), c.expected.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both bodies; the sizes above
    // give the first hint.
    EXPECT_TRUE(out == c.expected);
}

// Records the messages that reach it through a handler's callbacks.
class FailureSpy : public MessageTarget {
public:
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        (void)par1;
        // The second parameter of this message carries the error code.
        if (msg == MSG_URL_LOADING_FAILED)
            failures.push_back(static_cast<int>(par2));
    }
    std::vector<int> failures;
};

TEST_P(ContentDecoderTest, DecodesThroughADataReaderWhileTheStoreFills)
{
    const DecodingCase& c = GetParam().decoding;
    const Feeding feeding = GetParam().feeding;
    if (feeding == Feeding::OneByte && c.data.size() > 4000)
        GTEST_SKIP() << "fed byte by byte through the transfer chain only";
    MessageHandler handler;
    FailureSpy spy;
    handler.SetCallback(&spy, MSG_URL_LOADING_FAILED, 0);
    // The delayed handler is a shared instance and may already hold messages, so only the
    // difference is checked later.
    const int pendingBefore = DelayedMessageHandler::Instance()->PendingCount();
    record->SetLoadStatus(URL_LOADING);
    MemoryCacheStore store(record);
    UrlDataReader reader(record, &handler);
    ContentDecoder::CreateChain(reader.GetDecoders(), c.coding.c_str());
    store.AttachReader(&reader);
    std::string out;
    // Reads what can be decoded from the data stored so far. An empty read ends it even if more is
    // still true, because the store is still filling and further input comes only with the next
    // AddData. A failed reader has lost its store, which ends it too.
    auto drain = [&] {
        bool more = true;
        for (int rounds = 0; more && reader.GetStore() && rounds < 100; ++rounds) {
            const size_t fill = reader.ReadData(more);
            // The reader may have no buffer yet, and appending from a null pointer is not allowed
            // even for zero bytes.
            out.append(reader.GetBuffer() ? reader.GetBuffer() : "", fill);
            reader.ConsumeData(fill);
            if (!fill)
                break;
        }
    };
    size_t at = 0;
    for (const size_t piece : PieceSizes(feeding, c.data.size(), 5)) {
        store.AddData(c.data.data() + at, piece);
        at += piece;
        drain();
    }
    store.SetFinished();
    record->SetLoadStatus(URL_LOADED);
    bool more = true;
    // The store is finished now, so an empty read no longer means waiting for input; only more, or
    // the loss of the store, ends this loop, with the round limit as a stop.
    for (int rounds = 0; more && reader.GetStore() && rounds < 100000; ++rounds) {
        const size_t fill = reader.ReadData(more);
        out.append(reader.GetBuffer() ? reader.GetBuffer() : "", fill);
        reader.ConsumeData(fill);
    }
    if (c.error) {
        // Failed once, whichever way: through the load while it ran, or to the reader's
        // handler after it; and the reader is detached.
        EXPECT_EQ(reader.GetStore(), nullptr);
        // A failure sent to the handler arrives as a message, so the loop must run before the
        // failures are counted.
        tirel::test::RunEventLoopFor(10);
        std::vector<int> all = state->errors;
        all.insert(all.end(), spy.failures.begin(), spy.failures.end());
        // Joining both lists accepts either route but demands a single report; an error sent both
        // ways would give two entries.
        EXPECT_EQ(all, std::vector<int> {c.error});
        bool again = true;
        // Reading from the detached reader must stay possible and report that nothing more will
        // come.
        reader.ReadData(again);
        EXPECT_FALSE(again);
        // The spy is destroyed before the handler, as it was declared after it, so its callbacks
        // are removed first.
        handler.RemoveCallbacks(&spy);
        return;
    }
    EXPECT_FALSE(more);
    // However often the reader was read, at most one reminder to read on is pending.
    EXPECT_LE(DelayedMessageHandler::Instance()->PendingCount() - pendingBefore, 1);
    EXPECT_TRUE(state->errors.empty());
    EXPECT_EQ(out.size(), c.expected.size());
    EXPECT_TRUE(out == c.expected);
    handler.RemoveCallbacks(&spy);
}

std::vector<FeedCase> AllFeedCases()
{
    std::vector<FeedCase> all;
    // Each fixture yields three parameters, one for each way of feeding.
    for (const DecodingCase& c : LoadCases()) {
        for (Feeding f : {Feeding::Whole, Feeding::OneByte, Feeding::RandomPieces})
            all.push_back({c, f});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ContentDecoderTest, ::testing::ValuesIn(AllFeedCases()),
                         [](const ::testing::TestParamInfo<FeedCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so the names in the fixture file must keep to
                             // that.
                             return info.param.decoding.name + "_" + FeedingName(info.param.feeding);
                         });

TEST(ContentCodingNames, LookUpWithoutCase)
{
    struct Case {
        const char* name;
        int coding;
    };
    // Unknown names give 0, while identity has a value of its own and so can be told from them.
    // "gzipx" shows that a matching beginning is not enough.
    constexpr Case cases[] = {
        {"gzip", 5},    {"X-GZIP", 5},   {"Deflate", 3}, {"x-deflate", 3}, {"identity", 1},
        {"chunked", 2}, {"compress", 0}, {"", 0},        {"gzipx", 0},     {"br", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentDecoder::LookupCoding(c.name), c.coding) << c.name;
}

TEST(TransferDecoderChain, AddsDecodersOnlyForCompressionAndFailsForUnknownCodings)
{
    TransferDecoderChain chain;
    EXPECT_TRUE(chain.AddCoding("identity"));
    EXPECT_TRUE(chain.AddCoding("chunked"));
    // Both codings are accepted without adding a decoder, so the chain is still empty.
    EXPECT_TRUE(chain.IsEmpty());
    EXPECT_TRUE(chain.AddCoding("gzip"));
    EXPECT_FALSE(chain.IsEmpty());
    // An unknown coding is refused and also marks the whole chain as failed, although a usable
    // decoder was added before it.
    EXPECT_FALSE(chain.AddCoding("compress"));
    EXPECT_TRUE(chain.Failed());
}

}  // namespace

namespace {

// A fixture without a parameter, so that its test runs once and not for every feed case.
class DecodingFailureTest : public StoreFixture {};

TEST_F(DecodingFailureTest, ADamagedBodyOfALoadedRecordFailsItsReaderOnceAndDetachesIt)
{
    MessageHandler handler;
    FailureSpy spy;
    handler.SetCallback(&spy, MSG_URL_LOADING_FAILED, 0);
    // The explicit length is needed because the literal contains zero bytes. The 0xff bytes cannot
    // begin deflate data: the low three bits are all set, which gives block type 3, a reserved
    // value.
    const std::string damaged = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + std::string(300, '\xff');
    MemoryCacheStore store(record);
    store.AddData(damaged.data(), damaged.size());
    store.SetFinished();
    // The record counts as loaded before the reader is attached, so the failure must go to the
    // reader's handler and not through the load.
    record->SetLoadStatus(URL_LOADED);
    UrlDataReader reader(record, &handler);
    ContentDecoder::CreateChain(reader.GetDecoders(), "gzip");
    store.AttachReader(&reader);
    bool more = true;
    // The damage lies right behind the header, so the very first read already fails without
    // output.
    EXPECT_EQ(reader.ReadData(more), 0u);
    EXPECT_FALSE(more);
    EXPECT_EQ(reader.GetStore(), nullptr);
    reader.ReadData(more);
    EXPECT_FALSE(more);
    tirel::test::RunEventLoopUntil([&] { return !spy.failures.empty(); }, 1000);
    // The wait above ends with the first message; running on gives a wrongly repeated one the
    // chance to arrive.
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(spy.failures, std::vector<int> {kErrorDecoding});
    EXPECT_TRUE(state->errors.empty());
    handler.RemoveCallbacks(&spy);
}

}  // namespace

namespace {

// Decodes the body through a fresh chain for the coding, in pieces of random sizes; true
// when the chain ended without failure. Never more output than the limit.
bool DecodeRandomly(const std::string& coding, const std::string& body, std::mt19937& random, std::string& out)
{
    LinkedList chain;
    ContentDecoder::CreateChain(chain, coding.c_str());
    auto* first = static_cast<ContentDecoder*>(chain.First());
    // Without a decoder the body passes unchanged and counts as a success, however it was damaged.
    if (!first) {
        out = body;  // nothing to decode
        return true;
    }
    // The seed for the pieces is drawn from the caller's generator, so the one seed there settles
    // the whole sequence of rounds.
    PieceSource source(body, PieceSizes(Feeding::RandomPieces, body.size(), random()));
    char buffer[4096];
    // Damaged input may expand without end, so both the rounds and the output size are bounded,
    // each checked before the next read.
    for (int rounds = 0; !first->IsFinished() && rounds < 100000 && out.size() < (1u << 22); ++rounds)
        out.append(buffer, ContentDecoder::ReadFromSource(first, buffer, 1 + random() % sizeof buffer, &source));
    // Stopping at one of the bounds leaves the decoder unfinished, which counts as a failure as
    // well.
    const bool ok = first->IsFinished() && !ContentDecoder::ChainFailed(first);
    chain.Clear();
    return ok;
}

TEST(ContentDecoderBadInput, DamagedBodiesAndHeadersOfAnyFlagsDecodeOrFailWithoutCrashing)
{
    const std::vector<DecodingCase> cases = LoadCases();
    // The assertion must stop the test here, since an empty list would make the modulo below
    // divide by zero.
    ASSERT_FALSE(cases.empty());
    std::mt19937 random(2024);
    int failed = 0;
    for (int round = 0; round < 400; ++round) {
        const DecodingCase& base = cases[random() % cases.size()];
        std::string body = base.data;
        // The four kinds of damage take turns, so 400 rounds give 100 of each.
        switch (round % 4) {
        case 0:  // flipped bytes
            // The mask is 1 to 255 and never 0, so every flip changes its byte; flips that hit the
            // same position may still cancel out.
            for (int i = 0; i < 3 && !body.empty(); ++i)
                body[random() % body.size()] ^= static_cast<char>(1 + random() % 255);
            break;
        case 1:  // cut short
            // The new length is at most one less than the old, so a body that is not empty always
            // loses something.
            body.resize(body.empty() ? 0 : random() % body.size());
            break;
        case 2: {  // a gzip header with any flags and a body of noise
            // Three fixed bytes, one of random flags and six zeros make a header of 10 bytes.
            // Flags that announce optional header fields make the decoder read those from the
            // noise.
            body = std::string("\x1f\x8b\x08", 3) + static_cast<char>(random() % 256) + std::string(6, '\0');
            for (int i = 0, n = static_cast<int>(random() % 400); i < n; ++i)
                body += static_cast<char>(random());
            break;
        }
        default:  // noise after a valid body
            for (int i = 0; i < 20; ++i)
                body += static_cast<char>(random());
            break;
        }
        std::string out;
        // The body made from noise carries a gzip header, whatever coding the chosen fixture has;
        // the other kinds keep the fixture's coding.
        const std::string coding = round % 4 == 2 ? "gzip" : base.coding;
        if (!DecodeRandomly(coding, body, random, out))
            ++failed;
    }
    // Not every damaged body has to fail, so only some failures are demanded; beyond that the test
    // is passed by getting through all rounds.
    EXPECT_GT(failed, 0);
}

}  // namespace
