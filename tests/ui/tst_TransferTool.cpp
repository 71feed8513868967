// tests/ui/tst_TransferTool.cpp
// Downloads saved through the core window's save path into the transfer window, against a local page peer, read through tirel-ui.
#include "tests/net/PeerProcess.h"
#include "tests/net/ToolProcess.h"
#include "tests/support/TestNames.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// A download runs from start to end in the tirel-ui tool, and the text it prints is checked
// against the saved file and the expected figures. SetUp writes the source files and then starts
// the peer on their folder; the test builds an address from the peer's port, runs the tool, and
// reads the last dump in its output. The prefix of the path selects how the peer delivers the
// file: slowly, without a length, or cut short.
struct DownloadCase {
    const char* name;
    const char* path;
    // The last row and details the tool printed.
    const char* status;
    // Kept as text because the tool prints either a step number or the word "empty".
    const char* bar;
    const char* loaded;
    const char* size;
    const char* transferred;
    // Bytes the saved file holds at the end.
    int saved;
};

class TransferTool : public ::testing::TestWithParam<DownloadCase> {
protected:
    // An ASSERT that fails here also keeps the test body from running, so the body can rely on the
    // files and the peer.
    void SetUp() override
    {
        ASSERT_TRUE(pages.isValid());
        ASSERT_TRUE(home.isValid());
        // 1024 and 1025 sit on either side of the change from bytes to Kb; 60000 is large enough
        // to be cut in the middle.
        for (int size : {1024, 1025, 60000}) {
            QFile file(pages.filePath(QStringLiteral("data%1.bin").arg(size)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray bytes(size, '\0');
            for (int i = 0; i < size; ++i)
                bytes[i] = static_cast<char>('a' + i % 26);
            file.write(bytes);
        }
        // The peer is started last, when the files it serves are complete: each QFile is closed as
        // its loop turn ends.
        ASSERT_TRUE(peer.StartFixture(QStringLiteral("page_peer.py"), {pages.path()}));
    }

    // The value of KEY="..." in the line.
    static std::string Field(const std::string& line, const char* key)
    {
        // A quoted value may hold spaces, a bare one ends at the first space. The quotes stay in
        // the capture, which is why the table's texts carry them while status and bar do not. A
        // missing key gives an empty string.
        const QRegularExpression pattern(QStringLiteral("%1=(\"[^\"]*\"|\\S+)").arg(QString::fromLatin1(key)));
        const QRegularExpressionMatch match = pattern.match(QString::fromStdString(line));
        return match.hasMatch() ? match.captured(1).toStdString() : std::string();
    }

    QTemporaryDir pages;
    QTemporaryDir home;
    // Declared last, so it is destroyed first, before the folder it was started on.
    PeerProcess peer;
};

TEST_P(TransferTool, EndsWithTheRowsLastFigures)
{
    const DownloadCase& c = GetParam();
    const QString target = home.filePath(QStringLiteral("saved.bin"));
    const QString address = QStringLiteral("http://127.0.0.1:%1%2").arg(peer.Port()).arg(QString::fromLatin1(c.path));
    const std::string out = RunTool(QStringLiteral(TIREL_UI_TOOL), home, {"transfer", address, target}, 0);
    ASSERT_NE(out.find("filedialog "), std::string::npos) << out;

    // The last dump: the row, then the four details.
    const size_t last = out.rfind("item - ");
    ASSERT_NE(last, std::string::npos) << out;
    const std::string tail = out.substr(last);
    const std::string row = tail.substr(0, tail.find('\n'));
    // rfind with position 0 only matches at the start of the row.
    EXPECT_EQ(row.rfind("item - \"saved.bin\"", 0), 0u) << row;
    EXPECT_EQ(Field(row, "status"), c.status) << row;
    EXPECT_EQ(Field(row, "bar"), c.bar) << row;
    EXPECT_EQ(Field(row, "loaded"), c.loaded) << row;
    EXPECT_NE(tail.find("label source \"" + address.toStdString() + "\""), std::string::npos) << tail;
    EXPECT_NE(tail.find("label destination \"" + target.toStdString() + "\""), std::string::npos) << tail;
    // The expected value includes its closing quote, so a longer text on the label does not pass.
    EXPECT_NE(tail.find(std::string("label size ") + c.size), std::string::npos) << tail;
    EXPECT_NE(tail.find(std::string("label transferred ") + c.transferred), std::string::npos) << tail;
    // The row is printed until it is finished, then once more.
    EXPECT_GE(peer.CountLines(QStringLiteral("REQUEST ")), 1);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), c.saved);
}

// 60000 / 1024 is 58.59, rounded to 58.6 in the row. The cut case stops at 30000 of 60000 bytes:
// 50% is step 4, the status is 5 where whole files end with 2, and the partial file stays on disk.
// Without a length the bar stays empty and the size is unknown, yet the row still ends with status
// 2.
INSTANTIATE_TEST_SUITE_P(
    Downloads, TransferTool,
    ::testing::Values(DownloadCase {"whole_1024_bytes", "/data1024.bin", "2", "9", "\" 1024 bytes\"", "\"1024 Bytes\"",
                                    "\"1024 Bytes\"", 1024},
                      DownloadCase {"whole_1025_bytes", "/data1025.bin", "2", "9", "\" 1.0Kb\"",
                                    "\"1.00Kb (1025 bytes\"", "\"1.00Kb (1025 bytes)\"", 1025},
                      DownloadCase {"slow_60000_bytes", "/slow/data60000.bin", "2", "9", "\" 58.6Kb\"",
                                    "\"58.59Kb (60000 bytes\"", "\"58.59Kb (60000 bytes)\"", 60000},
                      DownloadCase {"unknown_size_keeps_the_empty_bar", "/nolength/data1025.bin", "2", "empty",
                                    "\" 1.0Kb\"", "\"Unknown\"", "\"1.00Kb (1025 bytes)\"", 1025},
                      DownloadCase {"cut_at_half_fails", "/cut/data60000.bin", "5", "4", "\" 29.3Kb\"",
                                    "\"58.59Kb (60000 bytes\"", "\"29.30Kb (30000 bytes)\"", 30000}),
    NameField());

}  // namespace
}  // namespace tirel::test
