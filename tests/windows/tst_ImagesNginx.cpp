// tests/windows/tst_ImagesNginx.cpp
// tirel-window and page images from nginx: a second window revalidates a stored image that nginx answers 304, and keeps its decoded copy.
#include "tests/layout/ImageTestData.h"
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/windows/WindowsToolFixture.h"

#include <QFile>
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

}  // namespace
