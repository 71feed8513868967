// tests/windows/tst_ImagesNginx.cpp
// tirel-window and page images from nginx: a second window revalidates a stored image that nginx answers 304, and keeps its decoded copy; every image of a page shows however it arrives.
#include "tests/layout/ImageTestData.h"
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"
#include "tests/windows/WindowsToolFixture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

class ImagesNginx : public WindowsToolTest {
protected:
    void SetUp() override
    {
        WindowsToolTest::SetUp();
        WriteRoot("page.html", "<title>p</title><img id=a src=a.png>");
        WriteRoot("a.png", tirel::test::TestPng(2, 8, false, 3, 2).Bytes());
        ASSERT_TRUE(nginx.StartFixture("nginx_peer.py", {root.path(), "100", "status"}));
        nginxBase = "http://127.0.0.1:" + std::to_string(nginx.Port());
    }
    void WriteRoot(const char* name, const std::string& data)
    {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data.data(), static_cast<qint64>(data.size()));
    }
    int Statuses(const std::string& status, const std::string& path)
    {
        tirel::test::RunEventLoopFor(300);
        return nginx.CountLines(QString::fromStdString("STATUS " + status + " \"GET " + path + " "));
    }
    // The run's lines with nginx's port as "N".
    std::vector<std::string> Lines(const ToolRun& run, const std::string& prefix)
    {
        std::vector<std::string> out;
        const std::string port = ":" + std::to_string(nginx.Port());
        for (std::string line : Matching(run, prefix)) {
            for (size_t at; (at = line.find(port)) != std::string::npos;)
                line.replace(at, port.size(), ":N");
            out.push_back(line);
        }
        return out;
    }

    QTemporaryDir root;
    tirel::test::PeerProcess nginx;
    std::string nginxBase;
};

TEST_F(ImagesNginx, ASecondWindowRevalidatesAndA304KeepsTheDecodedImage)
{
    const std::string page = nginxBase + "/page.html";
    const ToolRun run = Run(
        {"--set", "Disk Cache|Figs Modification=1", "open", page, "wait", "new", "open", page, "wait", "imagecache"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Statuses("200", "/a.png"), 1);
    EXPECT_GE(Statuses("304", "/a.png"), 1);
    // One shared, decoded image for both windows.
    EXPECT_EQ(Lines(run, "2 imagecache "),
              (std::vector<std::string> {"2 imagecache http://127.0.0.1:N/a.png users=2 size=3x2 decoded=1",
                                         "2 imagecache 1 entries"}));
    EXPECT_FALSE(Lines(run, "1 event 16 IMG#a").empty());
}

// Every image of a page shows, however it arrives: the images that come between two layouts
// share one, and none may be left out. Each case's images alternate with plain ones (8 x 8,
// their own size); each image has a colour of its own, and the picture must hold all of them.
struct ArrivalCase {
    const char* name;
    // The attributes of the case's images besides SRC.
    const char* attributes;
    // The images get their SRC from a script once the page has loaded.
    bool afterLoad;
};

constexpr ArrivalCase kArrivalCases[] = {
    {"OwnSize", "", false},
    {"WidthAndHeight", "width=16 height=12", false},
    {"WidthOnly", "width=16", false},
    {"AfterLoadOwnSize", "", true},
    {"AfterLoadWidthAndHeight", "width=16 height=12", true},
};

class ImageArrival : public ImagesNginx, public ::testing::WithParamInterface<ArrivalCase> {
protected:
    static constexpr int kPairs = 20;
    static QColor ColourOf(int i) { return QColor(40 + i * 5, 200 - i * 4, (i * 37) % 256); }
    // A solid 8 x 8 PNG of image i's colour.
    void WriteImage(int i)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(ColourOf(i));
        ASSERT_TRUE(image.save(root.filePath(QString("i%1.png").arg(i)), "PNG"));
    }
    QTemporaryDir pictures;
};

TEST_P(ImageArrival, EveryImageShows)
{
    const ArrivalCase& c = GetParam();
    std::string page = "<body style=\"margin:0\">";
    std::string late;
    for (int pair = 0; pair < kPairs; ++pair) {
        const int plain = 2 * pair, own = 2 * pair + 1;
        WriteImage(plain);
        WriteImage(own);
        page += "<img src=i" + std::to_string(plain) + ".png>";
        const std::string src = "i" + std::to_string(own) + ".png";
        page += "<img id=i" + std::to_string(own) + " " + c.attributes;
        page += c.afterLoad ? std::string(" alt=\"\">") : " src=" + src + ">";
        if (c.afterLoad)
            late += "document.getElementById('i" + std::to_string(own) + "').src = '" + src + "'; ";
    }
    WriteRoot("arrive.html", page + "</body>");
    const std::string picture = pictures.filePath("arrive.png").toStdString();
    std::vector<std::string> arguments {"--size", "400x300", "open", nginxBase + "/arrive.html", "wait"};
    if (c.afterLoad) {
        // The loads start after the page's end; the run goes on once each image has come.
        const std::string complete = "(function () { for (var k = 1; k < " + std::to_string(2 * kPairs) +
            "; k += 2) if (!document.getElementById('i' + k).complete) return false; return true })()";
        arguments.insert(arguments.end(), {"eval", late + "'set'", "until", complete, "wait"});
    }
    arguments.insert(arguments.end(), {"png", picture});
    const ToolRun run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0);
    const QImage shown(QString::fromStdString(picture));
    ASSERT_FALSE(shown.isNull());
    for (int i = 0; i < 2 * kPairs; ++i) {
        const QRgb wanted = ColourOf(i).rgb() & 0xFFFFFF;
        int pixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                pixels += (shown.pixel(x, y) & 0xFFFFFF) == wanted ? 1 : 0;
        // At least the 8 x 8 of its own size.
        EXPECT_GE(pixels, 64) << "image " << i << " does not show";
    }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ImageArrival, ::testing::ValuesIn(kArrivalCases), tirel::test::NameField());

}  // namespace
