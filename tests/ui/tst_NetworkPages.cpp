// tests/ui/tst_NetworkPages.cpp
// Tests of the network pages: connections (identity, limits, the error strategy shown only), proxy servers and history and cache.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/cache/ListBox.h"
#include "url/registry/UrlRegistry.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace tirel::test {
namespace {

// Opens preferences pages by number, works their widgets as a user would and compares the recorded
// writes with lines of the form "Section|Key=value". Preferences are loaded before ShownPage() is
// called, because the page shows what they hold. The table tests then share one path: change the
// page, clear the recorded writes, call writeSettings() and compare, so that only the final write
// counts. Single tests cover what does not fit this path, such as credentials, emptying the cache
// and the list box's size. ShownPage() gives the page to its caller and passes on a null page
// unshown.
std::unique_ptr<ConfigureWidget> ShownPage(unsigned id)
{
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(id, nullptr));
    if (page)
        page->show();
    return page;
}

// Connections page (15).

struct ConnectionsCase {
    const char* name;
    // Preferences text in ini form; an empty string leaves the fresh values, which the rows with
    // "Fresh" in their name check.
    const char* stored;
    const char* shownIdentity;
    // The identification entry chosen before the write, or -1.
    int pick;
    // Expected lines in order, not the full list of writes, so a row names only the keys it is
    // about.
    std::vector<std::string> written;
};

// The identity is stored as a pair of numbers. The fresh pair 2 and 1 shows Mozilla 4.73, and
// entry 4 stores 3 and 1. The pair 7 and 9 matches no entry, so the page falls back to Tirel and
// writes 1 and 1. Numbers above their range are held at the maximum: a buffer size of 500 is
// stored as 99, while 3 connections stay 3.
const ConnectionsCase kConnectionsCases[] = {
    {"FreshShowsMozilla473",
     "",
     "Identify as Mozilla 4.73",
     -1,
     {"User Agent|Spoof UserAgent ID=2", "User Agent|Spoof Version Code=1", "Adv User Prefs|Use Absolute FTP Path=0",
      "Performance|Synchronous DNS Lookup=0", "Performance|Max Connections Server=8",
      "Performance|Max Connections Total=20", "Performance|Network Buffer Size=6"}},
    {"ChosenMsieStoresThreeAndOne",
     "",
     "Identify as Mozilla 4.73",
     4,
     {"User Agent|Spoof UserAgent ID=3", "User Agent|Spoof Version Code=1"}},
    {"PairThatIsNoEntryShowsTirelAndStoresOneOne",
     "[User Agent]\nSpoof UserAgent ID=7\nSpoof Version Code=9\n",
     "Identify as Tirel",
     -1,
     {"User Agent|Spoof UserAgent ID=1", "User Agent|Spoof Version Code=1"}},
    {"NegativeDnsShowsUnchecked",
     "[Performance]\nSynchronous DNS Lookup=-1\n",
     "Identify as Mozilla 4.73",
     -1,
     {"Performance|Synchronous DNS Lookup=0"}},
    {"BufferAboveTheRangeHeldAtItsMaximum",
     "[Performance]\nNetwork Buffer Size=500\nMax Connections Server=3\n",
     "Identify as Mozilla 4.73",
     -1,
     {"Performance|Max Connections Server=3", "Performance|Network Buffer Size=99"}},
};

class ConnectionsPageTest : public PrefsPageTest, public ::testing::WithParamInterface<ConnectionsCase> {};

TEST_P(ConnectionsPageTest, ShowsTheStoredValuesAndStoresThem)
{
    const ConnectionsCase& test = GetParam();
    Load(test.stored);
    std::unique_ptr<ConfigureWidget> page = ShownPage(15);
    ASSERT_NE(page, nullptr);
    auto* identity = page->findChild<QComboBox*>(QStringLiteral("identification"));
    ASSERT_NE(identity, nullptr);
    // Stops here if the list changes its length, since the picks are plain indexes and 4 is the
    // last one of five entries.
    ASSERT_EQ(identity->count(), 5);
    EXPECT_EQ(identity->currentText().toStdString(), test.shownIdentity);
    // The test for -1 is needed because setCurrentIndex(-1) would clear the selection instead of
    // leaving it as shown.
    if (test.pick >= 0)
        identity->setCurrentIndex(test.pick);
    writes.clear();
    page->writeSettings();
    ExpectWritesInOrder(test.written);
    // The page shows the error strategy but must not write it, not even with its old value.
    EXPECT_TRUE(WritesOf("Performance|HTTP Error Strategy").empty());
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Connections, ConnectionsPageTest, ::testing::ValuesIn(kConnectionsCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

struct StrategyCase {
    const char* name;
    const char* stored;
    const char* shown;
};

// A fresh store shows the same button as the value 2, so the last row, where 5 is read as 2,
// expects the label of the first row.
const StrategyCase kStrategyCases[] = {
    {"Fresh", "", "Show &response from server when appropriate"},
    {"One", "[Performance]\nHTTP Error Strategy=1\n", "Always show dialog &box"},
    {"Zero", "[Performance]\nHTTP Error Strategy=0\n", "&Always show server response"},
    // The preferences hold a stored value above 2 at 2 as they read it.
    {"AboveTwoReadAsTwo", "[Performance]\nHTTP Error Strategy=5\n", "Show &response from server when appropriate"},
};

class ErrorStrategyTest : public PrefsPageTest, public ::testing::WithParamInterface<StrategyCase> {};

TEST_P(ErrorStrategyTest, IsShownAndNeverStored)
{
    Load(GetParam().stored);
    std::unique_ptr<ConfigureWidget> page = ShownPage(15);
    EXPECT_TRUE(Find<QRadioButton>(page.get(), QString::fromUtf8(GetParam().shown))->isChecked());
    // For all rows but "One" this click changes the choice, so a page that stored the strategy
    // would be caught.
    Find<QRadioButton>(page.get(), QStringLiteral("Always show dialog &box"))->click();
    writes.clear();
    page->writeSettings();
    // Shows that the page did write something; without it the next check would also pass if
    // nothing had been written at all.
    EXPECT_FALSE(writes.empty());
    EXPECT_TRUE(WritesOf("Performance|HTTP Error Strategy").empty());
}

INSTANTIATE_TEST_SUITE_P(Connections, ErrorStrategyTest, ::testing::ValuesIn(kStrategyCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

// Proxy servers page (18).

struct ProxyCase {
    const char* name;
    // Ini text loaded first, so that a row can show an old value being replaced, emptied or kept.
    const char* stored;
    // Steps on the page before the write.
    std::function<void(ConfigureWidget*)> act;
    std::vector<std::string> written;
};

QLineEdit* Server(ConfigureWidget* page, const char* name)
{
    // The fields are found by object name, which is the lower-case scheme. The result is null for
    // a wrong name, and the callers use it without a check.
    return page->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPlainTextEdit* HostList(ConfigureWidget* page)
{
    return page->findChild<QPlainTextEdit*>(QStringLiteral("noproxy"));
}

const ProxyCase kProxyCases[] = {
    {"TypedServerStoredNormalised",
     "",
     [](ConfigureWidget* page) {
         PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("H&TTP"))->setChecked(true);
         Server(page, "http")->setText(QStringLiteral(" HTTP://Proxy.Example:8080/ "));
     },
     {"Proxy|Use HTTP=1", "Proxy|Use HTTPS=0", "Proxy|HTTP server=proxy.example:8080", "Proxy|HTTPS server="}},
    {"EmptyServerWithItsBoxOnStoresEmpty",
     "",
     [](ConfigureWidget* page) { PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("&WAIS"))->setChecked(true); },
     {"Proxy|Use WAIS=1", "Proxy|WAIS server="}},
    {"ServerOfBlanksAndSlashesStoresEmpty",
     "[Proxy]\nGopher Server=old.example\n",
     [](ConfigureWidget* page) { Server(page, "gopher")->setText(QStringLiteral(" / \t// ")); },
     {"Proxy|Gopher server="}},
    {"HostListOnThreeLinesJoinedWithCommas",
     "",
     [](ConfigureWidget* page) {
         PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("&Don't use proxy on"))->setChecked(true);
         // The text ends with a line break, which must not lead to an empty entry or a closing
         // comma in the stored list.
         HostList(page)->setPlainText(QStringLiteral("a.example\nB.example:80|8000-\n*.c.example\n"));
     },
     {"Proxy|No Proxy Servers=a.example,B.example:80|8000-,*.c.example", "Proxy|No Proxy Servers Check=1"}},
    {"HostListOfSeparatorsStoresEmpty",
     "[Proxy]\nNo Proxy Servers=old.example\n",
     [](ConfigureWidget* page) { HostList(page)->setPlainText(QStringLiteral(" ,;\n\t, ")); },
     {"Proxy|No Proxy Servers="}},
    {"UncheckedHostListKeepsItsEntries",
     "[Proxy]\nNo Proxy Servers=kept.example\nNo Proxy Servers Check=1\nUse Proxy On Local Names Check=1\n",
     [](ConfigureWidget* page) {
         // Turning the list off changes only its check key; the entries stay stored for when it is
         // turned on again.
         PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("&Don't use proxy on"))->setChecked(false);
     },
     {"Proxy|No Proxy Servers=kept.example", "Proxy|No Proxy Servers Check=0",
      "Proxy|Use Proxy On Local Names Check=1"}},
    {"ServerOfAnUnusedSchemeKept",
     "[Proxy]\nFTP Server=ftp-proxy.example:21\nUse FTP=0\n",
     [](ConfigureWidget* page) {
         EXPECT_EQ(Server(page, "ftp")->text().toStdString(), "ftp-proxy.example:21");
         // A server whose scheme is unused is shown in a disabled field, and its text is still
         // written back.
         EXPECT_FALSE(Server(page, "ftp")->isEnabled());
     },
     {"Proxy|Use FTP=0", "Proxy|FTP server=ftp-proxy.example:21"}},
};

class ProxyPageTest : public PrefsPageTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyPageTest, StoresTheFormsThePreferencesMake)
{
    const ProxyCase& test = GetParam();
    Load(test.stored);
    std::unique_ptr<ConfigureWidget> page = ShownPage(18);
    ASSERT_NE(page, nullptr);
    // Comes before the clearing of the writes, so anything stored by these steps themselves is not
    // counted.
    test.act(page.get());
    writes.clear();
    page->writeSettings();
    ExpectWritesInOrder(test.written);
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Proxy, ProxyPageTest, ::testing::ValuesIn(kProxyCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, ProxyHostListReadsBackAsOneLineAndBoxesEnableTheirFields)
{
    Load("[Proxy]\nNo Proxy Servers=a.example b.example\nNo Proxy Servers Check=0\nUse HTTPS=1\n");
    std::unique_ptr<ConfigureWidget> page = ShownPage(18);
    // The list was stored with a blank between the hosts and is shown in the form the preferences
    // make, with a comma.
    EXPECT_EQ(HostList(page.get())->toPlainText().toStdString(), "a.example,b.example");
    EXPECT_FALSE(HostList(page.get())->isEnabled());
    EXPECT_TRUE(Server(page.get(), "https")->isEnabled());
    EXPECT_FALSE(Server(page.get(), "http")->isEnabled());
    // Checking the box enables its field at once, without a write in between.
    Find<QCheckBox>(page.get(), QStringLiteral("H&TTP"))->setChecked(true);
    EXPECT_TRUE(Server(page.get(), "http")->isEnabled());
}

TEST_F(PrefsPageTest, ProxyCredentialsAreNeverShownNorStored)
{
    // Both servers carry a name and password before the @; one will be left as shown and the other
    // typed anew, which has different results.
    Load("[Proxy]\nHTTP Server=user:secret@proxy.example:3128\nUse HTTP=1\nGopher Server=u:p@gopher.example\n");
    std::unique_ptr<ConfigureWidget> page = ShownPage(18);
    EXPECT_EQ(Server(page.get(), "http")->text().toStdString(), "proxy.example:3128");
    EXPECT_EQ(Server(page.get(), "gopher")->text().toStdString(), "gopher.example");
    // HTTP left as shown keeps the credentials for the run; Gopher typed anew drops them.
    Server(page.get(), "gopher")->setText(QStringLiteral("other.example"));
    writes.clear();
    page->writeSettings();
    ExpectWritesInOrder({"Proxy|HTTP server=proxy.example:3128", "Proxy|Gopher server=other.example"});
    // Looks through every recorded write, not just the proxy keys, so the password must not turn
    // up under another key either.
    for (const std::string& line : writes)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    // The preferences in memory differ from what was written: the untouched HTTP server still has
    // its credentials there, although the stored line has only host and port.
    EXPECT_STREQ(prefs->GetProxyServer(Prefs::ProxyHttp), "user:secret@proxy.example:3128");
    EXPECT_STREQ(prefs->GetProxyServer(Prefs::ProxyGopher), "other.example");
}

// History and cache page (17).

struct CacheCase {
    const char* name;
    const char* stored;
    // The steps before the write, which may also check what the page shows.
    std::function<void(ConfigureWidget*)> act;
    std::vector<std::string> written;
};

ListBox* Kinds(ConfigureWidget* page)
{
    // The child is looked up as a QListWidget and then cast, so the result is null both when there
    // is no such child and when it is not a ListBox.
    return dynamic_cast<ListBox*>(page->findChild<QListWidget*>(QStringLiteral("listbox")));
}

QSpinBox* Spin(ConfigureWidget* page, const char* name)
{
    return page->findChild<QSpinBox*>(QString::fromLatin1(name));
}

QRadioButton* Mode(ConfigureWidget* page, const char* text)
{
    // Looks the button up by its label; the labels used here stand for the stored modes 0 for
    // "Never", 1 for "Always" and 2 for "Days, hours, min."
    return PrefsPageTest::Find<QRadioButton>(page, QString::fromUtf8(text));
}

// The disk size is split over two keys, with the high part in Size H: 70000 is 1 * 65536 + 4464,
// so Size is 4464 and Size H is 1. A stored mode of 7 is shown as the timed mode and written back
// as 2. Times above their range are held at 99 days, 23 hours and 59 minutes.
const CacheCase kCacheCases[] = {
    {"FreshValues",
     "",
     [](ConfigureWidget* page) {
         EXPECT_EQ(PrefsPageTest::Find<QSpinBox>(page, QStringLiteral("Kbytes"))->value(), 2000);
         EXPECT_TRUE(Mode(page, "Days, hours, min.")->isChecked());
         EXPECT_EQ(Spin(page, "hours")->value(), 5);
         EXPECT_TRUE(PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("&Always check redirect"))->isChecked());
     },
     {"Disk Cache|Size=2000", "Disk Cache|Size H=0", "Disk Cache|Cache Docs=1", "Disk Cache|Cache Figs=1",
      "Disk Cache|Cache Other=1", "Disk Cache|Empty On Exit=0", "Cache|Cache Docs=1", "Cache|Cache Figs=1",
      "Cache|Document=2000", "Cache|Figure=2000", "User Prefs|Turbo Mode=1", "Disk Cache|Docs Exp Days=0",
      "Disk Cache|Docs Exp Hours=5", "Disk Cache|Docs Exp Minutes=0", "Disk Cache|Docs Modification=2",
      "Disk Cache|Figs Modification=2", "Disk Cache|Other Modification=2", "Cache|Always Check Redirect=1",
      "Cache|Always Check Redirect Images=1"}},
    {"LargeDiskSizeSplitInTwoKeys",
     "",
     [](ConfigureWidget* page) { PrefsPageTest::Find<QSpinBox>(page, QStringLiteral("Kbytes"))->setValue(70000); },
     {"Disk Cache|Size=4464", "Disk Cache|Size H=1"}},
    {"SwitchingKindsKeepsEachKindsSettings",
     "",
     [](ConfigureWidget* page) {
         // The list chooses whose settings the shared widgets show: row 0 is documents, row 1
         // images, stored under Figs, and row 2 the rest.
         Kinds(page)->setCurrentRow(1);
         Mode(page, "Never")->click();
         // "Never" needs no time, so the day field is disabled; going back to documents enables
         // it, as their mode is still the timed one.
         EXPECT_FALSE(Spin(page, "days")->isEnabled());
         Kinds(page)->setCurrentRow(0);
         EXPECT_TRUE(Spin(page, "days")->isEnabled());
         Spin(page, "days")->setValue(3);
         Kinds(page)->setCurrentRow(1);
         // Both kinds were changed before either was written, so the page has to remember each
         // kind's settings while the other is shown.
         EXPECT_TRUE(Mode(page, "Never")->isChecked());
         Kinds(page)->setCurrentRow(0);
         EXPECT_EQ(Spin(page, "days")->value(), 3);
     },
     {"Disk Cache|Docs Exp Days=3", "Disk Cache|Docs Modification=2", "Disk Cache|Figs Modification=0"}},
    {"ModeOfTheShownKindStoredAtOnce",
     "",
     [](ConfigureWidget* page) { Mode(page, "Always")->click(); },
     {"Disk Cache|Docs Modification=1"}},
    {"StoredModeSevenStoredBackAsTwo",
     "[Disk Cache]\nDocs Modification=7\nOther Modification=0\n",
     [](ConfigureWidget* page) {
         EXPECT_TRUE(Mode(page, "Days, hours, min.")->isChecked());
         // The other kind has its own stored mode, 0, so the wrong 7 of the documents must not
         // spill over to it.
         Kinds(page)->setCurrentRow(2);
         EXPECT_TRUE(Mode(page, "Never")->isChecked());
     },
     {"Disk Cache|Docs Modification=2", "Disk Cache|Other Modification=0"}},
    {"OtherHasNoRedirectFlag",
     "[Cache]\nAlways Check Redirect=0\n",
     [](ConfigureWidget* page) {
         auto* redirect = PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("&Always check redirect"));
         EXPECT_FALSE(redirect->isChecked());
         // The redirect box is shared as well: documents show their stored 0, while images have a
         // key of their own and show the fresh value 1.
         Kinds(page)->setCurrentRow(1);
         EXPECT_TRUE(redirect->isChecked());
         Kinds(page)->setCurrentRow(2);
         // The third kind has no redirect key, so the box is off and disabled there. Passing
         // through it must not change the values of the other two, which the checks and writes
         // below confirm.
         EXPECT_FALSE(redirect->isEnabled());
         EXPECT_FALSE(redirect->isChecked());
         Kinds(page)->setCurrentRow(0);
         EXPECT_TRUE(redirect->isEnabled());
         EXPECT_FALSE(redirect->isChecked());
     },
     {"Cache|Always Check Redirect=0", "Cache|Always Check Redirect Images=1"}},
    {"UncachedMemoryKindStillStoresItsSize",
     "",
     [](ConfigureWidget* page) {
         // Set before caching is turned off, because the field is disabled after that; its 300 is
         // stored all the same.
         Spin(page, "documentsize")->setValue(300);
         PrefsPageTest::Find<QCheckBox>(page, QStringLiteral("Cache do&cuments"))->setChecked(false);
         EXPECT_FALSE(Spin(page, "documentsize")->isEnabled());
         EXPECT_TRUE(Spin(page, "imagesize")->isEnabled());
     },
     {"Cache|Cache Docs=0", "Cache|Document=300"}},
    {"TimesAboveTheRangesHeldAtTheirMaximum",
     "[Disk Cache]\nFigs Exp Days=500\nFigs Exp Hours=30\nFigs Exp Minutes=75\n",
     [](ConfigureWidget* page) { Kinds(page)->setCurrentRow(1); },
     {"Disk Cache|Figs Exp Days=99", "Disk Cache|Figs Exp Hours=23", "Disk Cache|Figs Exp Minutes=59"}},
};

class CachePageTest : public PrefsPageTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(CachePageTest, ShowsAndStoresTheCacheKeys)
{
    const CacheCase& test = GetParam();
    Load(test.stored);
    std::unique_ptr<ConfigureWidget> page = ShownPage(17);
    ASSERT_NE(page, nullptr);
    // Stops before the rows' steps run, since they call setCurrentRow() on this pointer without a
    // check.
    ASSERT_NE(Kinds(page.get()), nullptr);
    test.act(page.get());
    writes.clear();
    page->writeSettings();
    ExpectWritesInOrder(test.written);
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Cache, CachePageTest, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, CacheEmptyNowCallsAtOnceAndStoresNothing)
{
    Load("");
    std::unique_ptr<ConfigureWidget> page = ShownPage(17);
    // Cleared before the click, so the check below covers the button alone; writeSettings() is not
    // called in this test.
    writes.clear();
    Find<QPushButton>(page.get(), QStringLiteral("&Empty now"))->click();
    // The whole list of calls is compared, so emptying the cache twice would fail as well.
    EXPECT_EQ(calls, std::vector<std::string> {"call EmptyDiskCache"});
    EXPECT_TRUE(writes.empty());
    // The cache is emptied without a question or message box.
    EXPECT_TRUE(display.boxes.isEmpty());
}

TEST_F(PrefsPageTest, CacheEmptyNowDeletesTheProgramsCacheFiles)
{
    const QString cache = home.path() + QStringLiteral("/cache");
    ASSERT_TRUE(QDir().mkpath(cache));
    // The directory is set in the preferences before the registry is made from them.
    Load("[User Prefs]\nCache Directory4=" + cache.toStdString() + "\n");
    auto registry = std::make_unique<UrlRegistry>(prefs.get(), nullptr);
    // Making a registry also makes it the current one; the test relies on this, as it never hands
    // the registry to the page.
    ASSERT_EQ(UrlRegistry::Current(), registry.get());
    // Two files in the same directory: one is named like a cache file and must go, the other is a
    // stranger's file and must stay.
    WriteFile((cache + QStringLiteral("/tlr0000A.htm")).toStdString(), "cached page");
    WriteFile((cache + QStringLiteral("/notes.txt")).toStdString(), "not the cache's");
    std::unique_ptr<ConfigureWidget> page = ShownPage(17);
    Find<QPushButton>(page.get(), QStringLiteral("&Empty now"))->click();
    EXPECT_FALSE(QFile::exists(cache + QStringLiteral("/tlr0000A.htm")));
    EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/notes.txt")));
    // The page goes first and the registry after it, both while the preferences, which the
    // registry got as a plain pointer, still exist.
    page.reset();
    registry.reset();
}

TEST_F(PrefsPageTest, ListBoxIsAsHighAsItsLines)
{
    // A line count of 0 is taken as 1, so the box never shrinks to nothing.
    ListBox one(nullptr, "one", 0);
    ListBox three(nullptr, "three", 3);
    EXPECT_EQ(one.visibleLines(), 1);
    int line = one.fontMetrics().height();
    // An odd font height is rounded up to the next even number, so 15 becomes 16 and 16 stays 16.
    line += line % 2;
    // The boxes differ by two lines, each one pixel higher than the rounded height: with 16 that
    // is 2 * 17 = 34. Taking the difference leaves the frame out of the sum.
    EXPECT_EQ(three.sizeHint().height() - one.sizeHint().height(), 2 * (line + 1));
    EXPECT_EQ(three.minimumSizeHint(), three.sizeHint());
    // The height is also set as a minimum, so a layout cannot squeeze the lines; the minimum width
    // is even larger than the hint.
    EXPECT_EQ(three.minimumHeight(), three.sizeHint().height());
    EXPECT_GT(three.minimumWidth(), three.sizeHint().width());
}

}  // namespace
}  // namespace tirel::test
