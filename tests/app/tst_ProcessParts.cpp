// tests/app/tst_ProcessParts.cpp
// The program's process-wide parts alone: the child handler, the locale guard, the lock, the translation lookup, the icons and the switches.
#include "app/BuiltinIcons.h"
#include "url/pages/BuiltinImages.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/LocaleGuard.h"
#include "app/QtFontFamilySource.h"
#include "app/ProgramSignals.h"
#include "app/Translation.h"
#include "url/stores/CacheStore.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlNames.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Installs the program's SIGCHLD handler for one test and puts the old one back after it.
class ChildHandlerTest : public ::testing::Test {
protected:
    // With a null new action sigaction only reads, so this saves the current handler without
    // changing it.
    void SetUp() override { ASSERT_EQ(::sigaction(SIGCHLD, nullptr, &old), 0); }
    // Runs even when an assertion ends the test early, so the program's handler does not leak into
    // later tests.
    void TearDown() override { ::sigaction(SIGCHLD, &old, nullptr); }
    struct sigaction old = {};
};

TEST_F(ChildHandlerTest, ReapsEveryEndedChildAndKeepsErrno)
{
    ASSERT_TRUE(ProgramSignals::InstallChildHandler());
    // Several children end at once; one signal may stand for all of them.
    sigset_t block, previous;
    // SIGCHLD is held back before the first fork, so the handler cannot run until all five
    // children have ended. Pending signals of one kind merge, so it must reap in a loop rather
    // than one child per signal.
    sigemptyset(&block);
    sigaddset(&block, SIGCHLD);
    ASSERT_EQ(::sigprocmask(SIG_BLOCK, &block, &previous), 0);
    pid_t children[5];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        // Leaves at once, without running exit handlers or the rest of the test in the child.
        if (child == 0)
            ::_exit(0);
    }
    for (pid_t child : children) {
        // Ended but not yet waited for: a zombie until the handler runs.
        siginfo_t info = {};
        // WEXITED waits for the end and WNOWAIT leaves the child unreaped, so the handler still
        // has all five to collect.
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    }
    // A value that waiting for children does not produce, so a handler that failed to restore
    // errno would show.
    errno = EDOM;
    // Unblocking delivers the pending signal before sigprocmask returns, so the handler has
    // finished by the next line.
    ASSERT_EQ(::sigprocmask(SIG_SETMASK, &previous, nullptr), 0);
    EXPECT_EQ(errno, EDOM);
    // No zombie is left: there is no child to wait for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    errno = ERANGE;
    // Called directly with no children left, the case where a wait inside the handler fails and
    // would set errno to ECHILD.
    ProgramSignals::ChildSignalHandler(SIGCHLD);
    EXPECT_EQ(errno, ERANGE);
}

TEST(LocaleGuardTest, SwitchesOneCategoryForItsLifetime)
{
    // Copied into a string because later setlocale calls may overwrite the text the pointer refers
    // to. A null locale only queries.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    {
        LocaleGuard guard(LC_NUMERIC, "C.UTF-8");
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.UTF-8");
        // A nested guard puts back what the outer one set.
        {
            LocaleGuard inner(LC_NUMERIC, "C");
            EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        }
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.UTF-8");
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);

    // The category of all categories is left alone.
    const std::string all = std::setlocale(LC_ALL, nullptr);
    {
        // The name is valid, as the first half of the test shows, so the unchanged locale comes
        // from the category and not from a failed switch.
        LocaleGuard guard(LC_ALL, "C.UTF-8");
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), all);
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), all);
}

TEST(InstanceLockTest, OneHolderAtATimeAndFreedWithIt)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("tirel.lock")).toStdString();
    InstanceLock first;
    EXPECT_EQ(first.Acquire(path), InstanceLock::Locked);
    {
        InstanceLock second;
        // Both objects are in one process, so the lock has to conflict between holders here too; a
        // lock owned by the process, as fcntl record locks are, would not.
        EXPECT_EQ(second.Acquire(path), InstanceLock::Busy);
        EXPECT_FALSE(second.IsHeld());
    }
    first.Release();
    // A new object gets the lock while first still exists, so it is Release and not destruction
    // that frees it.
    InstanceLock third;
    EXPECT_EQ(third.Acquire(path), InstanceLock::Locked);
    InstanceLock noFolder;
    // The folder "no" is never created. This must be told apart from Busy: no other holder exists,
    // and Error gives the system's reason.
    EXPECT_EQ(noFolder.Acquire(QFile::encodeName(dir.filePath("no/tirel.lock")).toStdString()), InstanceLock::Failed);
    EXPECT_EQ(noFolder.Error(), ENOENT);
}

TEST(TranslationTest, LooksInTheUserFolderThenTheSystemFolder)
{
    QTemporaryDir dir;
    const std::string config = QFile::encodeName(dir.filePath("config")).toStdString();
    // The system folder carries its own trailing slash, since the file name is joined straight
    // onto it; the config folder has none.
    const std::string system = QFile::encodeName(dir.filePath("system")).toStdString() + "/";
    QDir().mkpath(dir.filePath("config/locale"));
    QDir().mkpath(dir.filePath("system"));
    // Empty files are enough, as the lookup is only expected to return a path.
    auto touch = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(dir.filePath("system/de.qm"));
    touch(dir.filePath("system/fr.qm"));
    // French exists in both folders, so the result shows which one wins; German exists only in the
    // system folder and shows the fallback.
    touch(dir.filePath("config/locale/fr.qm"));
    EXPECT_EQ(Translation::Find(config, "de", system), system + "de.qm");
    EXPECT_EQ(Translation::Find(config, "fr", system), config + "/locale/fr.qm");
    EXPECT_EQ(Translation::Find(config, "it", system), "");
    // An empty or null language gives the same result as one with no file.
    EXPECT_EQ(Translation::Find(config, "", system), "");
    EXPECT_EQ(Translation::Find(config, nullptr, system), "");
}

TEST(BuiltinIconsTest, AreImagesOfTheirTypeSizeAndLength)
{
    struct Expected {
        BuiltinImage image;
        const char* format;
        QSize size;
        size_t count;
    };
    // The last number is the exact byte length, so replacing an image means updating it here as
    // well.
    for (const Expected& e : {Expected {BuiltinDirIcon(), "GIF", QSize(16, 16), 165},
                              Expected {BuiltinFileIcon(), "GIF", QSize(16, 16), 128},
                              Expected {BuiltinLogo(), "PNG", QSize(40, 24), 312}}) {
        SCOPED_TRACE(e.format);
        EXPECT_EQ(e.image.count, e.count);
        const QImage image = QImage::fromData(
            QByteArray(reinterpret_cast<const char*>(e.image.bytes), static_cast<qsizetype>(e.image.count)), e.format);
        // Stops here if the bytes do not decode, before the size is compared.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), e.size);
    }
}

// The About page's families come from the window system's font database (offscreen here,
// with the DejaVu fonts the setup installs).
TEST(FontFamiliesTest, ComeFromTheFontDatabase)
{
    QtFontFamilySource fonts;
    const std::vector<std::string> families = fonts.Families();
    // A prefix match, so a family such as DejaVu Sans Mono satisfies it too.
    const auto dejavu = std::find_if(families.begin(), families.end(),
                                     [](const std::string& f) { return f.rfind("DejaVu Sans", 0) == 0; });
    // Must be fatal, because the next line dereferences the iterator.
    ASSERT_NE(dejavu, families.end());
    EXPECT_TRUE(fonts.IsSmoothlyScalable(*dejavu));
}

TEST(BuiltinIconsTest, AreLoadedRecordsHeldInMemoryUntilReleased)
{
    // Declared before the icons so that it is destroyed after them.
    UrlRegistry registry;
    BuiltinIcons icons;
    icons.Add(registry);
    const std::pair<const Url*, BuiltinImage> expected[] = {{icons.Dir(), BuiltinDirIcon()},
                                                            {icons.File(), BuiltinFileIcon()}};
    for (const auto& [url, image] : expected) {
        ASSERT_NE(url, nullptr);
        UrlRecord* record = url->GetRep();
        EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
        ASSERT_NE(record->GetLoadState(), nullptr);
        EXPECT_STREQ(record->GetLoadState()->GetMimeType(), "image/gif");
        const CacheStore* store = record->GetLoadState()->GetCurrentStore();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->IsFinished());
        EXPECT_TRUE(store->IsInMemory());
        std::string data;
        // The store may hold its data in several pieces, so they are joined before comparing.
        for (const CacheStore::Run& run : store->MemoryRuns())
            data.append(run.data, run.length);
        // Built with an explicit length, since image data can contain zero bytes.
        EXPECT_EQ(data, std::string(reinterpret_cast<const char*>(image.bytes), image.count));
    }
    EXPECT_STREQ(icons.Dir()->Name(URL_NAME_FULL), BuiltinIcons::kDirAddress);
    // The pointers kept in expected are not used after this point.
    icons.Release();
    EXPECT_EQ(icons.Dir(), nullptr);
}

struct GeometryCase {
    const char* name;
    const char* fields;
    int x, y, width, height;
};

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, SplitsFieldsAndKeepsSizesAboveZero)
{
    // Starts from the defaults, so a field that is missing or refused shows up as -1 for the place
    // and 800 or 600 for the size.
    StartOptions options;
    CommandLine::ApplyGeometry(GetParam().fields, options);
    EXPECT_EQ(options.x, GetParam().x);
    EXPECT_EQ(options.y, GetParam().y);
    EXPECT_EQ(options.width, GetParam().width);
    EXPECT_EQ(options.height, GetParam().height);
}

// Empty text still counts as one empty field, so x becomes 0 while y stays -1. In
// "+5,-7,+640,-480" the signs are read, but -480 is not above zero and the height stays 600. A
// number too large for int gives 0 rather than a clamped value, as do blanks and doubled signs.
// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus is applied.
INSTANTIATE_TEST_SUITE_P(Fields, GeometryTest,
                         ::testing::Values(GeometryCase {"all_four", "1,2,3,4", 1, 2, 3, 4},
                                           GeometryCase {"empty_text", "", 0, -1, 800, 600},
                                           GeometryCase {"signs", "+5,-7,+640,-480", 5, -7, 640, 600},
                                           GeometryCase {"beyond_int", "99999999999,2", 0, 2, 800, 600},
                                           GeometryCase {"blanks_are_not_digits", " 5,6 ", 0, 0, 800, 600},
                                           GeometryCase {"doubled_sign", "--5,++6", 0, 0, 800, 600},
                                           GeometryCase {"fifth_field_ignored", "1,2,3,4,5,6", 1, 2, 3, 4},
                                           GeometryCase {"largest", "2147483647,-2147483648,2147483647,1", 2147483647,
                                                         -2147483647 - 1, 2147483647, 1}),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
