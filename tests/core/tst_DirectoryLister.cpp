// tests/core/tst_DirectoryLister.cpp
// The directory lister's patterns, paths, restarts and failures over a real directory.
#include "core/files/DirectoryLister.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <gtest/gtest.h>

namespace {

// Runs the lister over a temporary directory that is filled anew before each test and deleted with
// the fixture. List drives one full walk with First and Next, compares each full path on the way,
// and returns the names as a multiset, since a directory promises no order. The tests that need
// single steps hold a lister themselves, to check a repeated First, a restart after Close, and
// paths that cannot be opened.
class DirectoryListerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The names are picked for the patterns: tlr2 has no dot, so tlr*.* must miss it, and
        // c.so.1 must not match *.so because a pattern has to cover the name to its end.
        for (const char* name : {"a.so", "b.txt", ".hidden.so", "tlr1.dat", "tlr2", "c.so.1", "star*.so"}) {
            QFile f(dir_.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name fits *.so shows that folders are listed along with files.
        ASSERT_TRUE(QDir(dir_.path()).mkdir("sub.so"));
    }

    // Every name the lister gives for the pattern, checking each full path on the way.
    std::multiset<std::string> List(const std::string& directory, const char* pattern)
    {
        DirectoryLister lister(directory.c_str(), pattern);
        std::multiset<std::string> names;
        for (int more = lister.First(); more; more = lister.Next()) {
            EXPECT_EQ(std::string(lister.path()), Path() + "/" + lister.name());
            names.insert(lister.name());
        }
        return names;
    }

    std::string Path() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
};

struct PatternCase {
    const char* pattern;
    std::multiset<std::string> names;
};

TEST_F(DirectoryListerTest, Patterns)
{
    const PatternCase cases[] = {
        {"*.so", {"a.so", ".hidden.so", "sub.so", "star*.so"}},  // a leading '.' matches '*'
        {"tlr*.*", {"tlr1.dat"}},
        {"*.*", {".", "..", "a.so", "b.txt", ".hidden.so", "tlr1.dat", "c.so.1", "sub.so", "star*.so"}},
        {"*", {".", "..", "a.so", "b.txt", ".hidden.so", "tlr1.dat", "tlr2", "c.so.1", "sub.so", "star*.so"}},
        {"star\\*.so", {"star*.so"}},  // '\' escapes the next character
        {"?.so", {"a.so"}},
        {"[ab].*", {"a.so", "b.txt"}},
        {"nothing*", {}},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(List(Path(), c.pattern), c.names) << c.pattern;
        // List expects a single '/' between directory and name, so a trailing one must not be
        // doubled in path().
        EXPECT_EQ(List(Path() + "/", c.pattern), c.names) << c.pattern << " with a trailing '/'";
    }
}

TEST_F(DirectoryListerTest, FirstTwiceDoesNotAdvanceAndCloseRestarts)
{
    DirectoryLister lister(Path().c_str(), "*.so");
    ASSERT_EQ(lister.First(), 1);
    const std::string first = lister.name();
    EXPECT_EQ(lister.First(), 1);
    EXPECT_EQ(lister.name(), first);
    ASSERT_EQ(lister.Next(), 1);
    EXPECT_NE(lister.name(), first);
    lister.Close();
    EXPECT_EQ(lister.Next(), 0);  // closed
    ASSERT_EQ(lister.First(), 1);
    EXPECT_EQ(lister.name(), first);
    // Starts at 1 for the entry First has just given; a.so, .hidden.so, sub.so and star*.so make
    // 4.
    int count = 1;
    while (lister.Next())
        ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(lister.Next(), 0);
    EXPECT_EQ(lister.First(), 1);  // still open at the end
}

TEST_F(DirectoryListerTest, MissingDirectoryGivesNothing)
{
    DirectoryLister lister((Path() + "/missing").c_str(), "*");
    EXPECT_EQ(lister.First(), 0);
    EXPECT_EQ(lister.First(), 0);
    EXPECT_EQ(lister.Next(), 0);
    lister.Close();
    lister.Close();
    DirectoryLister file((Path() + "/a.so").c_str(), "*");
    EXPECT_EQ(file.First(), 0);
}

TEST_F(DirectoryListerTest, LongNamesFitInThePath)
{
    // 253 bytes, just under the 255 that common Linux file systems allow for one name.
    const std::string longName = std::string(250, 'n') + ".so";
    QFile f(dir_.filePath(QString::fromStdString(longName)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(List(Path(), "nnn*").count(longName), 1u);
}

}  // namespace
