// tests/ui/tst_PrefsUiTool.cpp
// The tirel-ui preference commands as a user runs them: dumps, step effects, refused keys, the password limit and what reaches tirel.ini.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace tirel::test {
namespace {

// Runs the tool as a separate process against a temporary home folder. Tests and tool share
// nothing but files in that folder, the command line and the printed lines.
class PrefsUiToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs the tool
        // with an unusable home.
        ASSERT_TRUE(home.isValid());
        // QFile does not create missing folders, so Store needs this one to exist before it writes
        // the settings file.
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    }
    // Writes the user's settings unless another name is given; names are relative to the home
    // folder. The file is closed on return, so a tool started afterwards reads the full text.
    void Store(const QByteArray& text, const QString& name = QStringLiteral(".tirel/tirel.ini"))
    {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // A missing file and an empty file both give an empty array, so an empty result means that no
    // setting was stored, not that no file exists.
    QByteArray Stored() const
    {
        QFile file(home.filePath(QStringLiteral(".tirel/tirel.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Runs the tool with the home and the arguments; its standard output as lines.
    QList<QByteArray> Run(QStringList arguments, int* exitCode = nullptr)
    {
        // Prepended in reverse order: the path first and then its option, which gives --home, path
        // and the caller's arguments.
        arguments.prepend(home.path());
        arguments.prepend(QStringLiteral("--home"));
        QProcess tool;
        // The arguments go to the program without a shell, so the quotes and ampersands inside a
        // step reach the tool unchanged.
        tool.start(QStringLiteral(TIREL_UI_TOOL), arguments);
        // A timeout of one minute is recorded as a failure but does not stop the helper, so the
        // output collected so far is still returned to the test.
        EXPECT_TRUE(tool.waitForFinished(60000));
        if (exitCode)
            *exitCode = tool.exitCode();
        // Output that ends with a newline yields one more, empty element, which is why the full
        // expected lists below end with "".
        return tool.readAllStandardOutput().split('\n');
    }
    // The lines from the first step on.
    static QList<QByteArray> Effects(const QList<QByteArray>& lines)
    {
        // Cuts off the dump printed before the first step, so positions in the result count from
        // the first "do " line.
        for (qsizetype index = 0; index < lines.size(); ++index) {
            if (lines[index].startsWith("do "))
                return lines.mid(index);
        }
        // Without any step line the result is empty, and a check that some line is absent would
        // then pass by itself. Tests that forbid lines therefore also require one, such as "result
        // 0".
        return {};
    }

    // A new fixture object is made for each test, so each starts with an empty folder, which is
    // removed again when the object is destroyed.
    QTemporaryDir home;
};

TEST_F(PrefsUiToolTest, WindowPageExampleStoresTheScale)
{
    Store("[User Prefs]\nScale=150\nAuto Tile=1\n");
    const QList<QByteArray> dump = Run({QStringLiteral("prefs"), QStringLiteral("1")});
    const qsizetype combo = dump.indexOf("                  combo - \"&Default scaling\" enabled=1 value=\"150%\"");
    // indexOf gives -1 for a missing line, and the offsets below would then point at unrelated
    // lines, so the test stops here in that case.
    ASSERT_GE(combo, 0);
    EXPECT_EQ(dump.value(combo + 1).trimmed(), "item - \"20%\" enabled=1 checked=0");
    // The 21 zoom entries follow their combo box directly, so offset 1 is the first and offset 21
    // the last.
    EXPECT_EQ(dump.value(combo + 21).trimmed(), "item - \"1000%\" enabled=1 checked=0");
    EXPECT_TRUE(dump.contains("    list folders \"\" enabled=1"));
    EXPECT_TRUE(dump.contains("pages created=1,6,13"));

    // Starts at a value that the check below rejects, so a code that was never filled in cannot
    // pass as success.
    int exitCode = -1;
    // The steps run in the order given, after the page has been opened. This run names the page
    // "window" where the first used its number, 1.
    const QList<QByteArray> effects =
        Effects(Run({QStringLiteral("--do"), QStringLiteral("set \"&Default scaling\" 300%"), QStringLiteral("--do"),
                     QStringLiteral("click OK"), QStringLiteral("prefs"), QStringLiteral("window")},
                    &exitCode));
    EXPECT_EQ(exitCode, 0);
    // The page writes its nine keys, then the dialog commits and closes with result 1. The final
    // "" is the remainder after the last newline.
    const QList<QByteArray> expected = {"do set \"&Default scaling\" 300%",
                                        "do click OK",
                                        "pref User Prefs|Auto Tile=1",
                                        "pref User Prefs|MaximizeNewWindowsWhenAppropriate=1",
                                        "pref User Prefs|Show ScrollBars=1",
                                        "pref User Prefs|Show Progress Dialog=1",
                                        "pref User Prefs|Show Window ToolBars=1",
                                        "pref User Prefs|Show Window Size=0",
                                        "pref User Prefs|EnableLastActiveChildOnDocWindowChange=0",
                                        "pref User Prefs|New Window=0",
                                        "pref User Prefs|Scale=300",
                                        "commit",
                                        "closed preference",
                                        "result 1",
                                        ""};
    EXPECT_EQ(effects, expected);
    // The line breaks on both sides keep a longer key name or a longer number from matching.
    EXPECT_TRUE(Stored().contains("\nScale=300\n"));
}

// Follows three kinds of setting through one session: a disabled box that ignores its step, a
// fixed key that is refused only when written, and ordinary keys that are stored when the tool
// exits.
TEST_F(PrefsUiToolTest, FixedKeysAreRefusedDisabledTargetsDoNothingAndTheExitCommits)
{
    Store("[User Prefs]\nShow Exit Dialog=0\n", QStringLiteral("fixed.ini"));
    QStringList arguments = {QStringLiteral("--fixed"), home.filePath(QStringLiteral("fixed.ini"))};
    // Each step needs its own --do. The order matters: the first Apply writes the start-up page,
    // and only then does the session move to the other tab, whose Apply writes that page's own
    // keys.
    for (const char* step :
         {"set \"Save wind&ow setting\" 0", "set \"&Start/Show saved windows using window homepage\" 1",
          "set \"&Confirm exit\" 1", "page 0", "click &Apply", "tab Accessibility and style",
          "set \"&Underline mouse hovered list items\" 1", "click &Apply"})
        arguments << QStringLiteral("--do") << QString::fromUtf8(step);
    arguments << QStringLiteral("prefs") << QStringLiteral("startexit");
    int exitCode = -1;
    const QList<QByteArray> effects = Effects(Run(arguments, &exitCode));
    EXPECT_EQ(exitCode, 0);
    // The disabled box keeps its value, so Save Windows=1 is written although the step asked for
    // 0. Neither Apply commits by itself; the single commit comes at exit, and with no OK or
    // Cancel there is no result line.
    const QList<QByteArray> expected = {"do set \"Save wind&ow setting\" 0",
                                        "disabled \"Save wind&ow setting\"",
                                        "do set \"&Start/Show saved windows using window homepage\" 1",
                                        "do set \"&Confirm exit\" 1",
                                        "do page 0",
                                        "do click &Apply",
                                        "pref User Prefs|Startup Type=1",
                                        "refused User Prefs|Show Exit Dialog",
                                        "pref User Prefs|Save Windows=1",
                                        "do tab Accessibility and style",
                                        "do set \"&Underline mouse hovered list items\" 1",
                                        "do click &Apply",
                                        "pref User Prefs|Underline List Items=1",
                                        "hover 1 1 #0000ff",
                                        "commit at exit",
                                        ""};
    EXPECT_EQ(effects, expected);
    const QByteArray stored = Stored();
    EXPECT_TRUE(stored.contains("Startup Type=1")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Underline List Items=1"));
    // A refused key must not reach the user's file with any value, so only its name is searched
    // for.
    EXPECT_FALSE(stored.contains("Show Exit Dialog"));
}

TEST_F(PrefsUiToolTest, PasswordLimitOfFifty)
{
    // The two lengths lie on either side of the limit: 49 characters are accepted, 50 are not.
    for (int length : {49, 50}) {
        const QList<QByteArray> effects =
            Effects(Run({QStringLiteral("--do"), QStringLiteral("type ") + QString(length, QLatin1Char('p')),
                         QStringLiteral("--do"), QStringLiteral("click OK"), QStringLiteral("dialog"),
                         QStringLiteral("AskTextDialog"), QStringLiteral("password")}));
        // The tool prints the length of the password and not its text. At 50 characters the answer
        // is a cancel even though OK was clicked.
        EXPECT_TRUE(effects.contains(length < 50 ? QByteArray("answer password=49") : QByteArray("answer cancel")))
            << length;
    }
}

TEST_F(PrefsUiToolTest, AppearancePreFontExampleWritesItsSectionAndTheStyles)
{
    // The row must be selected and the answer queued before the Choose click, because that click
    // opens the chooser and uses both. OK then writes the page.
    const QList<QByteArray> effects = Effects(
        Run({QStringLiteral("--do"), QStringLiteral("set @fonts \"Preformatted text (PRE)\""), QStringLiteral("--do"),
             QStringLiteral("answer font \"DejaVu Sans Mono,14,400,0\""), QStringLiteral("--do"),
             QStringLiteral("click \"User f&onts and colors/Choose\""), QStringLiteral("--do"),
             QStringLiteral("click OK"), QStringLiteral("prefs"), QStringLiteral("6")}));
    // The four parts of the queued answer return as family, height 14, weight 400 and italic 0;
    // the other two keys are written as 0.
    for (const char* key :
         {"FaceName=DejaVu Sans Mono", "Height=14", "Weight=400", "Italic=0", "Underline=0", "StrikeOut=0"})
        EXPECT_TRUE(effects.contains(QByteArray("pref Font.PRE|") + key)) << key;
    // The other font sections are written as well, even though only the PRE font was changed.
    EXPECT_TRUE(effects.contains("pref Font.Normal|FaceName=times"));
    qsizetype from = effects.indexOf("pref Font.PRE|StrikeOut=0");
    // One font choice reaches seven style numbers, and each must carry the family and the numbers
    // 14, 400 and 0 of the answer.
    for (const char* type : {"284", "344", "356", "289", "311", "312", "278"}) {
        const QByteArray line = QByteArray("style ") + type + " \"DejaVu Sans Mono\" 14 400 0";
        EXPECT_TRUE(effects.contains(line)) << type;
    }
    // Index 0 is always a step line, so a position above 0 means that the key was found.
    EXPECT_GT(from, 0);
    // Counted from the end: the commit is followed by the closing line, the result line and the
    // empty remainder.
    EXPECT_EQ(effects.value(effects.size() - 4), "commit");
    EXPECT_TRUE(Stored().contains("[Font.PRE]\nFaceName=DejaVu Sans Mono\n"));
}

TEST_F(PrefsUiToolTest, AppearanceDialogCancelWritesNothing)
{
    const QList<QByteArray> dump = Run({QStringLiteral("dialog"), QStringLiteral("DocumentAppearanceDialog")});
    // Only the start of the line is compared, so whatever the tool prints after the caption does
    // not matter.
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const QByteArray& line) {
        return line.startsWith("dialog appearance \"Document appearance\"");
    }));
    const QList<QByteArray> effects = Effects(
        Run({QStringLiteral("--do"), QStringLiteral("set @user2 1"), QStringLiteral("--do"),
             QStringLiteral("click Cancel"), QStringLiteral("dialog"), QStringLiteral("DocumentAppearanceDialog")}));
    // Shows that the dialog really ran and was cancelled, without which the loop below could pass
    // on empty output.
    EXPECT_TRUE(effects.contains("result 0"));
    for (const QByteArray& line : effects)
        EXPECT_FALSE(line.startsWith("pref ") || line.startsWith("commit")) << line.constData();
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(PrefsUiToolTest, LanguageExampleShowsEntriesAndStoresTokens)
{
    // The blank after the comma is deliberate: the list is taken apart into tokens when it is
    // loaded and joined again without blanks, so "de, en" is stored as "de,en".
    Store("[Adv User Prefs]\nHTTP Accept Language=de, en\n");
    const QList<QByteArray> dump = Run({QStringLiteral("prefs"), QStringLiteral("language")});
    const qsizetype german = dump.indexOf("                    item - \"German, [de]\" enabled=1 checked=0");
    ASSERT_GE(german, 0);
    // The entries keep the order of the stored list, which is the order of preference in an
    // Accept-Language header.
    EXPECT_EQ(dump.value(german + 1).trimmed(), "item - \"English, [en]\" enabled=1 checked=0");
    const QList<QByteArray> effects = Effects(
        Run({QStringLiteral("--do"), QStringLiteral("click OK"), QStringLiteral("prefs"), QStringLiteral("language")}));
    const qsizetype pref = effects.indexOf("pref Adv User Prefs|HTTP Accept Language=de,en");
    ASSERT_GE(pref, 0);
    EXPECT_EQ(effects.value(pref + 1), "commit");
    // Here the language is given as a code and the dialog hands back a number, 21 for "de".
    const QList<QByteArray> picked =
        Effects(Run({QStringLiteral("--do"), QStringLiteral("set \"&User defined\" de"), QStringLiteral("--do"),
                     QStringLiteral("click OK"), QStringLiteral("dialog"), QStringLiteral("AddLanguageDialog")}));
    EXPECT_TRUE(picked.contains("answer language 21"));
    EXPECT_TRUE(picked.contains("result 1"));
}

TEST_F(PrefsUiToolTest, MultimediaImageModeIsHandedOnBeforeItsKeys)
{
    // Load Figures=1 with Show Figures=0 selects "Show no images", so the value of Show Figures
    // decides here.
    Store("[User Prefs]\nLoad Figures=1\nShow Figures=0\n");
    const QList<QByteArray> dump = Run({QStringLiteral("prefs"), QStringLiteral("multimedia")});
    EXPECT_TRUE(dump.contains("                  radio - \"Show &no images\" enabled=1 checked=1"));
    const QList<QByteArray> effects = Effects(
        Run({QStringLiteral("--do"), QStringLiteral("set \"&Show cached images only\" 1"), QStringLiteral("--do"),
             QStringLiteral("click OK"), QStringLiteral("prefs"), QStringLiteral("multimedia")}));
    // The offsets from this line demand that the two keys directly follow the call. "Show cached
    // images only" becomes mode 2, stored as Load Figures=0 and Show Figures=1.
    const qsizetype call = effects.indexOf("call SetImageMode 2");
    ASSERT_GE(call, 0);
    EXPECT_EQ(effects.value(call + 1), "pref User Prefs|Load Figures=0");
    EXPECT_EQ(effects.value(call + 2), "pref User Prefs|Show Figures=1");
}

TEST_F(PrefsUiToolTest, CacheExampleSplitsTheDiskSizeAndEmptyNowCallsAtOnce)
{
    const QList<QByteArray> effects =
        Effects(Run({QStringLiteral("--do"), QStringLiteral("set Kbytes 70000"), QStringLiteral("--do"),
                     QStringLiteral("click OK"), QStringLiteral("prefs"), QStringLiteral("cache")}));
    // The size is stored in two 16-bit halves: 70000 = 1 * 65536 + 4464, so Size gets 4464 and
    // Size H gets 1.
    const qsizetype size = effects.indexOf("pref Disk Cache|Size=4464");
    ASSERT_GE(size, 0);
    EXPECT_EQ(effects.value(size + 1), "pref Disk Cache|Size H=1");
    EXPECT_TRUE(effects.contains("pref Disk Cache|Docs Modification=2"));
    EXPECT_TRUE(effects.contains("commit"));
    EXPECT_TRUE(Stored().contains("\nSize H=1\n"));
    const QList<QByteArray> emptied = Effects(Run({QStringLiteral("--do"), QStringLiteral("click \"&Empty now\""),
                                                   QStringLiteral("prefs"), QStringLiteral("cache")}));
    // Element 0 is the step itself, so the call is its direct effect and needs no OK. The run ends
    // without a commit because no setting was changed.
    EXPECT_EQ(emptied.value(1), "call EmptyDiskCache");
    EXPECT_FALSE(emptied.contains("commit"));
}

TEST_F(PrefsUiToolTest, ProxyServerTypedIsStoredNormalisedWithoutItsPassword)
{
    // The stored server carries a user name and a password, which the page must show and write
    // back without. Key names match regardless of case: "FTP Server" is read here and "FTP server"
    // is written.
    Store("[Proxy]\nFTP Server=user:secret@ftp-proxy.example:21\nUse FTP=1\n");
    const QList<QByteArray> dump = Run({QStringLiteral("prefs"), QStringLiteral("proxyserver")});
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const QByteArray& line) {
        return line.trimmed() == "edit ftp \"\" enabled=1 value=\"ftp-proxy.example:21\"";
    }));
    // The box is ticked before the address is entered, since a step on a disabled control has no
    // effect. The address loses its scheme and final slash and is put in lower case, giving
    // proxy.example:8080.
    const QList<QByteArray> effects =
        Effects(Run({QStringLiteral("--do"), QStringLiteral("set H&TTP 1"), QStringLiteral("--do"),
                     QStringLiteral("set @http HTTP://Proxy.Example:8080/"), QStringLiteral("--do"),
                     QStringLiteral("click OK"), QStringLiteral("prefs"), QStringLiteral("proxyserver")}));
    EXPECT_TRUE(effects.contains("pref Proxy|Use HTTP=1"));
    EXPECT_TRUE(effects.contains("pref Proxy|HTTP server=proxy.example:8080"));
    EXPECT_TRUE(effects.contains("pref Proxy|FTP server=ftp-proxy.example:21"));
    // The old FTP line had the password in the file, so this also proves that OK replaced that
    // line and did not just add a new one.
    EXPECT_FALSE(Stored().contains("secret"));
}

struct ToolDialogCase {
    // Serves both as the tool's argument and as the test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* dialog;
    const char* caption;
};

class PageDialogToolTest : public PrefsUiToolTest, public ::testing::WithParamInterface<ToolDialogCase> {};

// Runs the tool twice for each dialog: once without steps to find the caption in the dump, and
// once with Cancel to see that nothing is written or committed.
TEST_P(PageDialogToolTest, DumpsItsPageAndCancelStoresNothing)
{
    const QList<QByteArray> dump = Run({QStringLiteral("dialog"), QString::fromLatin1(GetParam().dialog)});
    // These dialogs print "-" in the place where the appearance dialog prints its name. The
    // closing quote keeps a longer caption from matching.
    const QByteArray head = QByteArray("dialog - \"") + GetParam().caption + "\"";
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [&](const QByteArray& line) { return line.startsWith(head); }))
        << dump.join('\n').toStdString();
    const QList<QByteArray> effects = Effects(Run({QStringLiteral("--do"), QStringLiteral("click Cancel"),
                                                   QStringLiteral("dialog"), QString::fromLatin1(GetParam().dialog)}));
    EXPECT_TRUE(effects.contains("result 0"));
    // An edit is not needed here: OK on an unchanged page still writes its keys, as the language
    // test shows, so a Cancel that behaved like OK would be caught.
    for (const QByteArray& line : effects)
        EXPECT_FALSE(line.startsWith("pref ") || line.startsWith("commit")) << line.constData();
}

const ToolDialogCase kToolDialogCases[] = {
    {"CacheDialog", "Cache"},
    {"NameCompletionDialog", "Name completion"},
    {"MultimediaDialog", "Multimedia"},
    {"ProxyServerConfigurationDialog", "Proxy server preferences"},
    {"PersonalInformationDialog", "Personal information"},
};

INSTANTIATE_TEST_SUITE_P(PageDialogs, PageDialogToolTest, ::testing::ValuesIn(kToolDialogCases),
                         [](const auto& info) { return std::string(info.param.dialog); });

// The dialog returns its fields to the caller as answers instead of storing them, so a result of 1
// comes with no "pref" line at all.
TEST_F(PrefsUiToolTest, PersonalInformationDialogHandsTheFieldsBack)
{
    const QList<QByteArray> effects = Effects(
        Run({QStringLiteral("--do"), QStringLiteral("set \"&First name\" Ada"), QStringLiteral("--do"),
             QStringLiteral("set \"Special &3\" third text"), QStringLiteral("--do"), QStringLiteral("click OK"),
             QStringLiteral("dialog"), QStringLiteral("PersonalInformationDialog")}));
    const qsizetype result = effects.indexOf("result 1");
    ASSERT_GE(result, 0);
    EXPECT_EQ(effects.value(result + 1), "answer field 0 \"Ada\"");
    // Directly after field 0 comes field 12, so the fields left untouched in between are not
    // reported.
    EXPECT_EQ(effects.value(result + 2), "answer field 12 \"third text\"");
    for (const QByteArray& line : effects)
        EXPECT_FALSE(line.startsWith("pref ")) << line.constData();
}

}  // namespace
}  // namespace tirel::test
