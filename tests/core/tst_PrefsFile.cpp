// tests/core/tst_PrefsFile.cpp
// The layered store: read order of the four layers, refused writes, and what a commit writes.
#include "core/prefs/PrefsFile.h"
#include "tests/support/TestNames.h"

#include "core/prefs/IniFile.h"
#include "core/files/SavePolicy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

// TIREL_TEST_DATA must expand to a string literal, because it is joined to the next literal at
// compile time. The final slash lets a bare file name be appended.
const QString DataDir = QStringLiteral(TIREL_TEST_DATA "/prefsfile/");

// A file that cannot be opened gives the text "<missing>", so a comparison tells it apart from an
// empty file and the failure message shows which it was.
std::string ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Gives 0 when stat fails. A file replaced by renaming a new one over it gets another inode even
// if the bytes are equal, so this detects rewrites that ReadText cannot.
ino_t Inode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A store over copies of the fixture files; the user file lives in a
// temporary folder because commits rewrite it.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        userPath = dir.filePath("tirel.ini");
        ASSERT_TRUE(QFile::copy(DataDir + "user.ini", userPath));
        // QFile::copy carries the permissions over, so a read-only fixture would give a read-only
        // copy, and a commit refuses to write such a file.
        QFile::setPermissions(userPath, QFile::ReadOwner | QFile::WriteOwner);
        Open();
    }

    // The new store is built first, then the assignment destroys the old one, whose destructor
    // commits what is pending. LoadAll comes after that, so it reads the file as the old store
    // left it.
    void Open()
    {
        store = std::make_unique<PrefsFile>();
        store->SetUserPath(QFile::encodeName(userPath).constData());
        store->SetGlobalPath(QFile::encodeName(DataDir + "global.ini").constData());
        store->SetFixedPath(QFile::encodeName(DataDir + "fixed.ini").constData());
        store->LoadAll();
    }

    // Declared before the store on purpose: members are destroyed in reverse order, so the store's
    // last commit still finds its folder.
    QTemporaryDir dir;
    QString userPath;
    std::unique_ptr<PrefsFile> store;
};

struct LayerCase {
    const char* section;
    const char* key;
    const char* expected;  // null: no layer has it
};

// GoogleTest finds this by argument-dependent lookup and prints the section and key of a failing
// case instead of the raw bytes of the struct.
void PrintTo(const LayerCase& c, std::ostream* os)
{
    *os << c.section << "|" << c.key;
}

// The base fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PrefsFileLayerTest : public PrefsFileTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PrefsFileLayerTest, ReadsFirstLayerThatHasTheKey)
{
    // Changes over a key that the user and global files also set.
    ASSERT_EQ(store->WriteString("Look", "Colour", "green"), 1);
    // The fixed layer holds Net/Timeout, so the write is refused with 0 and the cases below must
    // still read 60, not 50.
    EXPECT_EQ(store->WriteString("Net", "Timeout", "50"), 0);
    const char* value = store->Read(GetParam().section, GetParam().key);
    if (GetParam().expected)
        EXPECT_STREQ(value, GetParam().expected);
    else
        EXPECT_EQ(value, nullptr);

    // The same answers after the user and global layers were dropped.
    store->UnloadUserAndGlobal();
    // Asked for again instead of reusing the old pointer, because the layer it may have pointed
    // into has just been dropped.
    value = store->Read(GetParam().section, GetParam().key);
    if (GetParam().expected)
        EXPECT_STREQ(value, GetParam().expected);
    else
        EXPECT_EQ(value, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PrefsFileLayerTest,
    ::testing::Values(LayerCase {"Net", "Timeout", "60"},     // fixed over user and global
                      LayerCase {"net", "TIMEOUT", "60"},     // names compare without case
                      LayerCase {"Look", "Colour", "green"},  // changes over user and global
                      LayerCase {"Net", "User Only", "u"},    // user
                      LayerCase {"Net", "Agent", "global agent"}, LayerCase {"Net", "Global Only", "g"},  // global
                      LayerCase {"Net", "NoValueFixed", nullptr},  // a fixed key without value is no value
                      LayerCase {"Net", "Missing", nullptr}, LayerCase {"Nowhere", "Timeout", nullptr}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so keys with
        // blanks such as "User Only" go through NameFromText first.
        return JoinName({NameFromText(info.param.section), NameFromText(info.param.key)});
    });

TEST_F(PrefsFileTest, FixedKeyRefusesEveryWriteAndKeepsItsValue)
{
    EXPECT_EQ(store->WriteString("Net", "Locked", "mine"), 0);
    // Another spelling and the integer path: the check for fixed keys ignores case and covers
    // WriteInt as well as WriteString.
    EXPECT_EQ(store->WriteInt("NET", "locked", 5), 0);
    EXPECT_EQ(store->DeleteKey("Net", "Locked"), 0);
    EXPECT_STREQ(store->Read("Net", "Locked"), "fixed value");
    // A refused write must leave nothing pending, or the next commit would have something to save.
    EXPECT_FALSE(store->HasChanges());

    // An entry without value in the fixed file fixes nothing for writing, but
    // the key cannot be deleted.
    EXPECT_EQ(store->WriteString("Net", "NoValueFixed", "set"), 1);
    EXPECT_STREQ(store->Read("Net", "NoValueFixed"), "set");
    EXPECT_EQ(store->DeleteKey("Net", "NoValueFixed"), 0);
}

TEST_F(PrefsFileTest, ReadsDefaultsAndNumbers)
{
    EXPECT_STREQ(store->ReadString("Net", "Missing", "dflt"), "dflt");
    // A null section is answered like a missing key, with the default, even though Timeout exists
    // under Net.
    EXPECT_STREQ(store->ReadString(nullptr, "Timeout", "dflt"), "dflt");
    EXPECT_EQ(store->ReadInt("Net", "Timeout", 7), 60);
    EXPECT_EQ(store->ReadInt("Net", "Missing", 7), 7);
    ASSERT_EQ(store->WriteString("Num", "Text", "  -12abc"), 1);
    // Leading blanks and the sign are accepted and parsing stops at the first character that is no
    // digit, so "  -12abc" gives -12.
    EXPECT_EQ(store->ReadInt("Num", "Text", 7), -12);
    ASSERT_EQ(store->WriteString("Num", "Words", "none"), 1);
    // The default is for a missing key. A value that is there but holds no number reads as 0, not
    // as 7.
    EXPECT_EQ(store->ReadInt("Num", "Words", 7), 0);
    ASSERT_EQ(store->WriteString("Num", "Huge", "99999999999999"), 1);
    // A number too large for an int is held at the upper limit, 2^31 - 1, instead of wrapping
    // round.
    EXPECT_EQ(store->ReadInt("Num", "Huge", 7), 2147483647);

    // Room for four characters and the terminator: "global agent" is cut to "glob", and the
    // returned 4 leaves the terminator out.
    char buffer[5];
    EXPECT_EQ(store->ReadStringBuf("Net", "Agent", buffer, sizeof buffer, nullptr), 4);
    EXPECT_STREQ(buffer, "glob");
    // With a null default a missing key gives an empty string. The buffer still holds "glob" from
    // the call before, so this also shows that it is overwritten.
    EXPECT_EQ(store->ReadStringBuf("Net", "Missing", buffer, sizeof buffer, nullptr), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(PrefsFileTest, RefusesValuesThatWouldBreakTheFile)
{
    // Written as it stands, the part after the line feed would be a line of its own and come back
    // as a key named Injected.
    EXPECT_EQ(store->WriteString("Net", "Agent", "a\nInjected=1"), 0);
    EXPECT_EQ(store->WriteString("Net", "Agent", "a\rb"), 0);
    // The length is passed explicitly because a plain C string would end at the zero byte and
    // arrive as the acceptable value "a".
    EXPECT_EQ(store->Write("Net", "Agent", std::string_view("a\0b", 3)), 0);
    EXPECT_EQ(store->WriteString(nullptr, "Agent", "x"), 0);
    // Section and key names are checked like values: here the key would open a section [Other],
    // and in the next call the section name would close its own header early.
    EXPECT_EQ(store->WriteString("Net", "Agent\n[Other]\nKey", "x"), 0);
    EXPECT_EQ(store->WriteInt("Net]\n[Other", "Agent", 1), 0);
    EXPECT_FALSE(store->HasChanges());
    EXPECT_STREQ(store->Read("Net", "Agent"), "global agent");
    // Nothing refused stays behind to block the next commit.
    ASSERT_EQ(store->WriteString("Net", "Agent", "mine"), 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_NE(ReadText(userPath).find("Agent=mine\n"), std::string::npos);
}

TEST_F(PrefsFileTest, CommitWithoutRealChangeLeavesFileUntouched)
{
    std::string before = ReadText(userPath);
    // Equal bytes alone would not prove that nothing was written, so the inode is compared too.
    ino_t inode = Inode(userPath);
    // The same values the user file holds, and a refused fixed key.
    ASSERT_EQ(store->WriteString("Look", "Size", "12"), 1);
    // Spelled differently from the "User Only" in the file, yet it is the same entry with the same
    // value, so it must not count as a change or alter the spelling on disk.
    ASSERT_EQ(store->WriteString("net", "user only", "u"), 1);
    EXPECT_EQ(store->WriteString("Net", "Locked", "x"), 0);
    EXPECT_TRUE(store->Commit());
    // The two accepted writes returned 1, but the commit settles them: nothing stays pending
    // although no file was written.
    EXPECT_FALSE(store->HasChanges());
    EXPECT_EQ(ReadText(userPath), before);
    EXPECT_EQ(Inode(userPath), inode);
}

TEST_F(PrefsFileTest, CommitWritesChangesAndDropsEntriesEqualToGlobal)
{
    ASSERT_EQ(store->WriteString("Look", "Colour", "green"), 1);
    ASSERT_EQ(store->WriteString("Look", "Size", "12"), 1);
    ASSERT_EQ(store->WriteString("New", "Key", "v"), 1);
    ASSERT_EQ(store->WriteString("Net", "NoValueFixed", "set"), 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasChanges());
    // The whole text is compared, so the order of entries, the blank lines and the entries left
    // out all count. A change to the layout of written files needs this fixture changed as well.
    EXPECT_EQ(ReadText(userPath), ReadText(DataDir + "user.committed.ini"));
    // The next read sees the file as written.
    EXPECT_STREQ(store->Read("Look", "Colour"), "green");
    EXPECT_STREQ(store->Read("Net", "Agent"), "global agent");
}

TEST_F(PrefsFileTest, ValueEqualToGlobalIsWrittenOverAnotherUserValue)
{
    // The user file has red and the global file blue. Leaving the new value out because it equals
    // the global one would let the old red win again, since the user layer is read first.
    ASSERT_EQ(store->WriteString("Look", "Colour", "blue"), 1);
    EXPECT_TRUE(store->Commit());
    Open();
    store->UnloadUserAndGlobal();
    // The user file now holds the global value, so it reads blue through
    // either layer, and the red user value is gone.
    EXPECT_NE(ReadText(userPath).find("Colour=blue"), std::string::npos);
    EXPECT_EQ(ReadText(userPath).find("red"), std::string::npos);
}

TEST_F(PrefsFileTest, DeleteKeyFallsBackToGlobalValue)
{
    ASSERT_EQ(store->WriteString("Look", "Colour", "green"), 1);
    // One call must take away both the pending green and the red in the user file; if either
    // stayed, the read below would not reach the global blue.
    EXPECT_EQ(store->DeleteKey("Look", "Colour"), 1);
    EXPECT_STREQ(store->Read("Look", "Colour"), "blue");
}

TEST_F(PrefsFileTest, CommitCreatesMissingUserFile)
{
    ASSERT_TRUE(QFile::remove(userPath));
    Open();
    ASSERT_EQ(store->WriteString("Net", "Agent", "mine"), 1);
    ASSERT_EQ(store->WriteString("Net", "Global Only", "g"), 1);
    EXPECT_TRUE(store->Commit());
    // An explicit write is kept even when the global file has the same value, as with Global Only.
    // The blank line before the header is part of the format, also at the top of the file.
    EXPECT_EQ(ReadText(userPath), "\n[Net]\nAgent=mine\nGlobal Only=g\n");
}

TEST_F(PrefsFileTest, FailedCommitKeepsOldFileAndChanges)
{
    std::string before = ReadText(userPath);
    ASSERT_EQ(store->WriteString("Look", "Colour", "green"), 1);
    // The folder cannot take the new file while it is write-protected; root
    // ignores permissions, so a folder stands in the file's place instead.
    QString blocked = dir.filePath("blocked");
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked/inside"));
    // Only the target path changes here. The pending green stays in the store, which is what lets
    // the same change be committed to another path below.
    store->SetUserPath(QFile::encodeName(blocked).constData());
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(store->HasChanges());
    EXPECT_STREQ(store->Read("Look", "Colour"), "green");

    // Once the file can be written, the kept changes reach it.
    store->SetUserPath(QFile::encodeName(userPath).constData());
    EXPECT_TRUE(store->Commit());
    EXPECT_NE(ReadText(userPath), before);
    EXPECT_NE(ReadText(userPath).find("Colour=green"), std::string::npos);
}

TEST_F(PrefsFileTest, DestructorCommitsPendingChanges)
{
    ASSERT_EQ(store->WriteString("New", "Key", "v"), 1);
    // Destroys the store now, so that its final commit has happened before the file is read.
    store.reset();
    EXPECT_NE(ReadText(userPath).find("\n[New]\nKey=v\n"), std::string::npos);
}

TEST_F(PrefsFileTest, EnumeratesKeysAcrossLayers)
{
    ASSERT_EQ(store->WriteString("Net", "Changed", "c"), 1);
    std::string key, value;
    std::vector<std::string> seen;
    // Passing true starts the walk and false continues it. The result is the length of the value
    // and -1 at the end, so the test is for >= 0: a key without a value gives 0 and must not stop
    // the loop.
    for (int length = store->EnumerateKeys("Net", key, &value, true); length >= 0;
         length = store->EnumerateKeys("Net", key, &value, false)) {
        EXPECT_EQ(length, static_cast<int>(value.size()));
        seen.push_back(key + "=" + value);
    }
    // A key held by several layers comes once, in its first place but with the value that wins:
    // Timeout leads the list with the fixed 60. New keys follow in the order global, user,
    // changes, fixed.
    EXPECT_EQ(seen,
              (std::vector<std::string> {"Timeout=60", "Agent=global agent", "Global Only=g", "User Only=u",
                                         "Changed=c", "Locked=fixed value", "NoValueFixed="}));
    EXPECT_EQ(store->EnumerateKeys("No Such Section", key, &value, true), -1);
    EXPECT_EQ(store->EnumerateKeys(nullptr, key, &value, true), -1);
}

}  // namespace

namespace {

// Returns void because ASSERT_TRUE needs it; a failure leaves this helper but not the calling
// test. The size is passed so that zero bytes reach the file.
void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The mask drops the file type and keeps the permission bits. stat follows links, so a link
// reports the mode of its target; 0 means that stat failed.
unsigned Mode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A store over one user file in a temporary folder, with nothing in the other layers.
class UserFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        userPath = dir.filePath("tirel.ini");
    }
    // The switch is shared by the whole process, so it is set back here even when a test stopped
    // early; otherwise later tests could not commit. This runs before the store member is
    // destroyed.
    void TearDown() override { SavePolicy::SetSavingAllowed(true); }

    // Opens the store and returns what it printed on standard error meanwhile.
    std::string Open()
    {
        ::testing::internal::CaptureStderr();
        // Replacing a store also runs the commit in the old one's destructor, so anything that
        // prints is part of the captured text.
        store = std::make_unique<PrefsFile>();
        store->SetUserPath(Local(userPath).c_str());
        store->LoadAll();
        return ::testing::internal::GetCapturedStderr();
    }
    // The commit result goes out through the pointer because the captured text is the return
    // value. GoogleTest allows one capture of standard error at a time, so it must end before the
    // next begins.
    std::string CommitCapturingErrors(bool* result)
    {
        ::testing::internal::CaptureStderr();
        *result = store->Commit();
        return ::testing::internal::GetCapturedStderr();
    }
    static std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }
    // Hidden and System entries are included so that a temporary file left behind shows up even
    // under a dot name.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); }

    // Must stay above the store, so that the folder outlives the commit in the store's destructor.
    QTemporaryDir dir;
    QString userPath;
    std::unique_ptr<PrefsFile> store;
};

TEST_F(UserFileTest, DamagedFileIsReportedAndCopiedAndReplacedOnlyByTheNextGoodWrite)
{
    // The explicit length carries the text past the zero byte in Bad; without it the string would
    // end there.
    const std::string damaged = std::string("\n[S]\nGood=1\nBad=x\0y\nInner=a\rb\nAlso=2\n", 36);
    WriteBytes(userPath, damaged);
    const std::string copy = Local(userPath) + ".bad";
    EXPECT_EQ(Open(),
              "tirel: " + Local(userPath) + " is damaged; what could be read is used and a copy is kept as " + copy +
                  "\n");
    EXPECT_STREQ(store->Read("S", "Good"), "1");
    EXPECT_STREQ(store->Read("S", "Also"), "2");
    // Reading drops just the two lines with a stray byte and keeps the good ones before and after
    // them.
    EXPECT_EQ(store->Read("S", "Bad"), nullptr);
    EXPECT_EQ(store->Read("S", "Inner"), nullptr);
    // The copy is made at once, private, byte for byte; the file itself is untouched.
    EXPECT_EQ(ReadText(QString::fromStdString(copy)), damaged);
    EXPECT_EQ(Mode(QString::fromStdString(copy)), 0600u);
    EXPECT_EQ(ReadText(userPath), damaged);

    // Reading again reports nothing new; a commit without changes writes nothing.
    store->UnloadUserAndGlobal();
    ::testing::internal::CaptureStderr();
    // The user layer was unloaded, so this read loads the damaged file a second time, and the
    // report must not be repeated.
    EXPECT_STREQ(store->Read("S", "Good"), "1");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(ReadText(userPath), damaged);

    // The next change is written, and the bad lines no longer block it.
    ASSERT_EQ(store->WriteString("S", "New", "3"), 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(ReadText(userPath), "\n[S]\nGood=1\nAlso=2\nNew=3\n");
    EXPECT_EQ(ReadText(QString::fromStdString(copy)), damaged);
}

TEST_F(UserFileTest, OversizedFileIsReportedAsDamaged)
{
    std::string text = "\n[S]\nGood=1\n";
    // Pads the file to 100 bytes over the limit. The key stands at the very start, within the
    // limit, so it can still be read although the file counts as damaged.
    text.resize(static_cast<size_t>(IniFile::kMaxFileSize) + 100, ';');
    WriteBytes(userPath, text);
    EXPECT_NE(Open().find(" is damaged; "), std::string::npos);
    EXPECT_STREQ(store->Read("S", "Good"), "1");
    EXPECT_TRUE(QFile::exists(userPath + ".bad"));
}

TEST_F(UserFileTest, CrOnlyFileKeepsEveryKeyThroughACommit)
{
    // There is no line feed anywhere, so each carriage return ends a line. The one inside Inner in
    // the damaged file above, among line feeds, makes that line bad instead.
    WriteBytes(userPath, "\r[User Prefs]\rHome URL=http://a.example/\rScale=120\r");
    EXPECT_EQ(Open(), "");
    EXPECT_STREQ(store->Read("User Prefs", "Home URL"), "http://a.example/");
    ASSERT_EQ(store->WriteInt("User Prefs", "Scale", 150), 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(ReadText(userPath), "\n[User Prefs]\nHome URL=http://a.example/\nScale=150\n");
}

TEST_F(UserFileTest, SymbolicLinkIsReplacedAtItsTargetAndStays)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const QString target = dir.filePath("real/prefs.ini");
    WriteBytes(target, "\n[S]\nOld=1\n");
    // Group read makes the mode 0640, so the check after the commit can tell kept permissions from
    // the 0600 of a private new file.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A relative link, as users make them.
    ASSERT_EQ(::symlink("real/prefs.ini", Local(userPath).c_str()), 0);
    Open();
    ASSERT_EQ(store->WriteString("S", "New", "2"), 1);
    EXPECT_TRUE(store->Commit());
    // A rename onto the path itself would have put a plain file in place of the link, so the store
    // has to resolve the link and write at its target.
    EXPECT_TRUE(QFileInfo(userPath).isSymLink());
    EXPECT_EQ(ReadText(target), "\n[S]\nOld=1\nNew=2\n");
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden), QStringList {"prefs.ini"});

    // A link to a file not made yet makes it where the link points.
    ASSERT_TRUE(QFile::remove(target));
    Open();
    ASSERT_EQ(store->WriteString("S", "Fresh", "3"), 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_TRUE(QFileInfo(userPath).isSymLink());
    EXPECT_EQ(ReadText(target), "\n[S]\nFresh=3\n");
}

TEST_F(UserFileTest, FileWithoutWritePermissionIsNotWritten)
{
    WriteBytes(userPath, "\n[S]\nOld=1\n");
    // Renaming needs write permission on the folder, not on the file, so a replacement would
    // succeed here. The refusal must come from a check of the file's own mode.
    QFile::setPermissions(userPath, QFile::ReadOwner | QFile::ReadGroup);
    Open();
    ASSERT_EQ(store->WriteString("S", "New", "2"), 1);
    bool committed = true;
    EXPECT_EQ(CommitCapturingErrors(&committed), "tirel: cannot write " + Local(userPath) + ": Permission denied\n");
    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadText(userPath), "\n[S]\nOld=1\n");
    EXPECT_EQ(Files(), QStringList {"tirel.ini"});
    EXPECT_TRUE(store->HasChanges());
    // The change is still pending and the destructor tries once more, so the file is made writable
    // before the fixture goes away.
    QFile::setPermissions(userPath, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(UserFileTest, RunThatSavesNothingWritesAndCopiesNothing)
{
    const std::string damaged = std::string("\n[S]\nBad=\0\nGood=1\n", 18);
    WriteBytes(userPath, damaged);
    SavePolicy::SetSavingAllowed(false);
    EXPECT_EQ(Open(), "tirel: " + Local(userPath) + " is damaged; what could be read is used\n");
    ASSERT_EQ(store->WriteString("S", "New", "2"), 1);
    EXPECT_STREQ(store->Read("S", "New"), "2");
    // With saving turned off a commit counts as successful although it writes nothing, so callers
    // see no error.
    EXPECT_TRUE(store->Commit());
    // Destroyed while saving is still off. Left to the fixture, the destructor would run after
    // TearDown has allowed saving again.
    store.reset();
    EXPECT_EQ(ReadText(userPath), damaged);
    EXPECT_EQ(Files(), QStringList {"tirel.ini"});
}

}  // namespace

namespace {

TEST_F(PrefsFileTest, WriteListenerHearsAcceptedAndRefusedWrites)
{
    std::vector<std::string> heard;
    // The callback holds a reference to a local vector, while the store lives until the fixture
    // ends; it has to be removed before this test returns.
    store->SetWriteObserver([&](const char* section, const char* key, std::string_view value, bool accepted) {
        heard.push_back(std::string(accepted ? "+" : "-") + section + "|" + key + "=" + std::string(value));
    });
    // A number reaches the observer as the text that is stored, here "3".
    store->WriteInt("Look", "Size", 3);
    store->WriteString("Net", "Locked", "mine");
    store->WriteString("Look", "Line", "a\nb");
    store->WriteString("Look", "Cr", "a\rb");
    store->SetWriteObserver(nullptr);
    store->WriteInt("Look", "Quiet", 1);
    const std::vector<std::string> expected = {"+Look|Size=3", "-Net|Locked=mine", "-Look|Line=a\nb", "-Look|Cr=a\rb"};
    EXPECT_EQ(heard, expected);
}

TEST_F(PrefsFileTest, FailedCommitKeepsItsReasonAndTheChanges)
{
    ASSERT_EQ(store->WriteString("Look", "Colour", "blue"), 1);
    // A folder in the user file's place: the rename over it fails.
    ASSERT_TRUE(QFile::remove(userPath));
    // The inner folder keeps this one from being empty, so the path can neither be renamed over
    // nor cleared by a plain rmdir.
    ASSERT_TRUE(QDir().mkpath(userPath + "/inside"));
    EXPECT_FALSE(store->Commit());
    EXPECT_NE(store->LastCommitError(), 0);
    EXPECT_TRUE(store->HasChanges());
    ASSERT_TRUE(QDir(userPath).removeRecursively());
    EXPECT_TRUE(store->Commit());
    // A successful commit clears the error of the failed one, so the value describes the latest
    // attempt.
    EXPECT_EQ(store->LastCommitError(), 0);
    EXPECT_NE(ReadText(userPath).find("Colour=blue"), std::string::npos);
}

}  // namespace
