// tests/core/tst_TextUtilities.cpp
// Tokens, trimming, URL extensions, the user agent, mail commands, directory paths and save names.
#include "core/prefs/CoreSettings.h"
#include "core/text/TextUtilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Runs C-style text functions against tables of inputs and expected results, with the wrappers
// Tokens and Make turning buffers and output arguments into strings that gtest can compare.
// Functions that work in place get a fresh mutable copy for each case. The user agent and sound
// tests feed preferences through an object registered with CoreSettings::Install, which outlives a
// single test, so it has to be taken out again afterwards. The user agent code also keeps a cache,
// which the fixture clears around each of its tests. Only the directory test creates files, inside
// a temporary directory.
std::vector<std::string> Tokens(const char* input, const char* separators)
{
    // NextToken takes a writable char pointer, so the literal is copied first. The position and
    // end variables below carry the scan from one call to the next.
    std::string text = input;
    std::vector<std::string> tokens;
    int position = 0;
    bool end = false;
    // The cap of 100 calls turns a scan that fails to set end into a failed comparison instead of
    // a hang.
    for (int guard = 0; guard < 100; ++guard) {
        char* token = NextToken(text.data(), separators, position, end);
        // The end flag comes with a null token, on the call after the last real token, so it is
        // tested before the push; a std::string cannot be built from null.
        if (end) {
            EXPECT_EQ(token, nullptr);
            break;
        }
        tokens.push_back(token);
    }
    return tokens;
}

TEST(TextUtilities, NextToken)
{
    using V = std::vector<std::string>;
    // Two separators in a row enclose an empty token, but a separator at the very end adds none:
    // "a;;b" gives three tokens and "a;b;" gives two. By the same rule ";" gives one empty token
    // and "" gives none.
    EXPECT_EQ(Tokens("a;;b", ";"), (V {"a", "", "b"}));
    EXPECT_EQ(Tokens("a;b;", ";"), (V {"a", "b"}));
    EXPECT_EQ(Tokens("type|other|", "|"), (V {"type", "other"}));
    EXPECT_EQ(Tokens("/usr/lib\n/opt/x;y\tz", "\n\t;"), (V {"/usr/lib", "/opt/x", "y", "z"}));
    EXPECT_EQ(Tokens("", ";"), V {});
    EXPECT_EQ(Tokens(";", ";"), V {""});
    int position = 0;
    bool end = false;
    // Null text ends the scan on the first call, so a caller's loop needs no check of its own.
    EXPECT_EQ(NextToken(nullptr, ";", position, end), nullptr);
    EXPECT_TRUE(end);
}

TEST(TextUtilities, TrimInPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  a b \t\r\n", "a b"}, {"x", "x"}, {"   ", ""}, {"", ""}, {"\tlead", "lead"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        TrimInPlace(text.data());
        // The comparison goes through c_str() because trimming changes the characters but not the
        // size the std::string has recorded. It also shows that the result starts at the original
        // address: "  a b" has to move to the front.
        EXPECT_STREQ(text.c_str(), out) << '"' << in << '"';
    }
    // Passes when the call returns without crashing.
    TrimInPlace(nullptr);
}

TEST(TextUtilities, UrlFileExtension)
{
    // A null expectation means there is no extension at all, while "" means that the name ends in
    // a dot, as in "name.".
    const std::pair<const char*, const char*> cases[] = {
        {"http://host/dir/file.pdf", "pdf"}, {"http://host/dir.d/file", nullptr},  // an earlier segment's dot does not count
        {"http://host/file?x=a.b", nullptr},                                       // nor a dot in the query
        {"http://host/a.tar.gz?x=1", "gz"},  {"http://host.example", nullptr},  // no '/' after the scheme
        {"file:/home/x/notes.txt", "txt"},   {"http://host/name.", ""},           {"", nullptr},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        const char* ext = UrlFileExtension(text.data());
        if (!out) {
            EXPECT_EQ(ext, nullptr) << in;
        } else {
            // This has to be an ASSERT, since the next check builds a string from the pointer. For
            // "a.tar.gz?x=1" the pointer sees "gz?x=1", and strcspn cuts it to the two characters
            // "gz".
            ASSERT_NE(ext, nullptr) << in;
            // The extension runs to the end or to the query, which is back in the text.
            EXPECT_EQ(std::string(ext, std::strcspn(ext, "?")), out);
        }
        // The argument is writable, so this makes sure the caller's URL is unchanged after the
        // call.
        EXPECT_EQ(text, in);
    }
    EXPECT_EQ(UrlFileExtension(nullptr), nullptr);
}

// Preferences whose answers are plain fields, so a test can change them after Install without
// registering the object again. An empty templ selects the built-in text, and the default version
// gives the same "4.73" that appears when no settings are installed.
struct AgentSettings : CoreSettings {
    int identity = 2;
    std::string version = "4.73";
    std::string templ;
    std::string language;
    int userAgentIdentity() const override { return identity; }
    std::string userAgentVersion() const override { return version; }
    std::string userAgentTemplate() const override { return templ; }
    std::string userAgentLanguage() const override { return language; }
};

class UserAgentTest : public ::testing::Test {
protected:
    void SetUp() override { ClearUserAgentCache(); }
    // The settings object is a local of the test body and is already destroyed when this runs, so
    // the registration has to be dropped before the next test reads a preference.
    void TearDown() override
    {
        CoreSettings::Install(nullptr);
        ClearUserAgentCache();
    }
    std::string Make(int size = 256)
    {
        // The eight extra bytes catch a small overrun inside the vector, where the length check
        // below can report it.
        std::vector<char> buffer(static_cast<size_t>(size) + 8, '#');
        const int length = MakeUserAgent(buffer.data(), size);
        EXPECT_EQ(length, static_cast<int>(std::strlen(buffer.data())));
        // The length excludes the terminator, so it has to stay below the buffer size: at most 36
        // characters for a size of 37.
        EXPECT_LT(length, size);
        return buffer.data();
    }
};

TEST_F(UserAgentTest, FromEmptyPreferences)
{
    EXPECT_EQ(Make(), "Mozilla/4.73 (Linux; U) Tirel 4.01  [en]");
    EXPECT_STREQ(GetOSName(), "Linux");
    char buffer[4];
    // A null buffer or a size of zero yields length 0, with no room even for a terminator.
    EXPECT_EQ(MakeUserAgent(nullptr, 10), 0);
    EXPECT_EQ(MakeUserAgent(buffer, 0), 0);
}

struct IdentityCase {
    int identity;
    const char* version;
    const char* expected;
};

TEST_F(UserAgentTest, FromTheIdentitySettings)
{
    AgentSettings settings;
    CoreSettings::Install(&settings);
    const IdentityCase cases[] = {
        {2, "3.0", "Mozilla/3.0 (Linux; U) Tirel 4.01  [en]"},
        {3, "5.0", "Mozilla/5.0 (Linux; U) Tirel 4.01  [en]"},
        {0, "", "Mozilla/ (Linux; U) Tirel 4.01  [en]"},
    };
    for (const IdentityCase& c : cases) {
        settings.identity = c.identity;
        settings.version = c.version;
        EXPECT_EQ(Make(), c.expected) << c.identity;
    }
}

TEST_F(UserAgentTest, TemplateFromPreferencesIsNeverAFormat)
{
    AgentSettings settings;
    CoreSettings::Install(&settings);
    // Only the first three %s are filled, with version, system and language. Later percent
    // sequences must come out as they stand, which would fail if the text were handed to a
    // printf-style function. The \xA4 byte is the mark, and it vanishes from the result.
    settings.templ = "Agent/%s (%s; %s) 100% %n %d %s%x \xA4!";
    settings.identity = 7;
    EXPECT_EQ(Make(), "Agent/4.73 (Linux; en) 100% %n %d %s%x !");
    // The template is cached until the identity changes.
    settings.templ = "Other/%s";
    EXPECT_EQ(Make(), "Agent/4.73 (Linux; en) 100% %n %d %s%x !");
    // A new identity makes the template be read again, so the text set earlier shows up only now.
    settings.identity = 8;
    EXPECT_EQ(Make(), "Other/4.73");
    // At most 100 characters of the template are used.
    settings.templ = std::string(150, 'u');
    settings.identity = 9;
    EXPECT_EQ(Make(), std::string(100, 'u'));
}

TEST_F(UserAgentTest, LanguageTextReplacesTheMarkWhenItFits)
{
    AgentSettings settings;
    CoreSettings::Install(&settings);
    // The blanks around the language are trimmed before it replaces the mark.
    settings.language = "  de ";
    EXPECT_EQ(Make(), "Mozilla/4.73 (Linux; U) Tirel 4.01 de [en]");
    // Without room for the language the mark is removed (the text with its mark fits).
    const std::string full = "Mozilla/4.73 (Linux; U) Tirel 4.01  [en]";
    // The text has 40 characters. With the mark and the terminator it needs 42 bytes, which is
    // this size; "de" in place of the mark needs 43, the size tried next.
    EXPECT_EQ(Make(static_cast<int>(full.size()) + 2), full);
    EXPECT_EQ(Make(static_cast<int>(full.size()) + 3), "Mozilla/4.73 (Linux; U) Tirel 4.01 de [en]");
}

TEST_F(UserAgentTest, SmallBufferTruncatesAndStillRemovesTheMark)
{
    EXPECT_EQ(Make(37), "Mozilla/4.73 (Linux; U) Tirel 4.01 ");  // 36 characters with the mark
    EXPECT_EQ(Make(36), "Mozilla/4.73 (Linux; U) Tirel 4.01 ");  // the mark was cut off
    EXPECT_EQ(Make(8), "Mozilla");
    EXPECT_EQ(Make(1), "");
}

struct MailCase {
    const char* program;
    const char* address;
    int result;
    std::vector<std::string> arguments;
};

TEST(TextUtilities, MailCommandIsAnArgumentList)
{
    // Where the program contains %, the address replaces it without its mailto: scheme, matched in
    // either case. Splitting the program into words does not split the address, so "x y@b" stays
    // one argument.
    const MailCase cases[] = {
        {"mutt %", "mailto:a@b.example", 1, {"mutt", "a@b.example"}},
        {"mutt %", "MAILTO:a@b.example", 1, {"mutt", "a@b.example"}},
        {"mutt % -s hi", "mailto:x y@b", 1, {"mutt", "x y@b", "-s", "hi"}},
        {"xmail --to=%", "mailto:a@b", 1, {"xmail", "--to=a@b"}},
        {"mutt %", "", 1, {"mutt", ""}},                    // the empty quoted argument
        {"mutt", "mailto:a@b", 1, {"mutt", "mailto:a@b"}},  // appended with its scheme
        {"mutt", "", 1, {"mutt"}},
        {"mutt %", "mailto:a;rm -rf ~", 1, {"mutt", "a;rm -rf ~"}},  // no shell: one argument
        {"mutt %", "mailto:-oProgram=x", 0, {}},                     // could pass for an option
        {"mutt", "-x", 0, {}},
        {"", "mailto:a@b", 0, {}},
        {nullptr, "mailto:a@b", 0, {}},
    };
    for (const MailCase& c : cases) {
        // The old entry shows that the list is replaced, not extended, and that it is emptied when
        // the command is refused.
        std::vector<std::string> arguments {"stale"};
        EXPECT_EQ(BuildMailCommand(c.program, c.address, &arguments), c.result)
            << (c.program ? c.program : "(null)") << " | " << c.address;
        EXPECT_EQ(arguments, c.arguments) << c.address;
    }
    // The argument list is optional; with null the call only reports whether a command could be
    // built.
    EXPECT_EQ(BuildMailCommand("mutt", nullptr), 1);
}

TEST(TextUtilities, MakeDirectoryPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();

    EXPECT_EQ(MakeDirectoryPath(root.c_str()), 1);  // exists already
    // Doubled and trailing slashes make no empty path components.
    EXPECT_EQ(MakeDirectoryPath((root + "/a/b//c/").c_str()), 1);
    struct stat st;
    ASSERT_EQ(::stat((root + "/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions, which must give access to the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(MakeDirectoryPath((root + "\\a\\d").c_str()), 1);  // '\' separates too
    EXPECT_TRUE(QDir(QString::fromStdString(root + "/a/d")).exists());

    // A parent that cannot be written: nothing new is left behind.
    ASSERT_EQ(::mkdir((root + "/locked").c_str(), 0500), 0);
    if (::access((root + "/locked").c_str(), W_OK) != 0) {  // root may write anywhere
        EXPECT_EQ(MakeDirectoryPath((root + "/locked/x/y").c_str()), 0);
        EXPECT_FALSE(QDir(QString::fromStdString(root + "/locked/x")).exists());
    }
    // A file in the way fails, and the directories made before it are removed.
    QFile file(QString::fromStdString(root + "/new/file"));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "/new")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The walk creates "made", steps back through "..", and then meets a regular file where it
    // needs a directory. The rollback must remove "made" but leave "new" and its file, which were
    // there before the call.
    EXPECT_EQ(MakeDirectoryPath((root + "/made/../new/file/sub").c_str()), 0);
    EXPECT_FALSE(QDir(QString::fromStdString(root + "/made")).exists());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(root + "/new/file")));
    ::chmod((root + "/locked").c_str(), 0700);

    EXPECT_EQ(MakeDirectoryPath(""), 0);
    EXPECT_EQ(MakeDirectoryPath(nullptr), 0);
}

struct SoundSettings : CoreSettings {
    bool enabled = true;
    bool soundsEnabled() const override { return enabled; }
};

// The second argument overrides the disabled preference but not a missing name: null is refused
// even with true.
TEST(TextUtilities, CanPlaySound)
{
    SoundSettings settings;
    CoreSettings::Install(&settings);
    EXPECT_TRUE(CanPlaySound("ding.wav", false));
    EXPECT_FALSE(CanPlaySound("", false));
    EXPECT_FALSE(CanPlaySound(nullptr, true));
    settings.enabled = false;
    EXPECT_FALSE(CanPlaySound("ding.wav", false));
    EXPECT_TRUE(CanPlaySound("ding.wav", true));
    // No fixture cleans up here, so the local object is unregistered by hand before it goes out of
    // scope. The checks above are EXPECTs, which do not return early and skip this line.
    CoreSettings::Install(nullptr);
}

struct SaveCase {
    const char* url;
    const char* name;
    const char* extension;  // the filter's pattern extension; null for an empty filter
};

TEST(TextUtilities, SaveFileNameAndFilter)
{
    // The name is cut at its first dot and to eight characters, and the extension is taken after
    // the last dot and cut to three; jpeg and JPE both become jpg. Thus "averyverylongname.html"
    // gives "averyver.htm".
    const SaveCase cases[] = {
        {"http://host/archives/readme.textfile.jpeg?x=1", "readme.jpg", "jpg"},
        {"http://host/pics/Photo.JPE", "Photo.jpg", "jpg"},
        {"http://host/docs/averyverylongname.html", "averyver.htm", "htm"},
        {"ftp://host/pub/archive.tar.gz", "archive.gz", "gz"},
        {"file:C:\\dir\\report.pdf;type=i", "report.pdf", "pdf"},
        {"http://host/dir/", "", nullptr},    // no name
        {"http://host/README", "", nullptr},  // no extension
        {"http://host/name.", "", nullptr},
        {"http://host/.profile", "", nullptr},  // no name before the dot
        {"notes.txt", "notes.txt", "txt"},
    };
    for (const SaveCase& c : cases) {
        // The filler shows that both buffers are overwritten even when the result is empty.
        // Fourteen bytes hold the longest name, 8 + 1 + 3 characters and a terminator.
        char name[14] = "junk";
        char filter[14] = "junk";
        SaveFileName(c.url, name, sizeof name, filter, sizeof filter);
        EXPECT_STREQ(name, c.name) << c.url;
        if (c.extension) {
            const std::string pattern = std::string("*.") + c.extension;
            // The filter holds the pattern twice, each with its terminator, then one more null to
            // close the list. For "*.jpg" that is 5 * 2 + 3 = 13 bytes, so the length is given
            // explicitly to read past the embedded nulls.
            EXPECT_EQ(std::string(filter, pattern.size() * 2 + 3), pattern + '\0' + pattern + '\0' + '\0') << c.url;
        } else {
            EXPECT_EQ(filter[0], '\0') << c.url;
        }
    }
    const std::string longName = "http://host/" + std::string(260, 'a') + ".txt";
    char name[14], filter[14];
    SaveFileName(longName.c_str(), name, sizeof name, filter, sizeof filter);
    EXPECT_STREQ(name, "");
    // "readme.jpg" needs 11 bytes, and a buffer of 5 gets an empty name rather than a cut one.
    SaveFileName("http://host/readme.jpeg", name, 5, filter, sizeof filter);  // too small: empty
    EXPECT_STREQ(name, "");
}

}  // namespace
