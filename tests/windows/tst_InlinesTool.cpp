// tests/windows/tst_InlinesTool.cpp
// tirel-window against a page peer that logs requests: a page's images, sheets and scripts load once each, with their events, counts and states.
#include "tests/windows/WindowsToolFixture.h"

#include "tests/layout/ImageTestData.h"

#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

// A 3 x 2 picture, and data served as a PNG that is none.
const std::string kPng = tirel::test::TestPng(2, 8, false, 3, 2).Bytes();
// The PNG signature is complete, but four dots stand where the first chunk should begin. The data
// therefore passes a look at its first bytes and fails only in decoding.
const char kGarbage[] = "\x89PNG\r\n\x1a\n....";

class InlinesToolTest : public WindowsToolTest {
protected:
    void SetUp() override
    {
        // The base must be set up before the first WritePage. The sheets form a cycle on purpose:
        // t.css imports u.css and itself, and u.css imports t.css again.
        WindowsToolTest::SetUp();
        WritePage("a.png", kPng);
        WritePage("b.png", kPng);
        WritePage("s.css", "p { color: red }\n");
        WritePage("t.css", "@import \"u.css\";\n@import \"t.css\";\nh1 { color: blue }\n");
        WritePage("u.css", "@import \"t.css\";\nh2 { color: green }\n");
        WritePage("w.js", "document.write('<p id=written>written</p>');\n");
    }
    // Requests of the path, once the peer's output has come in.
    int RequestsOf(const std::string& path)
    {
        // The peer is another process, so its log arrives through the event loop. Counting at once
        // could miss requests that were already made, and a test for "exactly one" would then see
        // too few.
        tirel::test::RunEventLoopFor(200);
        return peer.CountLines(QString::fromStdString("REQUEST " + path + "\n").trimmed());
    }
    // Loads finish in no fixed order, so tests that compare whole event lists sort both sides. The
    // list is taken by value, which leaves the caller's copy as it was.
    static std::vector<std::string> Sorted(std::vector<std::string> lines)
    {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(InlinesToolTest, ASheetAndImagesLoadOnceEachWithTheirEventsCountsAndStates)
{
    // Images a and b share one address and c names a page that is not there, so the test sees
    // sharing and failure side by side.
    WritePage("page.html",
              "<link rel=stylesheet href=s.css><img id=a src=a.png><img id=b src=a.png><img id=c src=none.png>");
    const ToolRun run = Run({"open", "@P@/page.html", "wait", "inlines"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RequestsOf("/s.css"), 1);
    EXPECT_EQ(RequestsOf("/a.png"), 1);
    EXPECT_EQ(RequestsOf("/none.png"), 1);
    // The sheet arrived and the image decoded: onload; the missing image: onerror.
    EXPECT_EQ(Sorted(Matching(run, "1 event ")),
              Sorted({"1 event 16 LINK", "1 event 16 IMG#a", "1 event 16 IMG#b", "1 event 19 IMG#c"}));
    const std::vector<std::string> counts = Matching(run, "1 images ");
    ASSERT_FALSE(counts.empty());
    // The counts go by element, not by address: a, b and the failed c make three, and the failed
    // one counts as finished too.
    EXPECT_EQ(counts.back(), "1 images 3:3");
    // The lines are compared in order and unsorted, so the list must follow the page: sheet (128),
    // then the images (1). Elements a and b give a.png its users=2, and the missing image still
    // ends as done.
    EXPECT_EQ(Matching(run, "1 inline"),
              (std::vector<std::string> {"1 inline 128 done http://127.0.0.1:P/s.css users=1",
                                         "1 inline 1 done http://127.0.0.1:P/a.png users=2",
                                         "1 inline 1 done http://127.0.0.1:P/none.png users=1", "1 inlines 3 done=3"}));
}

TEST_F(InlinesToolTest, ThousandsOfImagesOfOneAddressMakeOneRequest)
{
    std::string page = "<title>many</title>";
    for (int i = 0; i < 3000; ++i)
        page += "<img src=a.png>";
    WritePage("many.html", page);
    const ToolRun run = Run({"open", "@P@/many.html", "wait", "inlines", "imagecache"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RequestsOf("/a.png"), 1);
    EXPECT_EQ(Matching(run, "1 inline 1 "),
              (std::vector<std::string> {"1 inline 1 done http://127.0.0.1:P/a.png users=3000"}));
    // The image cache counts the window once, while the window's own inline entry above counts all
    // 3000 elements.
    EXPECT_EQ(Matching(run, "1 imagecache "),
              (std::vector<std::string> {"1 imagecache http://127.0.0.1:P/a.png users=1 size=3x2 decoded=1",
                                         "1 imagecache 1 entries"}));
}

TEST_F(InlinesToolTest, ParsingWaitsForAScriptSourceAndGoesOnWithWhatItWrote)
{
    // The script writes a paragraph of its own between the two in the page, so its place in the
    // tree shows whether parsing stopped at the script and resumed behind the written text.
    WritePage("script.html", "<p id=before>before</p><script src=w.js></script><p id=after>after</p>");
    const ToolRun run = Run({"open", "@P@/script.html", "wait", "tree", "inlines"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RequestsOf("/w.js"), 1);
    std::string tree;
    for (const std::string& line : run.lines)
        tree += line + "\n";
    const size_t before = tree.find("before"), written = tree.find("written"), after = tree.find("after");
    // This has to stop the test: npos is the largest size_t, so a missing "written" would still
    // satisfy the first comparison below.
    ASSERT_NE(written, std::string::npos) << tree;
    EXPECT_LT(before, written);
    EXPECT_LT(written, after);
    EXPECT_FALSE(Matching(run, "1 event 16 SCRIPT").empty());
    EXPECT_FALSE(Matching(run, "1 inline 64 done http://127.0.0.1:P/w.js users=1").empty());
}

TEST_F(InlinesToolTest, ImportedSheetsLoadOnceEvenWhenTheyImportEachOther)
{
    WritePage("import.html", "<link rel=stylesheet href=t.css><h1>one</h1><h2>two</h2>");
    const ToolRun run = Run({"open", "@P@/import.html", "wait", "inlines"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RequestsOf("/t.css"), 1);
    EXPECT_EQ(RequestsOf("/u.css"), 1);
    // Only t.css and u.css are counted. The import of t.css by itself and the one from u.css add
    // no entry and no request, which is what ends the cycle.
    EXPECT_EQ(Matching(run, "1 inlines "), (std::vector<std::string> {"1 inlines 2 done=2"}));
    EXPECT_FALSE(Matching(run, "1 inline 128 done http://127.0.0.1:P/u.css").empty());
}

TEST_F(InlinesToolTest, ANetworkPageNeverReadsLocalOrInternalInlines)
{
    // The third image is an ordinary one from the page's own server, so the run also shows that
    // the two refusals leave other loads alone.
    WritePage("local.html",
              "<img id=f src=\"file:///etc/hostname\"><img id=t src=\"tirel:about\"><img id=a src=a.png>");
    const ToolRun run = Run({"open", "@P@/local.html", "wait", "inlines", "imagecache"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(Matching(run, "1 inline 1 refused file:///etc/hostname users=1").empty());
    EXPECT_FALSE(Matching(run, "1 inline 1 refused tirel:about users=1").empty());
    EXPECT_FALSE(Matching(run, "1 event 19 IMG#f").empty());
    EXPECT_FALSE(Matching(run, "1 event 19 IMG#t").empty());
    // Refused inlines count as done. If they stayed open, the page's total would never be reached.
    EXPECT_EQ(Matching(run, "1 inlines "), (std::vector<std::string> {"1 inlines 3 done=3"}));
    const std::vector<std::string> counts = Matching(run, "1 images ");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), "1 images 3:3");
}

TEST_F(InlinesToolTest, ASecondWindowUsesTheStoredCopyAndSharesTheImage)
{
    WritePage("img.html", "<img src=a.png>");
    const ToolRun run = Run({"open", "@P@/img.html", "wait", "new", "open", "@P@/img.html", "wait", "imagecache"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RequestsOf("/a.png"), 1);
    // One user for each window. The single request above shows that the second window was served
    // without asking the peer again.
    EXPECT_FALSE(Matching(run, "2 imagecache http://127.0.0.1:P/a.png users=2 ").empty());
}

TEST_F(InlinesToolTest, RedirectedImagesDecodeUnderTheirTargetAndLoopsEnd)
{
    WritePage("moved.html", "<img id=m src=moved/b.png><img id=l src=loop/0>");
    const ToolRun run = Run({"open", "@P@/moved.html", "wait", "inlines", "imagecache"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RequestsOf("/b.png"), 1);
    // The list holds one entry for each address written in the page. The redirect target b.png and
    // the steps of the loop add none.
    EXPECT_EQ(Matching(run, "1 inlines "), (std::vector<std::string> {"1 inlines 2 done=2"}));
    // The target has the entry that holds the image; the moved address only its users.
    EXPECT_FALSE(Matching(run, "1 imagecache http://127.0.0.1:P/b.png users=0").empty());
    EXPECT_FALSE(Matching(run, "1 imagecache http://127.0.0.1:P/moved/b.png users=1").empty());
    EXPECT_FALSE(Matching(run, "1 event 19 IMG#l").empty());
    // The exact end of the chain is left open by a step or two: /loop/20 may or may not be asked
    // for, but /loop/22 must not be.
    EXPECT_LE(RequestsOf("/loop/20"), 1);
    EXPECT_EQ(RequestsOf("/loop/22"), 0);
}

TEST_F(InlinesToolTest, StopEndsImageLoadsButNotASheet)
{
    WritePage("stop.html", "<link rel=stylesheet href=s.css><img id=e src=endless.png>");
    // A pause takes the place of the first wait, so that stop arrives while the image is still
    // loading. The later wait can return only if stop has ended that load.
    const ToolRun run = Run({"open", "@P@/stop.html", "pause", "500", "stop", "wait", "inlines"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(Matching(run, "1 inline 128 done http://127.0.0.1:P/s.css").empty());
    EXPECT_FALSE(Matching(run, "1 inline 1 done http://127.0.0.1:P/endless.png").empty());
}

TEST_F(InlinesToolTest, AFramesetsImageCountsAreItsFramesSum)
{
    WritePage("f1.html", "<img src=a.png><img src=b.png>");
    WritePage("f2.html", "<img src=a.png><img src=none.png>");
    WritePage("set.html", "<frameset cols=\"50%,50%\"><frame src=f1.html><frame src=f2.html></frameset>");
    const ToolRun run = Run({"open", "@P@/set.html", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> counts = Matching(run, "1 images ");
    ASSERT_FALSE(counts.empty());
    // Two images from each frame. a.png counts in both frames, and the failed none.png counts as
    // finished.
    EXPECT_EQ(counts.back(), "1 images 4:4");
}

TEST_F(InlinesToolTest, GarbageServedAsAPngGetsOnerror)
{
    WritePage("junk.png", kGarbage);
    WritePage("junk.html", "<img id=j src=junk.png><img id=g src=a.png>");
    const ToolRun run = Run({"open", "@P@/junk.html", "wait", "imagecache"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Sorted(Matching(run, "1 event ")), Sorted({"1 event 19 IMG#j", "1 event 16 IMG#g"}));
    // decoded=1 together with size=- means that decoding is over but gave no picture. The entry
    // stays in the cache with its user.
    EXPECT_FALSE(Matching(run, "1 imagecache http://127.0.0.1:P/junk.png users=1 size=- decoded=1").empty());
}

}  // namespace
