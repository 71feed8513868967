// tests/net/tst_MultipartSplitter.cpp
// The multipart splitter fed from data files, whole, in random pieces and one byte at a time,
// read as a load reads it; and the limits on header blocks and unsplit data.
#include "NetDataCases.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/MessageTarget.h"
#include "url/loading/MultipartSplitter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace {

using tirel::test::EscapeNetData;
using tirel::test::NetDataCase;

// Reads the splitter as the load state does (one read per data message, in small reads)
// and writes down the parts: their types, their data and where the body ended.
class PartRecorder : public MessageTarget {
public:
    PartRecorder(MessageHandler& handler, MultipartSplitter& splitter) : m_handler(handler), m_splitter(splitter)
    {
        handler.SetCallback(this, MSG_MULTIPART_NEW_PART, 7);
        handler.SetCallback(this, MSG_MULTIPART_PART_DATA, 7);
        handler.SetCallback(this, MSG_MULTIPART_END, 7);
    }
    ~PartRecorder() override { m_handler.RemoveCallbacks(this); }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        (void)par1;
        (void)par2;
        if (msg == MSG_MULTIPART_NEW_PART) {
            if (const char* type = m_splitter.TakeNewPart()) {
                ClosePart();
                log += std::string("part ") + type + "\n";
                m_open = true;
            }
        } else if (msg == MSG_MULTIPART_PART_DATA) {
            char block[7];
            size_t count = 0;
            m_splitter.ReadData(block, sizeof block, &count);
            m_data.append(block, count);
        } else if (msg == MSG_MULTIPART_END) {
            ClosePart();
            if (!m_splitter.HasMoreData() && !m_done) {
                log += "done\n";
                m_done = true;
            }
        }
    }

    void ClosePart()
    {
        if (!m_open)
            return;
        log += "data " + EscapeNetData(m_data) + "\nend\n";
        m_data.clear();
        m_open = false;
    }

    std::string log;

private:
    MessageHandler& m_handler;
    MultipartSplitter& m_splitter;
    std::string m_data;
    bool m_open = false;
    bool m_done = false;
};

void Pump()
{
    // Messages posted while others are handled arrive too.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::sendPostedEvents();
}

// The input starts with the boundary parameter in brackets ("[]": none).
std::string Split(const std::string& input, const std::vector<std::string>& pieces)
{
    const size_t close = input.find(']');
    const std::string boundary = input.substr(1, close - 1);
    MessageHandler handler;
    MultipartSplitter splitter(&handler, boundary.c_str(), 7);
    PartRecorder recorder(handler, splitter);
    for (const std::string& piece : pieces) {
        splitter.ProcessBytes(piece.data(), piece.size());
        Pump();
    }
    // The body ended: what is left is read to its end.
    splitter.SetEnded();
    for (int i = 0; i < 1000 && splitter.HasMoreData(); ++i) {
        char block[64];
        size_t count = 0;
        splitter.ReadData(block, 0, &count);
        Pump();
        if (splitter.BufferedBytes() == 0)
            break;
    }
    recorder.HandleCallback(MSG_MULTIPART_END, 7, 0);
    if (splitter.GetError())
        recorder.log += "error " + std::to_string(splitter.GetError()) + "\n";
    return recorder.log;
}

class MultipartSplitterCases : public ::testing::TestWithParam<NetDataCase> {};

TEST_P(MultipartSplitterCases, WholeInPiecesAndByteByByte)
{
    const NetDataCase& c = GetParam();
    const std::string body = c.input.substr(c.input.find(']') + 1);
    const std::string boundary = c.input.substr(0, c.input.find(']') + 1);
    EXPECT_EQ(Split(boundary, {body}), c.expected) << "whole";
    for (unsigned seed = 1; seed <= 3; ++seed)
        EXPECT_EQ(Split(boundary, tirel::test::RandomNetPieces(body, seed, 9)), c.expected) << "seed " << seed;
    EXPECT_EQ(Split(boundary, tirel::test::RandomNetPieces(body, 4, 1)), c.expected) << "one byte at a time";
}

INSTANTIATE_TEST_SUITE_P(Data, MultipartSplitterCases,
                         ::testing::ValuesIn(tirel::test::ReadNetDataFolder(TIREL_TEST_DATA "/multipart")),
                         [](const ::testing::TestParamInfo<NetDataCase>& info) { return info.param.name; });

TEST(MultipartSplitterLimits, AnEndlessHeaderBlockOrUnsplitBodyStopsTheSplitter)
{
    MessageHandler handler;
    {
        MultipartSplitter splitter(&handler, "b", 1);
        const std::string body = "--b\r\nX-Long: " + std::string(MultipartSplitter::kMaxHeaderBlock, 'x');
        splitter.ProcessBytes(body.data(), body.size());
        EXPECT_EQ(splitter.GetError(), MultipartSplitter::kErrorTooLarge);
    }
    {
        MultipartSplitter splitter(&handler, "b", 1);
        const std::string start = "--b\r\nContent-Type: text/plain\r\n\r\n";
        splitter.ProcessBytes(start.data(), start.size());
        ASSERT_STREQ(splitter.TakeNewPart(), "text/plain");
        // Nobody reads: the buffer grows up to the limit, then the splitter stops.
        const std::string block(65536, 'y');
        for (int i = 0; i < 80 && !splitter.GetError(); ++i)
            splitter.ProcessBytes(block.data(), block.size());
        EXPECT_EQ(splitter.GetError(), MultipartSplitter::kErrorTooLarge);
        EXPECT_LE(splitter.BufferedBytes(), MultipartSplitter::kMaxBuffered + MultipartSplitter::kReadSize);
    }
    Pump();
}

}  // namespace
