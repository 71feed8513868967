// tests/ui/tst_TransferScreen.cpp
// The program on a real X server saving a slow download of a type it cannot show: the transfer window's bar grows, the row ends loaded, the file is whole.
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace tirel::test {
namespace {

// About twelve seconds at the peer's slow pace of 50 KB/s.
constexpr int kFileBytes = 600000;

int CountColour(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

class TransferScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pages.isValid());
        QFile file(pages.filePath(QStringLiteral("big.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        body.resize(kFileBytes);
        for (int i = 0; i < kFileBytes; ++i)
            body[i] = static_cast<char>('a' + i % 26);
        file.write(body);
        file.close();
        ASSERT_TRUE(peer.StartFixture(QStringLiteral("page_peer.py"), {pages.path()}));
    }

    QTemporaryDir pages;
    QByteArray body;
    PeerProcess peer;
};

TEST_F(TransferScreenTest, ASlowUnknownTypeSavedShowsItsBarGrowingAndEndsLoaded)
{
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,1000,740"),
                   QStringLiteral("-page=http://127.0.0.1:%1/slow/big.bin").arg(peer.Port())});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString unknown = WaitWindow(QStringLiteral("^Unknown type$"));
    ASSERT_FALSE(unknown.isEmpty());
    Keys(unknown, {QStringLiteral("alt+s")});
    const QString save = WaitWindow(QStringLiteral("^Save As$"));
    ASSERT_FALSE(save.isEmpty());
    const QString target = home.filePath(QStringLiteral("saved.bin"));
    Keys(save, {QStringLiteral("ctrl+a"), QStringLiteral("=") + target, QStringLiteral("Return")});
    ASSERT_FALSE(WaitWindow(QStringLiteral("\\[Transfer window\\]$")).isEmpty());

    // The bar's dark blue grows while the file fills; the green picture shows at the end.
    const QColor segment(0x00, 0x00, 0x7F);
    const QColor loaded(0x00, 0x80, 0x00);
    std::vector<int> blue;
    int green = 0;
    int shot = 0;
    RunEventLoopUntil(
        [&] {
            const QImage screen = Screenshot(QStringLiteral("transfer-%1.png").arg(shot++));
            const int now = CountColour(screen, segment);
            if (blue.empty() || now != blue.back())
                blue.push_back(now);
            green = CountColour(screen, loaded);
            return green > 0 && QFile(target).size() == kFileBytes;
        },
        kWindowWaitMs);
    EXPECT_GT(green, 0);
    ASSERT_GE(blue.size(), 2u) << "the bar never changed";
    for (size_t i = 1; i < blue.size(); ++i)
        EXPECT_GT(blue[i], blue[i - 1]) << "shot " << i;
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), body);

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(60000));
}

}  // namespace
}  // namespace tirel::test
