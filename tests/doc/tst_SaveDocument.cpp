// tests/doc/tst_SaveDocument.cpp
// Saving a loaded page with its inline files: local names, and tirel-parse save against a python3 peer.
#include "core/viewers/ContentType.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/save/DocumentSaver.h"
#include "tests/net/PeerProcess.h"
#include "tests/support/TestNames.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using tirel::test::NameFromText;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& text)
{
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    std::ofstream(path, std::ios::binary) << text;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Files(const std::string& directory)
{
    std::map<std::string, std::string> files;
    const QDir dir(QString::fromStdString(directory));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name.toStdString()] = ReadWhole(directory + "/" + name.toStdString());
    return files;
}

// A umask of 022 for one test, the old one back after it.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

struct NameCase {
    const char* address;
    int contentType;
    const char* name;
};

const NameCase kNameCases[] = {
    {"http://h/pics/my_logo-2.gif", ContentGif, "my_logo-.gif"},
    {"http://h/pics/", ContentGif, "00000000.gif"},
    {"nothing", ContentJpeg, "00000000.jpg"},
    {"http://h/x.tar.gz", ContentUnknown, "x0000000.gz"},
    {"http://h/page.shtml5", ContentUnknown, "page0000.txt"},
    // The text after the last '.' holds a '/': it would lead out of the folder.
    {"http://h/a.b/c", ContentUnknown, "c0000000.txt"},
    {"http://h/a.b/c", ContentHtml, "c0000000.htm"},
    {"http://h/img.cgi?id=5", ContentUnknown, "img00000.txt"},
    {"http://h/a.", ContentUnknown, "a0000000."},
    {"http://h/s.css", ContentCss, "s0000000.css"},
    {"http://h/w.wbmp", ContentWbmp, "w0000000.wbmp"},
    {"http://h/j.cgi", ContentJavaScript, "j0000000.js"},
    {"http://h/p.gif", ContentPng, "p0000000.png"},
    {"http://h/LongFileName123.Xyz", ContentUnknown, "LongFile.Xyz"},
    {"http://h/a_b-c9.png", ContentPng, "a_b-c900.png"},
    // Only single joiners join, and only between letters and digits.
    {"http://h/x--y.js", ContentJavaScript, "x0000000.js"},
    {"http://h/_x1.js", ContentJavaScript, "00000000.js"},
    {"http://h/x_.js", ContentJavaScript, "x0000000.js"},
    {"http://h/..%2F..%2Fetc.gif", ContentGif, "00000000.gif"},
};

class LocalFileNameCase : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocalFileNameCase, GivesTheShortName)
{
    EXPECT_EQ(LocalFileName(GetParam().address, GetParam().contentType), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Names, LocalFileNameCase, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return NameFromText(info.param.address) + "_type_" +
                                 std::to_string(info.param.contentType);
                         });

TEST(MakeLocalFileName, AdvancesTheEighthCharacterWhileTheNameExists)
{
    const UmaskGuard mask(022);
    QTemporaryDir dir;
    const std::string directory = dir.path().toStdString() + "/";
    const char* expected[] = {"my_logo-.gif", "my_logo0.gif", "my_logo1.gif", "my_logo2.gif",
                              "my_logo3.gif", "my_logo4.gif", "my_logo5.gif", "my_logo6.gif",
                              "my_logo7.gif", "my_logo8.gif", "my_logo9.gif", "my_logoA.gif"};
    for (const char* name : expected) {
        std::string made;
        ASSERT_TRUE(MakeLocalFileName(directory, "http://h/pics/my_logo-2.gif", ContentGif, made));
        EXPECT_EQ(made, name);
        struct stat info;
        ASSERT_EQ(::stat((directory + made).c_str(), &info), 0);
        EXPECT_EQ(info.st_size, 0);
        // The mode a file made with fopen "w" gets.
        EXPECT_EQ(info.st_mode & 0777, 0644u) << made;
    }

    // 'Z' carries into the character before it.
    WriteWhole(directory + "my_logoZ.gif", "taken");
    std::string made;
    ASSERT_TRUE(MakeLocalFileName(directory, "http://h/my_logoZ", ContentGif, made));
    EXPECT_EQ(made, "my_logp0.gif");
    EXPECT_EQ(ReadWhole(directory + "my_logoZ.gif"), "taken");
}

TEST(MakeLocalFileName, StopsWhereAnotherTryCannotHelp)
{
    QTemporaryDir dir;
    const std::string directory = dir.path().toStdString() + "/";
    std::string made;
    // A base that has run through every name.
    WriteWhole(directory + "ZzZzZzZz.gif", "taken");
    EXPECT_FALSE(MakeLocalFileName(directory, "http://h/ZzZzZzZz", ContentGif, made));
    // A failure other than an existing name.
    EXPECT_FALSE(MakeLocalFileName(directory + "missing/", "http://h/a.gif", ContentGif, made));
    EXPECT_EQ(Files(dir.path().toStdString()).size(), 1u);
}

TEST(FindTokenAttribute, FindsTheFirstWithTheCode)
{
    const char* text = "a.gif b.gif c.html";
    TokenAttribute attributes[4];
    attributes[0] = {ATTR_SRC, text, 5, nullptr, 0};
    attributes[1] = {ATTR_SRC, text + 6, 5, nullptr, 0};
    attributes[2] = {ATTR_HREF, text + 12, 6, nullptr, 0};
    const char* value = nullptr;
    int32_t length = -1;
    ASSERT_TRUE(FindTokenAttribute(ATTR_SRC, attributes, value, length));
    EXPECT_EQ(std::string(value, length), "a.gif");
    ASSERT_TRUE(FindTokenAttribute(ATTR_HREF, attributes, value, length));
    EXPECT_EQ(std::string(value, length), "c.html");
    EXPECT_FALSE(FindTokenAttribute(ATTR_BACKGROUND, attributes, value, length));
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(SaveDocumentWithInlines, DoesNothingForAPageStillLoadingOrWithoutData)
{
    UrlRegistry registry;
    QTemporaryDir dir;
    const std::string target = dir.path().toStdString() + "/page.html";
    const Url page = registry.GetUrl("http://127.0.0.1/page.html");
    // Not loaded: no data to read.
    EXPECT_EQ(SaveDocumentWithInlines(page, target.c_str()), 0);
    page.GetRep()->SetLoadStatus(URL_LOADING);
    EXPECT_EQ(SaveDocumentWithInlines(page, target.c_str()), 0);
    EXPECT_EQ(SaveDocumentWithInlines(page, nullptr), 0);
    EXPECT_EQ(SaveDocumentWithInlines(Url(), target.c_str()), 0);
    EXPECT_TRUE(Files(dir.path().toStdString()).empty());
}

// tirel-parse save against the save fixture serving a folder.
class SaveTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_site.isValid());
        ASSERT_TRUE(m_root.isValid());
        m_out = m_root.path().toStdString() + "/out";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_out)));
        ASSERT_TRUE(m_server.StartFixture(QStringLiteral("save_server.py"), {m_site.path()}));
    }

    std::string Address(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_server.Port()) + path;
    }
    void Serve(const std::string& path, const std::string& body)
    {
        WriteWhole(m_site.path().toStdString() + path, body);
    }

    // Runs the tool in the root folder and answers its output.
    std::string RunSave(const QStringList& settings, const std::string& target,
                        const std::vector<std::string>& addresses)
    {
        QStringList arguments {QStringLiteral("save")};
        for (const QString& setting : settings)
            arguments << QStringLiteral("--set") << setting;
        arguments << QString::fromStdString(target);
        for (const std::string& address : addresses)
            arguments << QString::fromStdString(address);
        QProcess process;
        process.setWorkingDirectory(m_root.path());
        process.start(QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-parse/tirel-parse"), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    // Nothing but the out folder in the root: no file was made outside it.
    void ExpectOnlyTheOutFolder() const
    {
        const QDir root(m_root.path());
        EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList {QStringLiteral("out")});
    }

    QTemporaryDir m_site;
    QTemporaryDir m_root;
    std::string m_out;
    tirel::test::PeerProcess m_server;
};

// One stretch of the page: its source and how it is saved by default, with the "Frames"
// preference off and with "Scripting" off (empty: as by default).
struct Piece {
    std::string source;
    std::string saved;
    std::string framesOff;
    std::string scriptingOff;
};

struct SettingsCase {
    const char* name;
    const char* setting;  // null: default preferences
    const char* missingFile;
};

const SettingsCase kSettingsCases[] = {
    {"default_preferences", nullptr, nullptr},
    {"frames_off", "Extensions|Frames=0", "f0000000.htm"},
    {"scripting_off", "Extensions|Scripting=0", "j0000000.js"},
};

class SaveToolSettings : public SaveTool, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SaveToolSettings, SavesThePageWithItsInlineFiles)
{
    const SettingsCase& run = GetParam();
    const std::string self = Address("/big.html");
    const std::string block = "<img src=\"pics/my_logo-2.gif\" alt=\"the same picture\"><a href=\"b.html#n\" "
                              "title=\"the next page\"></a>";
    const std::string savedBlock = "<img src=\"my_logo-.gif\" alt=\"the same picture\"><a href=\"" +
        Address("/b.html#n") + "\" title=\"the next page\"></a>";
    std::vector<Piece> pieces = {
        {"<html><head><title>saved</title>\r\n", "<html><head><title>saved</title>\r\n", "", ""},
        {"<link rel=stylesheet href=\"s.css\">\n", "<link rel=stylesheet href=\"s0000000.css\">\n", "", ""},
        // The script's text is copied as it is, whatever it holds.
        {"<script src=\"j.js\">var s = \"<img src='pics/my_logo-2.gif'>\";</script>\n",
         "<script src=\"j0000000.js\">var s = \"<img src='pics/my_logo-2.gif'>\";</script>\n", "",
         "<script src=\"j.js\">var s = \"<img src='pics/my_logo-2.gif'>\";</script>\n"},
        {"</head><body background=\"back.jpg\" text=black>\n", "</head><body background=\"back0000.jpg\" text=black>\n",
         "", ""},
        {"<bgsound src=bg.wav loop=2>\n", "<bgsound src=bg000000.wav loop=2>\n", "", ""},
        {"<a name=top href=\"#top\">top</a> <a href=\"big.html#end\">self</a> <a href='b.html'>b</a>\n",
         "<a name=top href=\"#top\">top</a> <a href=\"#end\">self</a> <a href='" + Address("/b.html") + "'>b</a>\n", "",
         ""},
        {"<a href=\"http://user:secret@127.0.0.1:" + std::to_string(m_server.Port()) + "/private/\">in</a>\n",
         "<a href=\"http://user@127.0.0.1:" + std::to_string(m_server.Port()) + "/private/\">in</a>\n", "", ""},
        {"<a href=\"q?a=1&amp;b=2\">q</a> <a href=\"javascript:go()\">go</a>\n",
         "<a href=\"" + Address("/q?a=1&amp;b=2") + "\">q</a> <a href=\"javascript:go()\">go</a>\n", "", ""},
        {"<img src=\"pics/my_logo-2.gif\"><img src=\"other/my_logo-2.gif\"><img src=\"third/my_logo-2.gif\">\n",
         "<img src=\"my_logo-.gif\"><img src=\"my_logo0.gif\"><img src=\"my_logo1.gif\">\n", "", ""},
        // Not loaded, failed, and data that does not decode: the references stay.
        {"<img src=\"pics/\"> <img src=\"never.gif\"> <img src=\"cut.gif\"> <img src=\"broken.gif\"> "
         "<img src=\"zipped.gif\">\n",
         "<img src=\"00000000.gif\"> <img src=\"never.gif\"> <img src=\"cut.gif\"> <img src=\"broken.gif\"> "
         "<img src=\"zipped00.gif\">\n",
         "", ""},
        {"<input type=image src=\"button.png\" name=go>\n", "<input type=image src=\"button00.png\" name=go>\n", "",
         ""},
        {"<link rel=alternate href=\"x.tar.gz\"><link rel=alternate href=\"page.shtml5\">"
         "<link rel=alternate href=\"a.b/c\">\n",
         "<link rel=alternate href=\"x0000000.gz\"><link rel=alternate href=\"page0000.txt\">"
         "<link rel=alternate href=\"c0000000.txt\">\n",
         "", ""},
        {"<frame src=\"f.html\">\n", "<frame src=\"f0000000.htm\">\n", "<frame src=\"f.html\">\n", ""},
        {"<noframes><img src=\"other/my_logo-2.gif\"><a href=\"b.html\">b</a></noframes>\n",
         "<noframes><img src=\"other/my_logo-2.gif\"><a href=\"b.html\">b</a></noframes>\n",
         "<noframes><img src=\"my_logo0.gif\"><a href=\"" + Address("/b.html") + "\">b</a></noframes>\n", ""},
    };
    // Longer than two reader buffers, every byte in a tag: the buffer ends cut tags.
    for (int i = 0; i < 1500; ++i)
        pieces.push_back({block, savedBlock, "", ""});
    const std::vector<Piece> tail = {
        {"\n<base href=\"" + Address("/sub/") + "\" target=main>\n", "\n\n", "", ""},
        {"<img src=\"pic.gif\"><a href=\"c.html\">c</a><a href=\"#end\">end</a>\n",
         "<img src=\"pic00000.gif\"><a href=\"" + Address("/sub/c.html") + "\">c</a><a href=\"" + Address("/sub/#end") +
             "\">end</a>\n",
         "", ""},
        {"<map><area href=\"d.html\" shape=rect coords=\"0,0,1,1\"></map></body></html>\n",
         "<map><area href=\"" + Address("/sub/d.html") + "\" shape=rect coords=\"0,0,1,1\"></map></body></html>\n", "",
         ""},
    };
    pieces.insert(pieces.end(), tail.begin(), tail.end());

    std::string source;
    std::string saved;
    for (const Piece& piece : pieces) {
        source += piece.source;
        const std::string runName = run.name;
        const std::string& changed = runName == "frames_off" ? piece.framesOff
            : runName == "scripting_off"                     ? piece.scriptingOff
                                                             : piece.saved;
        saved += changed.empty() ? piece.saved : changed;
    }
    ASSERT_GT(source.size(), 2 * UrlDataReader::kBufferSize);
    Serve("/big.html", source);
    const std::string frame = "<p><img src=\"pics/my_logo-2.gif\"><a href=\"big.html#top\">up</a>"
                              "<a href=\"f.html#x\">here</a></p>\n";
    Serve("/f.html", frame);
    const std::map<std::string, std::string> resources = {
        {"/s.css", "p { color: red }"},
        {"/j.js", "var x = 1;"},
        {"/back.jpg", "JPEG-back"},
        {"/bg.wav", "RIFF-sound"},
        {"/pics/my_logo-2.gif", "GIF89a-one"},
        {"/other/my_logo-2.gif", "GIF89a-two"},
        {"/third/my_logo-2.gif", "GIF89a-three"},
        {"/button.png", "PNG-button"},
        {"/x.tar.gz", "tar-bytes"},
        {"/page.shtml5", "shtml"},
        {"/a.b/c", "c-bytes"},
        {"/sub/pic.gif", "GIF89a-sub"},
    };
    std::vector<std::string> addresses = {self,
                                          Address("/f.html"),
                                          Address("/pics/"),
                                          Address("/cut.gif"),
                                          Address("/broken.gif"),
                                          Address("/zipped.gif")};
    for (const auto& [path, body] : resources) {
        Serve(path, body);
        addresses.push_back(Address(path));
    }
    QStringList settings;
    if (run.setting)
        settings << QString::fromLatin1(run.setting);
    EXPECT_EQ(RunSave(settings, "out/page.html", addresses), "result 1\n");

    std::map<std::string, std::string> expected = {
        {"s0000000.css", "p { color: red }"},
        {"j0000000.js", "var x = 1;"},
        {"back0000.jpg", "JPEG-back"},
        {"bg000000.wav", "RIFF-sound"},
        {"my_logo-.gif", "GIF89a-one"},
        {"my_logo0.gif", "GIF89a-two"},
        {"my_logo1.gif", "GIF89a-three"},
        {"00000000.gif", "GIF89a-directory"},
        {"zipped00.gif", "GIF89a-zipped"},
        {"button00.png", "PNG-button"},
        {"x0000000.gz", "tar-bytes"},
        {"page0000.txt", "shtml"},
        {"c0000000.txt", "c-bytes"},
        {"pic00000.gif", "GIF89a-sub"},
        {"f0000000.htm",
         "<p><img src=\"my_logo-.gif\"><a href=\"" + Address("/big.html#top") +
             "\">up</a><a href=\"#x\">here</a></p>\n"},
    };
    if (run.missingFile)
        expected.erase(run.missingFile);
    std::map<std::string, std::string> files = Files(m_out);
    const std::string page = files["page.html"];
    files.erase("page.html");
    EXPECT_EQ(files, expected);
    EXPECT_EQ(page.size(), saved.size());
    // The first difference, for a readable failure.
    size_t at = 0;
    while (at < page.size() && at < saved.size() && page[at] == saved[at])
        ++at;
    EXPECT_EQ(at, std::max(page.size(), saved.size())) << "saved: " << page.substr(at > 40 ? at - 40 : 0, 120)
                                                       << "\nwanted: " << saved.substr(at > 40 ? at - 40 : 0, 120);
    ExpectOnlyTheOutFolder();
}

INSTANTIATE_TEST_SUITE_P(Preferences, SaveToolSettings, ::testing::ValuesIn(kSettingsCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

TEST_F(SaveTool, SavesLocalFilesAndPlainTextAsTheyAre)
{
    const std::string text = "<img src=\"pics/my_logo-2.gif\"> <a href=\"b.html\">b</a>\n";
    Serve("/pics/my_logo-2.gif", "GIF89a-one");
    Serve("/notes.txt", text);
    const std::string local = m_root.path().toStdString() + "/local.html";
    WriteWhole(local, "<img src=\"" + Address("/pics/my_logo-2.gif") + "\"> " + text);
    const std::string image = Address("/pics/my_logo-2.gif");
    EXPECT_EQ(RunSave({}, "out/notes.html", {Address("/notes.txt"), image}), "result 1\n");
    EXPECT_EQ(RunSave({}, "out/local.html", {"file://localhost" + local, image}), "result 1\n");
    const std::map<std::string, std::string> expected = {{"notes.html", text}, {"local.html", ReadWhole(local)}};
    EXPECT_EQ(Files(m_out), expected);
}

TEST_F(SaveTool, FramesetsThatNameEachOtherEnd)
{
    Serve("/top.html", "<frameset cols=\"50%,50%\"><frame src=\"left.html\"><frame src=\"right.html\"></frameset>\n");
    Serve("/left.html", "<frameset><frame src=\"top.html\"><frame src=right.html></frameset>\n");
    Serve("/right.html", "<frameset><frame src=\"left.html\"><frame src=\"right.html#me\"></frameset>\n");
    EXPECT_EQ(RunSave({}, "out/index.html", {Address("/top.html"), Address("/left.html"), Address("/right.html")}),
              "result 1\n");
    const std::map<std::string, std::string> expected = {
        {"index.html",
         "<frameset cols=\"50%,50%\"><frame src=\"left0000.htm\"><frame src=\"right000.htm\"></frameset>\n"},
        {"left0000.htm", "<frameset><frame src=\"index.html\"><frame src=right000.htm></frameset>\n"},
        {"right000.htm", "<frameset><frame src=\"left0000.htm\"><frame src=\"right000.htm\"></frameset>\n"},
    };
    EXPECT_EQ(Files(m_out), expected);
    ExpectOnlyTheOutFolder();
}

TEST_F(SaveTool, RewritesFramesSixteenLevelsDeep)
{
    // Level n is the page "dX.html" with X the n-th letter; its local name is "dX000000.htm".
    auto page = [](int level) { return std::string("d") + static_cast<char>('a' + level); };
    auto local = [&](int level) { return page(level) + "000000.htm"; };
    std::vector<std::string> addresses;
    for (int level = 0; level <= 18; ++level) {
        Serve("/" + page(level) + ".html", "<frame src=\"" + page(level + 1) + ".html\">");
        addresses.push_back(Address("/" + page(level) + ".html"));
    }
    EXPECT_EQ(RunSave({}, "out/page.html", addresses), "result 1\n");
    std::map<std::string, std::string> expected = {{"page.html", "<frame src=\"" + local(1) + "\">"}};
    for (int level = 1; level < 16; ++level)
        expected[local(level)] = "<frame src=\"" + local(level + 1) + "\">";
    // The frame of level 17 keeps its reference.
    expected[local(16)] = "<frame src=\"" + page(17) + ".html\">";
    EXPECT_EQ(Files(m_out), expected);
}

struct RefusedCase {
    const char* name;
    const char* target;
    const char* path;  // the page's path on the peer; null: an address nothing answers
};

const RefusedCase kRefusedCases[] = {
    {"target_without_slash", "page.html", "/page.html"},
    {"target_naming_a_folder", "out/", "/page.html"},
    {"page_that_did_not_load", "out/page.html", nullptr},
};

class SaveToolRefused : public SaveTool, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveToolRefused, WritesNothing)
{
    Serve("/page.html", "<img src=\"a.gif\">");
    Serve("/a.gif", "GIF89a");
    // Port 1 of the loopback address: nothing listens there.
    const std::string page = GetParam().path ? Address(GetParam().path) : "http://127.0.0.1:1/page.html";
    EXPECT_EQ(RunSave({}, GetParam().target, {page, Address("/a.gif")}), "result 0\n");
    EXPECT_TRUE(Files(m_out).empty());
    ExpectOnlyTheOutFolder();
}

INSTANTIATE_TEST_SUITE_P(BadInput, SaveToolRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(SaveTool, KeepsAnOldTargetWhenThePageCannotBeWritten)
{
    Serve("/page.html", "<p>new</p>");
    const std::string target = m_out + "/page.html";
    WriteWhole(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(RunSave({}, "out/page.html", {Address("/page.html")}), "result 0\n");
    const std::map<std::string, std::string> expected = {{"page.html", "old"}};
    EXPECT_EQ(Files(m_out), expected);

    // Writable again, it is replaced whole and keeps its mode.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(RunSave({}, "out/page.html", {Address("/page.html")}), "result 1\n");
    EXPECT_EQ(ReadWhole(target), "<p>new</p>");
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
