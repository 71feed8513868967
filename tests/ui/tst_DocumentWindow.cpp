// tests/ui/tst_DocumentWindow.cpp
// The document window: the core's calls as signals, the user prompt, image states and the source viewer.
#include "core/prefs/Prefs.h"
#include "tests/net/PeerProcess.h"
#include "tests/ui/UiFixture.h"
#include "url/registry/UrlRecord.h"
#include "ui/toolbars/UrlToolBar.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// Writes down every signal of a document window as one short line.
class SignalLog {
public:
    // Connections made without a context object run their lambda directly inside the emitting
    // call, so lines end up in the exact order of the emits, mixed across all the connected
    // signals.
    explicit SignalLog(DocumentWindow* w)
    {
        // Each connected lambda holds its own copy of add, and every copy writes into the lines of
        // this one log.
        auto add = [this](std::string line) { lines.push_back(std::move(line)); };
        QObject::connect(w, &DocumentWindow::loadStarted, [add] { add("loadStarted"); });
        QObject::connect(w, &DocumentWindow::documentComplete, [add] { add("documentComplete"); });
        // Flags are written as 1 or 0, so loadingChanged(false) becomes "loadingChanged 0".
        QObject::connect(w, &DocumentWindow::loadingChanged,
                         [add](bool b) { add(std::string("loadingChanged ") + (b ? "1" : "0")); });
        QObject::connect(w, &DocumentWindow::progressMessage,
                         [add](const QString& t) { add("progressMessage " + t.toStdString()); });
        QObject::connect(w, &DocumentWindow::imagesPending,
                         [add](uint n) { add("imagesPending " + std::to_string(n)); });
        QObject::connect(w, &DocumentWindow::imageCount, [add](uint n) { add("imageCount " + std::to_string(n)); });
        QObject::connect(w, &DocumentWindow::transferredData,
                         [add](qint64 n) { add("transferredData " + std::to_string(n)); });
        QObject::connect(w, &DocumentWindow::totalData, [add](qint64 n) { add("totalData " + std::to_string(n)); });
        // The widget argument is dropped, because a pointer has no stable text that a table row
        // could expect.
        QObject::connect(w, &DocumentWindow::windowTitleChanged,
                         [add](QWidget*, const QString& t) { add("windowTitleChanged " + t.toStdString()); });
        QObject::connect(w, &DocumentWindow::forwardAvailable,
                         [add](bool b) { add(std::string("forwardAvailable ") + (b ? "1" : "0")); });
        QObject::connect(w, &DocumentWindow::backwardAvailable,
                         [add](bool b) { add(std::string("backwardAvailable ") + (b ? "1" : "0")); });
        QObject::connect(w, &DocumentWindow::urlHighlighted,
                         [add](const QString& t) { add("urlHighlighted " + t.toStdString()); });
        // The space after the level is written even when the text is empty, so level 10 without a
        // text reads "setToolbarSecurityLevel 10 " with a trailing space.
        QObject::connect(w, &DocumentWindow::setToolbarSecurityLevel, [add](int level, const QString& t) {
            add("setToolbarSecurityLevel " + std::to_string(level) + " " + t.toStdString());
        });
    }
    std::vector<std::string> lines;
};

// One row drives one call on the window. The emitted list is complete: an empty one says that the
// call must raise none of the signals the log listens to.
struct CallbackCase {
    const char* name;
    std::function<void(DocumentWindow&)> call;
    std::vector<std::string> emitted;
};

class CallbackTest : public UiFixture, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, EmitsItsSignals)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    // The log is attached after newWin has returned, so signals raised while the window is being
    // built never reach the comparison.
    SignalLog log(document);
    GetParam().call(*document);
    // Comparing the whole vectors checks order and count too: an extra, missing or swapped signal
    // fails the row.
    EXPECT_EQ(log.lines, GetParam().emitted);
}

// The flag of loadingChanged is 0 when a load starts and 1 when it has finished, and the rows fix
// its place after loadStarted and documentComplete. The value 5000000000 does not fit in 32 bits:
// cut to that width it would arrive as 705032704. A null security text has to come out as an empty
// string.
const CallbackCase kCallbackCases[] = {
    {"loading_started", [](DocumentWindow& w) { w.LoadingStarted(); }, {"loadStarted", "loadingChanged 0"}},
    {"loading_finished",
     [](DocumentWindow& w) { w.LoadingFinished(); },
     {"forwardAvailable 0", "backwardAvailable 0", "documentComplete", "loadingChanged 1"}},
    {"progress",
     [](DocumentWindow& w) { w.SetProgressMessage(QStringLiteral("Reading")); },
     {"progressMessage Reading"}},
    {"highlighted",
     [](DocumentWindow& w) { w.SetHighlightedUrl(QStringLiteral("http://127.0.0.1/x")); },
     {"urlHighlighted http://127.0.0.1/x"}},
    {"title", [](DocumentWindow& w) { w.UpdateTitle(QStringLiteral("A title")); }, {"windowTitleChanged A title"}},
    {"history_item", [](DocumentWindow& w) { w.UpdateHistoryItem(1, QStringLiteral("t")); }, {}},
    {"security", [](DocumentWindow& w) { w.SetSecurityLevel(4, "RC4"); }, {"setToolbarSecurityLevel 4 RC4"}},
    {"security_no_text", [](DocumentWindow& w) { w.SetSecurityLevel(10, nullptr); }, {"setToolbarSecurityLevel 10 "}},
    {"transferred", [](DocumentWindow& w) { w.SetTransferredData(1234); }, {"transferredData 1234"}},
    {"total", [](DocumentWindow& w) { w.SetTotalData(99); }, {"totalData 99"}},
    {"transferred_above_4_gb",
     [](DocumentWindow& w) { w.SetTransferredData(5000000000LL); },
     {"transferredData 5000000000"}},
    {"image_count", [](DocumentWindow& w) { w.SetImageCount(7); }, {"imageCount 7"}},
    {"images_pending", [](DocumentWindow& w) { w.SetImagesPending(3); }, {"imagesPending 3"}},
};

// The generator turns the name field into the test's suffix, so names must be unique within the
// table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Core, CallbackTest, ::testing::ValuesIn(kCallbackCases),
                         [](const ::testing::TestParamInfo<CallbackCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UiFixture, TitleSetsTheCaptionAndTheToolbarsTitle)
{
    DocumentWindow* document = MakeMain().newWin();
    // A window that has not been given a title yet already has this caption.
    EXPECT_EQ(document->windowTitle(), QStringLiteral("Untitled"));
    document->UpdateTitle(QStringLiteral("Page"));
    EXPECT_EQ(document->windowTitle(), QStringLiteral("Page"));
    EXPECT_EQ(document->urlToolBar()->title(), QStringLiteral("Page"));
    // Setting a title alone must not move the window's history position, which is still 0 here.
    EXPECT_EQ(document->GetHistoryItem(), 0);
}

// Size is the capacity passed to AskUserText, including the terminating zero, so at most size - 1
// characters of typed can come back. It has to be at least 1, since the test computes size - 1 as
// a length.
struct PromptCase {
    const char* name;
    const char* initial;
    int size;
    bool accept;
    const char* typed;
    int result;
    const char* expected;
};

class PromptTest : public UiFixture, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, CopiesTheAnswerCutToTheBuffer)
{
    const PromptCase& c = GetParam();
    DocumentWindow* document = MakeMain().newWin();
    // The vector is 8 bytes longer than the size the window is told about. The filler 'X' makes a
    // write past that size visible, and reading buffer[size] stays inside the vector.
    std::vector<char> buffer(static_cast<size_t>(c.size) + 8, 'X');
    // snprintf cuts the initial text to the size and always terminates it; with size 1 it writes
    // just the terminating zero.
    std::snprintf(buffer.data(), static_cast<size_t>(c.size), "%s", c.initial);
    QString seenInitial;
    // The timer has to be set before AskUserText, because that call returns only after the prompt
    // has been answered. The lambda runs while the prompt is open and plays the user.
    QTimer::singleShot(0, [&] {
        auto* dialog = document->findChild<QInputDialog*>(QStringLiteral("TirelUserPrompt"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tirel User Prompt"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Your name?"));
        // The question is plain text, whatever tags a page puts in it.
        auto* label = dialog->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // The offered text is read before the next line replaces it, and compared after the prompt
        // has closed.
        seenInitial = dialog->textValue();
        dialog->setTextValue(QString::fromLatin1(c.typed));
        if (c.accept)
            dialog->accept();
        else
            dialog->reject();
    });
    // The result tells the two endings apart: 1 for an accepted prompt, 0 for a rejected one.
    EXPECT_EQ(document->AskUserText("Your name?", buffer.data(), c.size), c.result);
    // With size 4, "answer" becomes "ans" plus the terminating zero. A cancelled prompt also
    // changes the buffer: "old" is replaced by an empty string.
    EXPECT_STREQ(buffer.data(), c.expected);
    // Nothing past the buffer's size was written.
    EXPECT_EQ(buffer[static_cast<size_t>(c.size)], 'X');
    // The dialog must have offered what fitted in the buffer: for "old" and size 16 that is
    // substr(0, 15), the whole word.
    EXPECT_EQ(seenInitial.toStdString(), std::string(c.initial).substr(0, static_cast<size_t>(c.size - 1)));
}

constexpr PromptCase kPromptCases[] = {
    {"ok", "old", 16, true, "answer", 1, "answer"},
    {"ok_cut", "", 4, true, "answer", 1, "ans"},
    {"size_one", "", 1, true, "answer", 1, ""},
    {"cancel", "old", 16, false, "answer", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Prompt, PromptTest, ::testing::ValuesIn(kPromptCases),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

// When changes is false the state is an unknown one, and the test ignores showImages and
// loadImages of that row.
struct ImageStateCase {
    const char* name;
    int state;
    bool changes;
    bool showImages;
    bool loadImages;
};

class ImageStateTest : public UiFixture, public ::testing::WithParamInterface<ImageStateCase> {};

TEST_P(ImageStateTest, SetsTheWindowAndThePreferencesOnlyForKnownStates)
{
    const ImageStateCase& c = GetParam();
    DocumentWindow* document = MakeMain().newWin();
    Window* window = document->coreWindow();
    // Window and preferences both start with images shown but not loaded. From there "none" has to
    // switch showing off and "all" has to switch loading on.
    window->SetImageMode(2);
    prefs->SetFigureMode(2);
    document->setImageState(c.state);
    // An unknown state must leave the starting values, so the expectation falls back to show true
    // and load false.
    const bool show = c.changes ? c.showImages : true;
    const bool load = c.changes ? c.loadImages : false;
    EXPECT_EQ(window->GetShowImages(), show);
    EXPECT_EQ(window->GetLoadImages(), load);
    // The preferences must follow the window, so both are held against the same two expected
    // values.
    EXPECT_EQ(static_cast<bool>(prefs->GetShowFigures()), show);
    EXPECT_EQ(static_cast<bool>(prefs->GetLoadFigures()), load);
}

// The known states are 0 to 2; -1 and 3 are the nearest values outside on either side.
constexpr ImageStateCase kImageStateCases[] = {
    {"none", 0, true, false, false},    {"loaded_only", 1, true, true, false}, {"all", 2, true, true, true},
    {"below", -1, false, false, false}, {"above", 3, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Images, ImageStateTest, ::testing::ValuesIn(kImageStateCases),
                         [](const ::testing::TestParamInfo<ImageStateCase>& info) {
                             return std::string(info.param.name);
                         });

// A fake viewer on PATH: copies the file it was given and writes its argument count.
class SourceViewerTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        bin = QDir::homePath() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        out = QDir::homePath() + QStringLiteral("/viewed");
        QFile script(bin + QStringLiteral("/xedit"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The order of the script's commands matters. The count is written first and the copy goes
        // to a .tmp name that is renamed last, so once the final file exists it is complete and
        // the count is there as well. The single quotes keep a path with spaces in one piece.
        script.write(("#!/bin/sh\necho $# > '" + out + ".count'\ncp \"$1\" '" + out + ".tmp'\nmv '" + out + ".tmp' '" +
                      out + "'\n")
                         .toUtf8());
        // The script must be closed before it is run: this flushes its text, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        oldPath = qgetenv("PATH");
        // The directory goes in front so that this xedit is found before an installed one. The old
        // entries stay behind it because the script itself needs cp and mv.
        qputenv("PATH", (bin + QStringLiteral(":")).toUtf8() + oldPath);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a changed PATH would carry over into
        // later tests.
        qputenv("PATH", oldPath);
        UiFixture::TearDown();
    }

    QString bin;
    QString out;
    QByteArray oldPath;
};

TEST_F(SourceViewerTest, StartsTheViewerWithAFileHoldingThePage)
{
    // The "&amp;" and the tags show that the viewer gets the source as it was sent: rendered text
    // would hold a plain "&" and no tags.
    const std::string page = "<html><head><title>Source</title></head><body>text &amp; more</body></html>";
    PeerProcess peer;
    ASSERT_TRUE(peer.StartHttpPeer(QDir::homePath() + QStringLiteral("/script"),
                                   {"@close HTTP/1.0 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: " +
                                    std::to_string(page.size()) + "\\r\\n\\r\\n" + page}));
    DocumentWindow* document = MakeMain().newWin();
    document->gotoUrl(QStringLiteral("http://127.0.0.1:%1/source.html").arg(peer.Port()));
    // The page has to be there before its source is asked for; without a document viewSource
    // starts no viewer.
    ASSERT_TRUE(WaitShown(document));
    document->viewSource();
    // Waiting for the renamed file is enough, since the script creates it last.
    ASSERT_TRUE(RunEventLoopUntil([&] { return QFile::exists(out); }, 10000));
    QFile viewed(out);
    ASSERT_TRUE(viewed.open(QIODevice::ReadOnly));
    EXPECT_EQ(viewed.readAll().toStdString(), page);
    QFile count(out + QStringLiteral(".count"));
    ASSERT_TRUE(count.open(QIODevice::ReadOnly));
    // The viewer must get the file name as its single argument; trimmed() removes the newline that
    // echo adds.
    EXPECT_EQ(count.readAll().trimmed().toStdString(), "1");
}

TEST_F(SourceViewerTest, WithoutADocumentNothingStarts)
{
    DocumentWindow* document = MakeMain().newWin();
    document->viewSource();
    // There is no event to wait for when nothing should happen, so the test gives a viewer 200 ms
    // to show up.
    RunEventLoopFor(200);
    // The count file is the first thing the script writes, so it would give away even a viewer
    // that has not finished copying.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".count")));
}

}  // namespace
}  // namespace tirel::test

namespace tirel::test {
namespace {

// A page whose body never ends: the header promises more than is ever sent.
std::vector<std::string> EndlessPage()
{
    // The body sent here is 54 bytes long, against the 1000000 in the header.
    return {"HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 1000000\\r\\n\\r\\n"
            "<html><head><title>Endless</title></head><body><p>more"};
}

// Each test starts with a window in the middle of a load that cannot complete by itself.
class EndlessPageTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(peer.StartHttpPeer(QDir::homePath() + QStringLiteral("/script"), EndlessPage()));
        address = QStringLiteral("http://127.0.0.1:%1/endless.html").arg(peer.Port());
        document = MakeMain().newWin();
        document->gotoUrl(address);
        // The logged request proves that the load has reached the peer; the pause after it leaves
        // time for the first part of the page to arrive.
        ASSERT_TRUE(RunEventLoopUntil([this] { return peer.CountLines(QStringLiteral("REQUEST")) == 1; }, 10000));
        RunEventLoopFor(300);
        // Both tests are about ending a running load, so they would mean nothing if it had already
        // stopped.
        ASSERT_TRUE(document->isLoading());
    }

    // The record is looked up by address on each call. The Latin-1 bytes are a temporary that
    // lives until the end of the full expression, which covers the lookup.
    UrlRecord* Record() { return registry->GetUrl(address.toLatin1().constData()).GetRep(); }

    PeerProcess peer;
    QString address;
    DocumentWindow* document = nullptr;
};

TEST_F(EndlessPageTest, EscapeInTheViewStopsItAndTheWindowStaysUsable)
{
    auto* view = document->viewStack()->currentWidget();
    ASSERT_NE(view, nullptr);
    // The key goes to the view on top of the stack, where a user's key press would land, and not
    // to the window.
    QTest::keyClick(view, Qt::Key_Escape);
    // There is no waiting in between: the load must be over when the key press has been handled.
    EXPECT_FALSE(document->isLoading());
    // A new address still opens in the window.
    const QString page = QDir::homePath() + QStringLiteral("/next.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<title>Next</title>");
    file.close();
    document->gotoUrl(MainWindow::FileAddress(page));
    ASSERT_TRUE(WaitShown(document));
    // The title of the second page shows that the stopped load does not block or overwrite the
    // next one.
    EXPECT_EQ(document->windowTitle(), QStringLiteral("Next"));
}

TEST_F(EndlessPageTest, ClosingTheWindowEndsItsLoad)
{
    // Without this check the wait below could succeed at once on a record that was never loading.
    ASSERT_EQ(Record()->GetLoadStatus(false), URL_LOADING);
    document->close();
    EXPECT_TRUE(RunEventLoopUntil(
        [this] {
            // Qt holds back deleteLater deletions until control returns to a suitable event loop
            // level, which polling from a test may not reach. Sending them by hand lets a closed
            // window really go away during the wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return Record()->GetLoadStatus(false) != URL_LOADING;
        },
        10000));
    // The closed window must also have left the main window's list.
    EXPECT_TRUE(main->documentWindows().isEmpty());
}

}  // namespace
}  // namespace tirel::test
