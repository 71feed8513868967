// tests/hotlist/tst_HotListImporters.cpp
// The bookmark importers: Netscape bookmark files, and favourites and KDE directories built as fixture trees.
#include "hotlist/import/IEFavoritesReader.h"
#include "hotlist/import/KDEBookmarkReader.h"
#include "hotlist/import/NetscapeBookmarkReader.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListRoots.h"
#include "tests/hotlist/HotListTreeText.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tirel::test::ChildrenText;

// One bookmark text with the result expected from reading it. ok and tree are checked separately,
// because a read can succeed and still leave the import root empty.
struct NetscapeCase {
    const char* name;
    // Passed on as a plain C string, so the text ends at its first NUL.
    const char* text;
    bool ok;
    const char* tree;  // the children of the import root
};

class NetscapeImport : public ::testing::TestWithParam<NetscapeCase> {};

TEST_P(NetscapeImport, ReadsTheFileIntoTheParent)
{
    const NetscapeCase& c = GetParam();
    HotListRoots roots;
    // This is not the main root, so an entry that lands in the main root leaves the tree text of
    // this parent empty.
    HotListItem* parent = roots.roots()[2];
    QBuffer buffer;
    // The data has to go in before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(c.text);
    buffer.open(QIODevice::ReadOnly);
    NetscapeBookmarkReader reader;
    reader.setCodeset("ISO-8859-1");
    EXPECT_EQ(reader.read(&buffer, &roots, parent), c.ok);
    // The true adds "@created/visited" and any "[description]" to each item; without it an item is
    // just "B x=u".
    EXPECT_EQ(ChildrenText(parent, true), c.tree);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NetscapeImport,
    ::testing::Values(
        NetscapeCase {
            "heading_folder_and_bookmarks",
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- comment -->\n<TITLE>Bookmarks</TITLE>\n"
            "<H1>My Bookmarks</H1>\n<DL><p>\n"
            "    <DT><H3 ADD_DATE=\"100\" FOLDED>Folder</H3>\n    <DL><p>\n"
            "        <DT><A HREF=\"http://a/\" ADD_DATE=\"200\" LAST_VISIT=\"300\" LAST_MODIFIED=\"1\">A</A>\n"
            "        <DD>about a\n    </DL><p>\n"
            "    <HR>\n    <DT><A HREF=\"http://b/?x=1&amp;y\">B &amp; C</A>\n</DL><p>\n",
            true,
            "F My Bookmarks @0/0(F Folder @100/0(B A=http://a/ @200/300 [about a]), "
            "B B &amp; C=http://b/?x=1&amp;y @0/0)"},
        NetscapeCase {"heading_then_close_is_a_bookmark",
                      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL>\n<DT><H3>Lonely</H3>\n</DL>\n", true,
                      "B Lonely= @0/0"},
        NetscapeCase {"wrong_doctype", "<!DOCTYPE netscape-Bookmark-file-1>\n<DL>\n<DT><A HREF=\"u\">x</A>\n", false,
                      ""},
        NetscapeCase {"empty", "", false, ""},
        NetscapeCase {"last_pending_dropped",
                      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL>\n<DT><A HREF=\"u\">x</A>\n<DT><A HREF=\"v\">y</A>\n",
                      true, "B x=u @0/0"},
        NetscapeCase {"unbalanced_close_goes_to_main_root",
                      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n</DL>\n</DL>\n<DT><A HREF=\"u\">x</A>\n</DL>\n", true, ""},
        NetscapeCase {"one_angle_bracket", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DT>no name\n<DT>\n</DL>\n", true,
                      "B = @0/0, B = @0/0"},
        NetscapeCase {"unterminated_quotes",
                      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DT><A HREF=\"http://x ADD_DATE=\"5>t\n</DL>\n", true,
                      "B t=http://x ADD_DATE= @0/0"}),
    tirel::test::NameField());

// Covers both ends of the nesting: closes beyond the import root, and far more opened lists than
// the reader accepts.
TEST(NetscapeImportLimits, UnbalancedClosesAndDeepListsStayBounded)
{
    HotListRoots roots;
    QBuffer buffer;
    // The first </DL> has no list to close and moves the target from the import root to the main
    // root. The last one is still needed, as it makes the reader store the waiting x.
    buffer.setData("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n</DL>\n<DT><A HREF=\"u\">x</A>\n</DL>\n");
    buffer.open(QIODevice::ReadOnly);
    NetscapeBookmarkReader reader;
    EXPECT_TRUE(reader.read(&buffer, &roots, roots.roots()[2]));
    EXPECT_EQ(ChildrenText(roots.mainRoot()), "B x=u");

    HotListRoots deep;
    QByteArray text = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n";
    for (int i = 0; i < 100000; ++i)
        text += "<DT><H3>f</H3>\n<DL>\n";
    NetscapeBookmarkReader deepReader;
    // parse() takes decoded text, so no device or codeset is involved. Stopping at the depth limit
    // still counts as success.
    EXPECT_TRUE(deepReader.parse(QString::fromLatin1(text), &deep, deep.roots()[2]));
    EXPECT_EQ(deepReader.stoppedAtLine(), 1 + 2 * HotListReader::kMaxFolderDepth + 2);
    const HotListItem* item = deep.roots()[2];
    int levels = 0;
    while (!item->childItems().isEmpty()) {
        item = item->childItems()[0];
        ++levels;
    }
    // The loop counts bookmarks as well as folders, so an exact match also shows that the refused
    // folder was not left behind as a bookmark.
    EXPECT_EQ(levels, HotListReader::kMaxFolderDepth);
}

// A directory tree made for one test.
class DirectoryImport : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a directory.
    void SetUp() override { ASSERT_TRUE(directory.isValid()); }

    QString Path(const QString& name) const { return directory.filePath(name); }
    // A modified time of 0 leaves both times as the system set them, and accessed is then ignored.
    // The ASSERT only returns from this helper; the calling test goes on.
    void MakeDir(const QString& name, time_t modified = 0, time_t accessed = 0)
    {
        ASSERT_TRUE(QDir(directory.path()).mkpath(name));
        if (modified)
            SetTimes(name, modified, accessed);
    }
    void MakeFile(const QString& name, const QByteArray& contents, time_t modified = 0, time_t accessed = 0)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closed before the times are set, because flushing buffered data later would change the
        // modification time again.
        file.close();
        if (modified)
            SetTimes(name, modified, accessed);
    }
    // Call this for a directory after filling it, since each entry added to it updates its
    // modification time.
    void SetTimes(const QString& name, time_t modified, time_t accessed)
    {
        // utimensat() wants the access time first, the reverse of this helper's parameters.
        const struct timespec times[2] = {{accessed, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path(name)).constData(), times, 0), 0);
    }
    // Reads a directory of the fixture into the second root and returns that root's children as
    // text. The default "." is the temporary directory itself. Items from an earlier import in the
    // same test stay in the tree.
    std::string Import(HotListDirectoryReader& reader, const QString& name = ".", bool expected = true)
    {
        HotListItem* parent = roots.roots()[1];
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_EQ(reader.readDirectory(QDir(Path(name)), &roots, parent), expected);
        return ChildrenText(parent, true);
    }

    QTemporaryDir directory;
    // Fresh for each test, as GoogleTest builds a new fixture object every time.
    HotListRoots roots;
};

// An empty directory is a successful import, unlike a missing one, which is refused.
TEST_F(DirectoryImport, EmptyFavouritesGiveNothing)
{
    IEFavoritesReader reader;
    EXPECT_EQ(Import(reader), "");
}

TEST_F(DirectoryImport, FavouritesTakeUrlFilesAndDirectoriesSortedWithoutCase)
{
    // The first URL line wins, and the spaces and line ending around it are dropped.
    MakeFile("b.url", "[InternetShortcut]\r\n  URL=http://b/  \r\nURL=http://second/\r\n", 2000, 1000);
    MakeFile("A.URL", "URL=http://a/\n", 3000, 2500);
    // Without a URL line the file name itself, extension included, becomes the address.
    MakeFile("no line.url", "[InternetShortcut]\n", 4000, 4000);
    MakeFile("other.txt", "URL=http://no/\n");
    MakeFile(".hidden.url", "URL=http://hidden/\n");
    MakeDir("Sub");
    MakeFile("Sub/c.Url", "URL=http://c/\n", 5000, 5000);
    MakeDir("Sub/Empty", 7000, 6000);
    // Set last, because creating c.Url and Empty changed the times of Sub.
    SetTimes("Sub", 9000, 8000);
    IEFavoritesReader reader;
    // Sub comes after b and "no line"; a sort by character code would put the capital S before
    // both. Extensions match in any case but are cut from the names, and the empty folder is kept.
    EXPECT_EQ(Import(reader),
              "B A=http://a/ @3000/2500, B b=http://b/ @2000/1000, "
              "B no line=no line.url @4000/4000, "
              "F Sub @9000/8000(B c=http://c/ @5000/5000, F Empty @7000/6000())");
}

// Unlike the favourites reader, this one matches extensions with case, so z.DESKTOP is left out
// along with w.url.
TEST_F(DirectoryImport, KdeTakesDesktopAndKdelnkFiles)
{
    MakeFile("x.desktop", "[Desktop Entry]\nURL=http://x/\n", 100, 100);
    MakeFile("y.kdelnk", "URL=http://y/\n", 200, 200);
    MakeFile("z.DESKTOP", "URL=http://z/\n");
    MakeFile("w.url", "URL=http://w/\n");
    KDEBookmarkReader reader;
    EXPECT_EQ(Import(reader), "B x=http://x/ @100/100, B y=http://y/ @200/200");
}

TEST_F(DirectoryImport, LinkLoopsEndAndEachDirectoryIsReadOnce)
{
    MakeDir("a/b");
    MakeFile("a/b/x.url", "URL=http://x/\n", 10, 10);
    // Link targets are relative to the directory holding the link: "up" leads from a/b back to a,
    // and "again" leads from a to itself.
    ASSERT_EQ(::symlink("..", QFile::encodeName(Path("a/b/up")).constData()), 0);
    ASSERT_EQ(::symlink("../a", QFile::encodeName(Path("a/again")).constData()), 0);
    ASSERT_EQ(::symlink("a/b", QFile::encodeName(Path("link")).constData()), 0);
    ASSERT_EQ(::symlink("missing", QFile::encodeName(Path("dangling.url")).constData()), 0);
    // The times come after the links, since creating a link changes the directory that holds it.
    SetTimes("a/b", 20, 20);
    SetTimes("a", 30, 30);
    IEFavoritesReader reader;
    // Entry a sorts before link, so b is read inside a, and link, which leads to the same
    // directory, then adds nothing.
    EXPECT_EQ(Import(reader), "F a @30/30(F b @20/20(B x=http://x/ @10/10))");
}

TEST_F(DirectoryImport, UnreadableEntriesAreSkipped)
{
    // The superuser can read files whatever their mode, so the skipping would not be seen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    MakeDir("closed", 50, 50);
    MakeFile("closed/x.url", "URL=http://x/\n");
    MakeFile("secret.url", "URL=http://s/\n");
    MakeFile("open.url", "URL=http://o/\n", 60, 60);
    ::chmod(QFile::encodeName(Path("secret.url")).constData(), 0);
    ::chmod(QFile::encodeName(Path("closed")).constData(), 0);
    IEFavoritesReader reader;
    // The text is kept so that the mode of "closed" can be restored before the comparison; the
    // temporary directory has to enter it to delete its contents.
    const std::string tree = Import(reader);
    ::chmod(QFile::encodeName(Path("closed")).constData(), 0700);
    EXPECT_EQ(tree, "F closed @50/50(), B open=http://o/ @60/60");
}

// Refusal means a false result and an untouched parent, the same for both readers.
TEST_F(DirectoryImport, ADirectoryThatCannotBeListedIsRefused)
{
    IEFavoritesReader reader;
    EXPECT_EQ(Import(reader, "missing", false), "");
    KDEBookmarkReader kde;
    EXPECT_EQ(Import(kde, "missing", false), "");
}

TEST_F(DirectoryImport, ReadThroughAFileListsItsDirectory)
{
    MakeFile("a.url", "URL=http://a/\n", 5, 5);
    QFile file(Path("a.url"));
    IEFavoritesReader reader;
    // The file is handed over unopened and serves to locate the directory to list.
    EXPECT_TRUE(reader.read(&file, &roots, roots.roots()[1]));
    EXPECT_EQ(ChildrenText(roots.roots()[1], true), "B a=http://a/ @5/5");
}

TEST_F(DirectoryImport, DeepDirectoriesStopAtTheLimit)
{
    QString deep = "d";
    // Starting from one "d", this gives kMaxFolderDepth + 5 nested directories, five more than may
    // be read.
    for (int i = 1; i < HotListReader::kMaxFolderDepth + 5; ++i)
        deep += "/d";
    MakeDir(deep);
    IEFavoritesReader reader;
    // Import() expects success here too: the levels beyond the limit are left out without failing
    // the read.
    Import(reader);
    const HotListItem* item = roots.roots()[1];
    int levels = 0;
    while (!item->childItems().isEmpty()) {
        item = item->childItems()[0];
        ++levels;
    }
    EXPECT_EQ(levels, HotListReader::kMaxFolderDepth);
}

}  // namespace
