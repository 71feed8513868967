// tests/ui/tst_MediaPages.cpp
// Tests of the multimedia page: the image mode shown and stored, the media boxes, the mode reaching the windows.
#include "PrefsPageFixture.h"

#include "core/prefs/PrefsServices.h"
#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/media/MultimediaWidget.h"

#include <QRadioButton>

#include <algorithm>
#include <functional>

namespace tirel::test {
namespace {

// Records the image modes handed on to the windows.
class ModeRecorder : public PrefsServices {
public:
    // Keeps every call in order, so a mode handed on twice shows up as a second element and fails
    // the comparison with a one-element vector.
    void SetImageMode(int mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

struct MediaCase {
    const char* name;
    // Preferences text in ini form, loaded before the page is made; an empty string leaves the
    // fresh values.
    const char* stored;
    // A second ini text given to Load(); a key named here refuses its write, as the last row of
    // the table shows.
    const char* fixed;
    // The image radio button shown checked.
    const char* shown;
    // The radio button the user picks (or none).
    const char* pick;
    // The number expected at SetImageMode(): 3 for all images, 2 for cached ones only, 1 for none.
    int mode;
    // Lines that must appear among the writes in this order; other writes may stand between them.
    std::vector<std::string> written;
};

// The two stored keys make three modes. Load 1 with Show 0 counts as no images and is written back
// as 0 and 0. Load 0 with Show 5 counts as cached only, and the 5 is written back as 1. In the
// last row the write of Show Figures is refused, yet mode 1 is still handed on.
const MediaCase kMediaCases[] = {
    {"FreshShowsAll",
     "",
     "",
     "Show all &images",
     nullptr,
     3,
     {"User Prefs|Load Figures=1", "User Prefs|Show Figures=1", "Multimedia|Show Animation=1",
      "Multimedia|Show Video=1", "Multimedia|Play Background Sound=1"}},
    {"LoadWithoutShowShowsNone",
     "[User Prefs]\nLoad Figures=1\nShow Figures=0\n",
     "",
     "Show &no images",
     nullptr,
     1,
     {"User Prefs|Load Figures=0", "User Prefs|Show Figures=0"}},
    {"ShowWithoutLoadShowsCached",
     "[User Prefs]\nLoad Figures=0\nShow Figures=5\n",
     "",
     "&Show cached images only",
     nullptr,
     2,
     {"User Prefs|Load Figures=0", "User Prefs|Show Figures=1"}},
    {"PickedNoneStoresModeOne",
     "",
     "",
     "Show all &images",
     "Show &no images",
     1,
     {"User Prefs|Load Figures=0", "User Prefs|Show Figures=0"}},
    {"RefusedModeStillReachesTheWindows",
     "",
     "[User Prefs]\nShow Figures=1\n",
     "Show all &images",
     "Show &no images",
     1,
     {"User Prefs|Load Figures=0", "refused User Prefs|Show Figures"}},
};

class MediaPageTest : public PrefsPageTest, public ::testing::WithParamInterface<MediaCase> {
protected:
    void TearDown() override
    {
        // The installed service is the recorder, a member of this fixture, so it is taken out
        // before the fixture and the recorder with it are destroyed.
        PrefsServices::Install(nullptr);
        PrefsPageTest::TearDown();
    }
    ModeRecorder recorder;
};

TEST_P(MediaPageTest, ShowsTheImageModeAndStoresIt)
{
    const MediaCase& test = GetParam();
    Load(test.stored, test.fixed);
    PrefsServices::Install(&recorder);
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(10, nullptr));
    ASSERT_NE(page, nullptr);
    page->show();
    auto* shown = Find<QRadioButton>(page.get(), QString::fromUtf8(test.shown));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isChecked());
    // Without a pick the page writes back what it shows, which is how the rows check that odd
    // stored pairs are put right.
    if (test.pick)
        Find<QRadioButton>(page.get(), QString::fromUtf8(test.pick))->setChecked(true);
    // Drops whatever was recorded while the page was loaded and changed, so that only the lines of
    // writeSettings() are compared.
    writes.clear();
    page->writeSettings();
    EXPECT_EQ(recorder.modes, std::vector<int> {test.mode});
    // The search for each expected line starts just after the previous match, which enforces the
    // order. With writes B, A and expected A, B, the A is found last and the B is then missing.
    auto from = writes.begin();
    for (const std::string& line : test.written) {
        auto found = std::find(from, writes.end(), line);
        EXPECT_NE(found, writes.end()) << "missing or out of order: " << line;
        // After a miss the start stays where it was, so the remaining lines are still looked for
        // and each missing one is reported.
        if (found != writes.end())
            from = found + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Media, MediaPageTest, ::testing::ValuesIn(kMediaCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, MediaBoxesStoredAsShown)
{
    Load("[Multimedia]\nShow Video=0\nPlay Background Sound=0\n");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(10, nullptr));
    page->show();
    EXPECT_FALSE(Find<QAbstractButton>(page.get(), QStringLiteral("Enable streaming &video"))->isChecked());
    // One box is turned off, one turned on and the video box left alone, so changed and unchanged
    // values are both seen in the result.
    Find<QAbstractButton>(page.get(), QStringLiteral("Enable &animation"))->setChecked(false);
    Find<QAbstractButton>(page.get(), QStringLiteral("Enable &background sound and music"))->setChecked(true);
    writes.clear();
    page->writeSettings();
    // This compares the full list of Multimedia writes, so an extra or repeated line fails too,
    // unlike the ordered search above.
    EXPECT_EQ(WritesOf("Multimedia|"),
              (std::vector<std::string> {"Multimedia|Show Animation=0", "Multimedia|Show Video=0",
                                         "Multimedia|Play Background Sound=1"}));
    // After writeSettings() the store must have no changes left pending.
    EXPECT_FALSE(prefs->Store().HasChanges());
}

struct FullMediaCase {
    const char* name;
    const char* stored;
    // Runs on the shown page before the write; it may check what is shown, change it through the
    // accessors, or both.
    std::function<void(MultimediaWidget*)> act;
    int mode;
    std::vector<std::string> written;
};

const FullMediaCase kFullMediaCases[] = {
    {"LoadWithoutShowStoresModeOne",
     "[User Prefs]\nLoad Figures=1\nShow Figures=0\n",
     [](MultimediaWidget* page) {
         EXPECT_TRUE(page->showNoImages());
         EXPECT_FALSE(page->showAllImages());
     },
     1,
     {"User Prefs|Load Figures=0", "User Prefs|Show Figures=0", "Multimedia|Show Animation=1",
      "User Prefs|Client Pull=1", "User Prefs|JavaScript Errors=0", "Extensions|Frames=1", "Extensions|IFrames=0",
      "Extensions|Scripting=1", "Extensions|Plugins=1", "Extensions|Frames Show Active=0",
      "User Prefs|Ignore Target=0"}},
    {"ScriptErrorsAlwaysOffPluginsBackUnchanged",
     "[User Prefs]\nJavaScript Errors=1\n[Extensions]\nPlugins=0\n",
     [](MultimediaWidget* page) {
         // The table lies outside the fixture, so its lambdas reach the static Find() through the
         // class name.
         auto* errors =
             PrefsPageTest::Find<QAbstractButton>(page, QStringLiteral("Enable scripting language error &messages"));
         // The stored value is 1, yet the box is shown off and disabled, and the row expects 0 to
         // be written.
         EXPECT_FALSE(errors->isChecked());
         EXPECT_FALSE(errors->isEnabled());
         auto* plugins = PrefsPageTest::Find<QAbstractButton>(page, QStringLiteral("Enable &plug-ins"));
         // The disabled plug-in box still shows the stored 0, which then goes back unchanged.
         EXPECT_FALSE(plugins->isChecked());
         EXPECT_FALSE(plugins->isEnabled());
         auto* java = PrefsPageTest::Find<QAbstractButton>(page, QStringLiteral("Enable &Java"));
         EXPECT_FALSE(java->isEnabled());
     },
     3,
     {"User Prefs|JavaScript Errors=0", "Extensions|Plugins=0"}},
    {"AccessorsReachTheStore",
     "[User Prefs]\nIgnore Target=1\n",
     [](MultimediaWidget* page) {
         // The key has the opposite sense of the accessor: Ignore Target=1 means no new windows,
         // and setAllowWindows(true) below stores 0.
         EXPECT_FALSE(page->allowWindows());
         // Choosing cached images takes the choice away from all images and leads to mode 2, with
         // Load 0 and Show 1.
         page->setShowCachedImagesOnly(true);
         EXPECT_FALSE(page->showAllImages());
         page->setAllowWindows(true);
         page->setFrames(false);
         page->setScripting(false);
         page->setShowActiveFrameBorder(true);
         page->setStreamingVideo(false);
     },
     2,
     {"User Prefs|Load Figures=0", "User Prefs|Show Figures=1", "Multimedia|Show Video=0", "Extensions|Frames=0",
      "Extensions|Scripting=0", "Extensions|Frames Show Active=1", "User Prefs|Ignore Target=0"}},
};

class FullMediaTest : public PrefsPageTest, public ::testing::WithParamInterface<FullMediaCase> {
protected:
    void TearDown() override
    {
        // The same order as in MediaPageTest: the recorder is uninstalled while it still exists.
        PrefsServices::Install(nullptr);
        PrefsPageTest::TearDown();
    }
    ModeRecorder recorder;
};

TEST_P(FullMediaTest, StoresEveryGroupInOrder)
{
    const FullMediaCase& test = GetParam();
    Load(test.stored);
    PrefsServices::Install(&recorder);
    // Built directly instead of through MakePage(), so that act gets a MultimediaWidget with its
    // own accessors.
    MultimediaWidget page(nullptr, "multimedia", false);
    page.show();
    test.act(&page);
    // Cleared after act, so a write made by one of the setters would not count as one of
    // writeSettings().
    writes.clear();
    page.writeSettings();
    EXPECT_EQ(recorder.modes, std::vector<int> {test.mode});
    ExpectWritesInOrder(test.written);
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(FullMedia, FullMediaTest, ::testing::ValuesIn(kFullMediaCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

}  // namespace
}  // namespace tirel::test
