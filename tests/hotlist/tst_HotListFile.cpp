// tests/hotlist/tst_HotListFile.cpp
// The hot-list file: golden bytes of the writer, the reader's rules, round trips, paste positions and bad input.
#include "hotlist/file/HotListDates.h"
#include "hotlist/file/HotListEncoding.h"
#include "hotlist/file/HotListFileReader.h"
#include "hotlist/file/HotListWriter.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListRoots.h"
#include "tests/hotlist/HotListTreeText.h"
#include "tests/support/TestNames.h"
#include "tests/support/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <sys/stat.h>

namespace {

using tirel::test::ChildrenText;

QDateTime At(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

std::string Bytes(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// Reads the text as a file (Latin-1 codeset) into fresh roots.
struct ReadResult {
    bool ok = false;
    // The line at which the reader gave up for depth, 0 when it read to the end. A stop leaves ok
    // true.
    int stoppedAt = 0;
    std::string tree;
    std::string active;
    std::string linkBar;
};

// Runs one whole read and turns the outcome into text while the reader and the roots still exist,
// so the result stays usable on its own. The roles come from the reader: a test that needs them on
// the roots sets them there itself. The codeset matters only for bytes without a UTF-16 mark.
ReadResult ReadText(HotListRoots& roots, const QByteArray& bytes, const QByteArray& codeset = "ISO-8859-1")
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    HotListFileReader reader;
    reader.setCodeset(codeset);
    ReadResult result;
    result.ok = reader.read(&buffer, &roots, nullptr);
    result.stoppedAt = reader.stoppedAtLine();
    result.tree = ChildrenText(roots.mainRoot(), true);
    result.active = reader.activeFolder() ? reader.activeFolder()->name().toStdString() : "-";
    result.linkBar = reader.linkBarFolder() ? reader.linkBarFolder()->name().toStdString() : "-";
    return result;
}

// The version line and the empty line after it, 27 characters together.
const char kHeader[] = "Tirel Hotlist version 2.0\n\n";

// Every key and role of the format, from the format table.
const char kEveryKey[] = "Tirel Hotlist version 2.0\n"
                         "\n"
                         "#FOLDER\n"
                         "\tNAME=News\n"
                         "\tCREATED=1000\n"
                         "\tVISITED=2000\n"
                         "\tORDER=0\n"
                         "\tACTIVE FOLDER=YES\n"
                         "\tLINKBAR FOLDER=YES\n"
                         "\tEXPANDED=YES\n"
                         "\tDESCRIPTION=about news\n"
                         "\tNICKNAME=nw\n"
                         "\n"
                         "#URL\n"
                         "\tNAME=A\n"
                         "\tURL=http://a/\n"
                         "\tCREATED=3000\n"
                         "\tVISITED=0\n"
                         "\tORDER=0\n"
                         "\tDESCRIPTION=one\n"
                         "\tDESCRIPTION+=two\n"
                         "\tDESCRIPTION+=\n"
                         "\tDESCRIPTION+=four\n"
                         "\tNICKNAME=a\n"
                         "\n"
                         "#FOLDER\n"
                         "\tNAME=Closed\n"
                         "\tCREATED=0\n"
                         "\tVISITED=0\n"
                         "\tORDER=1\n"
                         "\n"
                         "-\n"
                         "\n"
                         "-\n"
                         "\n"
                         "#URL\n"
                         "\tNAME=two  lines\n"
                         "\tURL=http://b/ x\n"
                         "\tCREATED=4294967295\n"
                         "\tVISITED=1\n"
                         "\tORDER=1\n"
                         "\tNICKNAME=n n\n"
                         "\n";

class HotListWriting : public ::testing::Test {
protected:
    // The tree of kEveryKey.
    void BuildEveryKey()
    {
        HotListItem* news = roots.newFolder(nullptr, "News", At(1000), At(2000), "about news");
        news->setNickname("nw");
        // The description mixes all three line ends. "\r\n" counts as one break and a lone "\r" as
        // another, which gives the lines "one", "two", "" and "four": one DESCRIPTION line and
        // three DESCRIPTION+= lines in kEveryKey.
        HotListItem* a = roots.newBookmark(news, "A", "http://a/", At(3000), QDateTime(), "one\ntwo\r\n\rfour");
        a->setNickname("a");
        roots.newFolder(news, "Closed", QDateTime(), QDateTime(), QString());
        // One-line values may not hold breaks. Each break character becomes a blank, so
        // "two\r\nlines" is written with two blanks and "n\rn" with one. 4294967295 is the largest
        // date the format keeps; HotListParsing reads one more as 0.
        HotListItem* b = roots.newBookmark(nullptr, "two\r\nlines", "http://b/\nx", At(4294967295LL), At(1), QString());
        b->setNickname("n\rn");
        roots.setActiveFolder(news);
        roots.setLinkBarFolder(news);
        roots.setFolderOpen(news, true);
    }

    HotListRoots roots;
};

TEST_F(HotListWriting, WritesEveryKeyAndRoleInTableOrder)
{
    BuildEveryKey();
    HotListWriter writer(&roots, "ISO-8859-1");
    EXPECT_EQ(writer.hotListText(roots.mainRoot()).toStdString(), kEveryKey);
}

TEST_F(HotListWriting, ReadsBackTheSameTreeAndRoles)
{
    BuildEveryKey();
    const std::string before = ChildrenText(roots.mainRoot(), true);
    HotListRoots copy;
    const ReadResult result = ReadText(copy, kEveryKey);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.active, "News");
    EXPECT_EQ(result.linkBar, "News");
    // Line breaks of one-line values were written as blanks, and trailing blanks trimmed.
    EXPECT_EQ(result.tree,
              "F News @1000/2000 [about news] <nw>(B A=http://a/ @3000/0 [one\ntwo\n\nfour] <a>, "
              "F Closed @0/0()), B two  lines=http://b/ x @4294967295/1 <n n>");
    const HotListItem* news = copy.mainRoot()->childItems()[0];
    EXPECT_TRUE(news->isExpanded());
    EXPECT_FALSE(news->childItems()[1]->isExpanded());
    // The reader is gone by now and left only the role's name, so the role is set on the copy by
    // hand.
    copy.setActiveFolder(result.active == "News" ? const_cast<HotListItem*>(news) : nullptr);
    copy.setLinkBarFolder(copy.activeFolder());
    copy.takeExpandedFlags();
    EXPECT_EQ(HotListWriter(&copy, "ISO-8859-1").hotListText(copy.mainRoot()).toStdString(), kEveryKey);
}

TEST_F(HotListWriting, WritesTheShortFileOfTheFormat)
{
    HotListItem* news = roots.newFolder(nullptr, "News", QDateTime(), QDateTime(), "d");
    roots.newBookmark(news, "A", "http://a/", QDateTime(), QDateTime(), QString());
    roots.newBookmark(nullptr, "B", "http://b/", QDateTime(), QDateTime(), QString());
    roots.setFolderOpen(news, true);
    const QString text = HotListWriter(&roots, "ISO-8859-1").hotListText(roots.mainRoot());
    EXPECT_EQ(text.toStdString(),
              "Tirel Hotlist version 2.0\n\n#FOLDER\n\tNAME=News\n\tCREATED=0\n\tVISITED=0\n\tORDER=0\n"
              "\tEXPANDED=YES\n\tDESCRIPTION=d\n\n#URL\n\tNAME=A\n\tURL=http://a/\n\tCREATED=0\n\tVISITED=0\n"
              "\tORDER=0\n\n-\n\n#URL\n\tNAME=B\n\tURL=http://b/\n\tCREATED=0\n\tVISITED=0\n\tORDER=1\n\n");
    EXPECT_EQ(text.size(), 230);
}

TEST_F(HotListWriting, PayloadsHoldTheHeaderAndTheItemsSubtree)
{
    BuildEveryKey();
    HotListWriter writer(&roots, "ISO-8859-1");
    QByteArray payload;
    // A null item gives an empty payload, without even the header.
    writer.itemToByteArray(payload, nullptr);
    EXPECT_TRUE(payload.isEmpty());
    const HotListItem* news = roots.mainRoot()->childItems()[0];
    // Closed keeps ORDER=1, its place in News, although it is alone in the payload. A folder's
    // closing dash belongs to its subtree and is written too.
    writer.itemToByteArray(payload, news->childItems()[1]);
    EXPECT_EQ(Bytes(payload),
              std::string(kHeader) + "#FOLDER\n\tNAME=Closed\n\tCREATED=0\n\tVISITED=0\n\tORDER=1\n\n-\n\n");
    // The two items come from different folders and follow each other in the order given. The
    // payload still holds the last result and has to be replaced, not added to, so its first 32
    // characters are the 27 of the header and "#URL" with its line end.
    writer.selectionToByteArray(payload, {news->childItems()[0], roots.mainRoot()->childItems()[1]});
    EXPECT_EQ(payload.left(27 + 5), QByteArray(kHeader) + "#URL\n");
    EXPECT_TRUE(payload.endsWith("\tNICKNAME=n n\n\n"));
}

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    const char* tree;
};

class HotListParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HotListParsing, ReadsAsTheFormatSays)
{
    HotListRoots roots;
    const ParseCase& c = GetParam();
    const ReadResult result = ReadText(roots, c.text);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.tree, c.tree);
}

// Keys before a record are kept and fill the next one, so "stray" names the following #URL. A
// folder without a dash stays open, which puts G inside F. The first of four dashes closes F and
// the other three do nothing at the root. In the dates case a plus sign, blanks and leading zeros
// are taken, but "12x", "++1", a negative number and 4294967296, one past the largest value, all
// read as 0. Heads and dashes match by prefix, so "-x" closes a folder and "#URLX" starts a
// bookmark.
INSTANTIATE_TEST_SUITE_P(
    Rules, HotListParsing,
    ::testing::Values(
        ParseCase {"crlf_lines",
                   "Tirel Hotlist version 2.0\r\n\r\n#FOLDER\r\n\tNAME=N\r\n\r\n#URL\r\n\tNAME=A\r\n"
                   "\tURL=u\r\n\r\n-\r\n\r\n#URL\r\n\tNAME=B\r\n",
                   true, "F N @0/0(B A=u @0/0), B B= @0/0"},
        ParseCase {"header_trailing_blanks", "Tirel Hotlist version 2.0  \t\r\n#URL\nNAME=x\n", true, "B x= @0/0"},
        ParseCase {"header_leading_blank", "  Tirel Hotlist version 2.0\n#URL\nNAME=x\n", true, "B x= @0/0"},
        ParseCase {"header_case", "Tirel hotlist version 2.0\n#URL\nNAME=x\n", false, ""},
        ParseCase {"header_version", "Tirel Hotlist version 2.1\n#URL\nNAME=x\n", false, ""},
        ParseCase {"header_not_first", "\nTirel Hotlist version 2.0\n#URL\nNAME=x\n", false, ""},
        ParseCase {"empty", "", false, ""}, ParseCase {"header_only", "Tirel Hotlist version 2.0", true, ""},
        ParseCase {"name_blanks", "Tirel Hotlist version 2.0\n#URL\n\tNAME=  x  \n", true, "B   x= @0/0"},
        ParseCase {"dates",
                   "Tirel Hotlist version 2.0\n#URL\nCREATED=+42 \nVISITED=  7\n#URL\nCREATED=0\n"
                   "VISITED=-5\n#URL\nCREATED=abc\nVISITED=4294967296\n#URL\nCREATED=4294967295\n"
                   "VISITED=12x\n#URL\nCREATED=++1\nVISITED=000099\n",
                   true, "B = @42/7, B = @0/0, B = @0/0, B = @4294967295/0, B = @0/99"},
        ParseCase {"dash_after_folder_keys", "Tirel Hotlist version 2.0\n#FOLDER\nNAME=E\n-\n#URL\nNAME=x\n", true,
                   "F E @0/0(), B x= @0/0"},
        ParseCase {"unbalanced_dashes",
                   "Tirel Hotlist version 2.0\n#FOLDER\nNAME=F\n#URL\nNAME=a\n-\n-\n-\n-\n"
                   "#URL\nNAME=b\n",
                   true, "F F @0/0(B a= @0/0), B b= @0/0"},
        ParseCase {"missing_dashes", "Tirel Hotlist version 2.0\n#FOLDER\nNAME=F\n#FOLDER\nNAME=G\n#URL\nNAME=a\n",
                   true, "F F @0/0(F G @0/0(B a= @0/0))"},
        ParseCase {"pending_folder_at_end", "Tirel Hotlist version 2.0\n#URL\nNAME=a\n#FOLDER\nNAME=last", true,
                   "B a= @0/0, F last @0/0()"},
        ParseCase {"stray_keys_fill_next_record",
                   "Tirel Hotlist version 2.0\nNAME=stray\nFOO=bar\nORDER=7\n#URL\nURL=u\n", true, "B stray=u @0/0"},
        ParseCase {"keys_without_record", "Tirel Hotlist version 2.0\n\tNAME=x\n\tURL=y\n", true, ""},
        ParseCase {"record_without_keys", "Tirel Hotlist version 2.0\n#URL\n#FOLDER\n", true, "B = @0/0, F  @0/0()"},
        ParseCase {"later_key_wins", "Tirel Hotlist version 2.0\n#URL\nNAME=a\nNAME=b\n", true, "B b= @0/0"},
        ParseCase {"drag_label_payload",
                   "Tirel Hotlist version 2.0\n\n#URL\n\tNAME=Page\n\tURL=http://p/\n"
                   "\tCREATED=5\n\tVISITED=6\n\tDESCRIPTION=d\n\tORDER=-1\n\tNICKNAME=n\n\n",
                   true, "B Page=http://p/ @5/6 [d] <n>"},
        ParseCase {"continuation_lines",
                   "Tirel Hotlist version 2.0\n#URL\nDESCRIPTION=a\nDESCRIPTION+=  b\n"
                   "DESCRIPTION+=\n",
                   true, "B = @0/0 [a\n  b\n]"},
        ParseCase {"dash_prefix_closes",
                   "Tirel Hotlist version 2.0\n#FOLDER\nNAME=F\n#URL\nNAME=a\n-x\n#URL\n"
                   "NAME=b\n",
                   true, "F F @0/0(B a= @0/0), B b= @0/0"},
        ParseCase {"heads_with_suffix", "Tirel Hotlist version 2.0\n#FOLDERS\nNAME=F\n#URLX\nNAME=a\n", true,
                   "F F @0/0(B a= @0/0)"}),
    tirel::test::NameField());

TEST(HotListFlags, RolesGoToFoldersOnlyAndAreClearedPerRecord)
{
    // The bookmark b carries all three role lines, and none may take effect or pass on to the next
    // record: "plain" right after it stays closed, and so does G after F. The dashes matter, as
    // without them each folder would land inside the one before.
    HotListRoots roots;
    const ReadResult result =
        ReadText(roots,
                 "Tirel Hotlist version 2.0\n#URL\nNAME=b\nACTIVE FOLDER=YES\nLINKBAR FOLDER=YES\nEXPANDED=YES\n"
                 "#FOLDER\nNAME=plain\n-\n#FOLDER\nNAME=F\nEXPANDED=YES\nLINKBAR FOLDER=YES\n-\n"
                 "#FOLDER\nNAME=G\nACTIVE FOLDER=YES\n");
    EXPECT_EQ(result.active, "G");
    EXPECT_EQ(result.linkBar, "F");
    const QList<HotListItem*>& top = roots.mainRoot()->childItems();
    ASSERT_EQ(top.size(), 4);
    EXPECT_FALSE(top[0]->isExpanded());
    EXPECT_FALSE(top[1]->isExpanded());
    EXPECT_TRUE(top[2]->isExpanded());
    EXPECT_FALSE(top[3]->isExpanded());
}

struct PasteCase {
    const char* name;
    int reference;  // index of the reference child of the target, -1 none, -2 an item elsewhere
    const char* tree;
};

class HotListPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(HotListPaste, PlacesTheTopItemsInFrontOfTheReference)
{
    HotListRoots roots;
    HotListItem* target = roots.newFolder(nullptr, "T", QDateTime(), QDateTime(), QString());
    for (const char* name : {"R1", "R2", "R3"})
        roots.newBookmark(target, name, "", QDateTime(), QDateTime(), QString());
    HotListItem* elsewhere = roots.newBookmark(nullptr, "E", "", QDateTime(), QDateTime(), QString());
    const int c = GetParam().reference;
    // The ids exist only at run time, so the case gives an index and this turns it into an id. For
    // -2 it is the id of E, a real item that is not in T; -1 means no reference.
    const int reference = c >= 0 ? target->childItems()[c]->id() : c == -2 ? elsewhere->id() : -1;
    HotListFileReader reader;
    EXPECT_TRUE(reader.readBuffer("Tirel Hotlist version 2.0\n\n#URL\n\tNAME=X\n\n#FOLDER\n\tNAME=Y\n\n#URL\n"
                                  "\tNAME=Y1\n\n-\n\n",
                                  &roots, target, reference));
    EXPECT_EQ(ChildrenText(target), GetParam().tree);
    // The order numbers follow the children after a move.
    uint32_t expected = 0;
    // Only items put in front of a reference shift the ones behind them. With before_first the
    // children X, Y, R1, R2 and R3 have to count 0 to 4.
    if (c >= 0) {
        for (const HotListItem* child : target->childItems())
            EXPECT_EQ(child->order(), expected++);
    }
}

// X and Y keep their own order in each position, so the second is not put in front of the first. A
// reference outside T is treated like none: the items go to the end.
INSTANTIATE_TEST_SUITE_P(Positions, HotListPaste,
                         ::testing::Values(PasteCase {"before_first", 0, "B X=, F Y(B Y1=), B R1=, B R2=, B R3="},
                                           PasteCase {"before_second", 1, "B R1=, B X=, F Y(B Y1=), B R2=, B R3="},
                                           PasteCase {"before_last", 2, "B R1=, B R2=, B X=, F Y(B Y1=), B R3="},
                                           PasteCase {"no_reference", -1, "B R1=, B R2=, B R3=, B X=, F Y(B Y1=)"},
                                           PasteCase {"reference_not_a_child", -2,
                                                      "B R1=, B R2=, B R3=, B X=, F Y(B Y1=)"}),
                         tirel::test::NameField());

TEST(HotListPaste, ExtraDashesSendLaterItemsToTheMainRoot)
{
    HotListRoots roots;
    HotListItem* target = roots.newFolder(nullptr, "T", QDateTime(), QDateTime(), QString());
    HotListFileReader reader;
    // The dash closes T itself, although the payload did not open it, and what follows falls back
    // to the main root. T has no children, so the reference 0 cannot match one and "in" simply
    // goes to the end of T.
    EXPECT_TRUE(reader.readBuffer("Tirel Hotlist version 2.0\n#URL\nNAME=in\n-\n#URL\nNAME=out\n", &roots, target, 0));
    EXPECT_EQ(ChildrenText(roots.mainRoot()), "F T(B in=), B out=");
    EXPECT_FALSE(reader.readBuffer("not a hot list", &roots, target, 0));
}

struct EncodingCase {
    const char* name;
    const char* codeset;
    const char16_t* text;  // the bookmark's name
    QByteArray nameBytes;  // what the file holds for it ("" when the file falls back to UTF-16)
};

class HotListEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(HotListEncodings, WritesInTheSetOrWholeInUtf16AndReadsBack)
{
    const EncodingCase& c = GetParam();
    HotListRoots roots;
    // Built from UTF-16 units and not from a char literal, because one case holds half a surrogate
    // pair, which UTF-8 text cannot express.
    const QString name = QString::fromUtf16(c.text);
    roots.newBookmark(nullptr, name, "http://x/", QDateTime(), QDateTime(), QString());
    HotListWriter writer(&roots, c.codeset);
    const QString text = writer.hotListText(roots.mainRoot());
    const QByteArray bytes = writer.fileBytes(text);
    // An empty nameBytes stands for the fallback. The whole file is then UTF-16, low byte first:
    // two bytes of mark and two for each unit of the text. In latin1_euro the text has 89 units,
    // which makes 180 bytes.
    if (c.nameBytes.isEmpty()) {
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        EXPECT_EQ(bytes.size(), 2 + text.size() * 2);
    } else {
        EXPECT_TRUE(bytes.contains("\tNAME=" + c.nameBytes + "\n")) << Bytes(bytes);
    }
    HotListRoots copy;
    // Reads with the same codeset, which in the fallback cases cannot hold the name; the mark at
    // the start has to win over it.
    EXPECT_TRUE(ReadText(copy, bytes, c.codeset).ok);
    ASSERT_EQ(copy.mainRoot()->childItems().size(), 1);
    EXPECT_EQ(copy.mainRoot()->childItems()[0]->name(), name);
}

// One character outside the set moves the whole file to UTF-16, not just that line. The euro sign
// does so in ISO-8859-1 but is the single byte A4 in ISO-8859-15. In UTF-8 a complete surrogate
// pair becomes four bytes, while half a pair has no encoding and forces the fallback. An unknown
// set falls back even for plain "abc".
INSTANTIATE_TEST_SUITE_P(Sets, HotListEncodings,
                         ::testing::Values(EncodingCase {"latin1_fits", "ISO-8859-1", u"caf\u00e9", "caf\xE9"},
                                           EncodingCase {"latin1_euro", "ISO-8859-1", u"5 \u20ac", ""},
                                           EncodingCase {"latin9_euro_by_iconv", "ISO-8859-15", u"5 \u20ac", "5 \xA4"},
                                           EncodingCase {"latin9_cannot_hold", "ISO-8859-15", u"\u0100", ""},
                                           EncodingCase {"utf8", "UTF-8", u"caf\u00e9 \u20ac",
                                                         "caf\xC3\xA9 \xE2\x82\xAC"},
                                           EncodingCase {"utf8_lone_surrogate", "UTF-8", u"a\xD800z", ""},
                                           EncodingCase {"utf8_pair", "UTF-8", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
                                           EncodingCase {"unknown_set", "NO-SUCH-SET", u"abc", ""}),
                         tirel::test::NameField());

TEST(HotListEncoding, ReadsOldLatin1FilesInAUtf8LocaleAndHonoursMarks)
{
    HotListRoots roots;
    // A lone E9 before a line end is not valid UTF-8, so the bytes are taken as Latin-1. The
    // expected C3 A9 is the same letter in the UTF-8 that TreeText gives.
    EXPECT_EQ(ReadText(roots, "Tirel Hotlist version 2.0\n#URL\nNAME=caf\xE9\n", "UTF-8").tree, "B caf\xC3\xA9= @0/0");
    HotListRoots big;
    const QString bigText = "Tirel Hotlist version 2.0\n#URL\nNAME=x";
    QByteArray bigEndian("\xFE\xFF");
    // High byte first, to match the mark FE FF: "x" becomes 00 78.
    for (QChar c : bigText) {
        bigEndian += static_cast<char>(c.unicode() >> 8);
        bigEndian += static_cast<char>(c.unicode() & 0xFF);
    }
    EXPECT_EQ(ReadText(big, bigEndian).tree, "B x= @0/0");
    // An odd byte after the mark is dropped.
    HotListRoots odd;
    const QByteArray marked =
        HotListEncoding::utf16WithMark("Tirel Hotlist version 2.0\n#URL\nNAME=x") + QByteArray("\x41");
    EXPECT_EQ(ReadText(odd, marked).tree, "B x= @0/0");
    // Once the odd byte is dropped nothing is left after the mark, so there is no header; a single
    // FF is not a mark at all and no header either.
    EXPECT_FALSE(ReadText(odd, "\xFF\xFE\x41").ok);
    EXPECT_FALSE(ReadText(odd, "\xFF").ok);
}

TEST(HotListEncoding, PayloadsAreLatin1ElseUtf16)
{
    HotListRoots roots;
    HotListItem* plain = roots.newBookmark(nullptr, "caf\u00e9", "", QDateTime(), QDateTime(), QString());
    HotListItem* wide =
        roots.newBookmark(nullptr, QString::fromUtf16(u"\u20ac"), "", QDateTime(), QDateTime(), QString());
    // Payloads do not follow the writer's codeset: though it is UTF-8 here, the first name comes
    // out with the single byte E9.
    HotListWriter writer(&roots, "UTF-8");
    QByteArray payload;
    writer.itemToByteArray(payload, plain);
    EXPECT_TRUE(payload.contains("NAME=caf\xE9\n"));
    writer.itemToByteArray(payload, wide);
    EXPECT_TRUE(payload.startsWith("\xFF\xFE"));
    HotListRoots copy;
    HotListFileReader reader;
    ASSERT_TRUE(reader.readBuffer(payload, &copy, copy.mainRoot(), -1));
    EXPECT_EQ(copy.mainRoot()->childItems()[0]->name(), QString::fromUtf16(u"\u20ac"));
    // Without a mark a payload is Latin-1 whatever the locale.
    ASSERT_TRUE(reader.readBuffer("Tirel Hotlist version 2.0\n#URL\nNAME=\xC3\xA9\n", &copy, copy.mainRoot(), -1));
    // Index 1, because the second read adds to the same roots. The two bytes stay two characters
    // and are not joined into one as UTF-8 would.
    EXPECT_EQ(copy.mainRoot()->childItems()[1]->name(), QString::fromLatin1("\xC3\xA9"));
}

class HotListTimeZones : public ::testing::TestWithParam<const char*> {};

TEST_P(HotListTimeZones, NumbersReadAreWrittenBackUnchanged)
{
    tirel::test::TimeZoneGuard zone(GetParam());
    // The repeated hours of 2023's autumn clock changes in Berlin and New York, on both sides.
    const QByteArray file = "Tirel Hotlist version 2.0\n\n"
                            "#URL\n\tNAME=a\n\tURL=\n\tCREATED=1698539400\n\tVISITED=1698543000\n\tORDER=0\n\n"
                            "#URL\n\tNAME=b\n\tURL=\n\tCREATED=1699162200\n\tVISITED=1699165800\n\tORDER=1\n\n"
                            "#URL\n\tNAME=c\n\tURL=\n\tCREATED=1679792400\n\tVISITED=4294967295\n\tORDER=2\n\n"
                            "#URL\n\tNAME=d\n\tURL=\n\tCREATED=1\n\tVISITED=0\n\tORDER=3\n\n";
    HotListRoots roots;
    ASSERT_TRUE(ReadText(roots, file).ok);
    // 1698539400 and 1698543000 are an hour apart but both show 02:30 on a clock in Berlin, as
    // 1699162200 and 1699165800 both show 01:30 in New York. A round trip through wall-clock time
    // alone would make the two equal, so the numbers survive only if the offset or the instant is
    // kept.
    EXPECT_EQ(HotListWriter(&roots, "ISO-8859-1").hotListText(roots.mainRoot()).toLatin1(), file);
    // A date made here is written as its instant.
    EXPECT_EQ(DateTimeToTime(At(1699162200).toLocalTime()), 1699162200);
    EXPECT_EQ(DateTimeToTime(QDateTime::fromSecsSinceEpoch(1699165800, Qt::UTC)), 1699165800);
}

// The names hold slashes, which a gtest test name may not, so they go through NameFromText().
INSTANTIATE_TEST_SUITE_P(Zones, HotListTimeZones, ::testing::Values("UTC", "Europe/Berlin", "America/New_York"),
                         [](const auto& info) { return tirel::test::NameFromText(info.param); });

TEST(HotListBadInput, NulBytesLongLinesAndBinaryDoNotBreakTheReader)
{
    HotListRoots roots;
    static const char start[] = "Tirel Hotlist version 2.0\n#URL\nNAME=a\0b\n";
    // The length is passed because the text has a zero byte in the name; without it the array
    // would end at "a". One is taken off for the terminator of the literal.
    QByteArray file(start, sizeof start - 1);
    file += "#URL\nNAME=" + QByteArray(3 * 1024 * 1024, 'x') + "\n";
    // 7919 is odd, so 256 steps in a row yield 256 different byte values and 4096 steps pass
    // through all of them 16 times, line ends, "#" and "-" included.
    for (int i = 0; i < 4096; ++i)
        file += static_cast<char>((i * 7919) & 0xFF);
    ASSERT_TRUE(ReadText(roots, file).ok);
    ASSERT_GE(roots.mainRoot()->childItems().size(), 2);
    EXPECT_EQ(roots.mainRoot()->childItems()[0]->name(), QString::fromLatin1("a\0b", 3));
    EXPECT_EQ(roots.mainRoot()->childItems()[1]->name().size(), 3 * 1024 * 1024);
    // Written back and read again.
    const QByteArray written = HotListWriter(&roots, "ISO-8859-1")
                                   .fileBytes(HotListWriter(&roots, "ISO-8859-1").hotListText(roots.mainRoot()));
    HotListRoots again;
    ASSERT_TRUE(ReadText(again, written).ok);
    EXPECT_EQ(ChildrenText(again.mainRoot()), ChildrenText(roots.mainRoot()));
}

TEST(HotListBadInput, ManyDashesAndDeepNestingStopAtTheLimit)
{
    HotListRoots roots;
    QByteArray dashes = "Tirel Hotlist version 2.0\n";
    // Dashes with no folder open are skipped and do not count as depth, so the reader gets to the
    // end and the bookmark is at the root.
    for (int i = 0; i < 100000; ++i)
        dashes += "-\n";
    dashes += "#URL\nNAME=after\n";
    ReadResult result = ReadText(roots, dashes);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.stoppedAt, 0);
    EXPECT_EQ(result.tree, "B after= @0/0");

    HotListRoots deep;
    QByteArray nested = "Tirel Hotlist version 2.0\n";
    for (int i = 0; i < 100000; ++i)
        nested += "#FOLDER\nNAME=f\n";
    result = ReadText(deep, nested);
    // Stopping at the limit is not a failure: the folders read so far are kept. The limit also
    // bounds the recursion of TreeText(), which ReadText() runs over the result.
    EXPECT_TRUE(result.ok);
    // Line 1 is the header; the 257th folder's head is line 2 + 2 * 256.
    EXPECT_EQ(result.stoppedAt, 2 + 2 * HotListReader::kMaxFolderDepth);
    const HotListItem* item = deep.mainRoot();
    int levels = 0;
    while (!item->childItems().isEmpty()) {
        item = item->childItems()[0];
        ++levels;
    }
    EXPECT_EQ(levels, HotListReader::kMaxFolderDepth);
}

TEST(HotListBadInput, PasteIntoADeepFolderCountsFromItsRoot)
{
    HotListRoots roots;
    HotListItem* folder = roots.mainRoot();
    for (int i = 0; i < HotListReader::kMaxFolderDepth - 1; ++i)
        folder = roots.newFolder(folder, "f", QDateTime(), QDateTime(), QString());
    HotListFileReader reader;
    EXPECT_TRUE(reader.readBuffer("Tirel Hotlist version 2.0\n#FOLDER\nNAME=last\n#FOLDER\nNAME=deeper\n#URL\n"
                                  "NAME=kept\n",
                                  &roots, folder, -1));
    EXPECT_EQ(reader.stoppedAtLine(), 4);
    // Nothing from the fourth line on takes effect, so the bookmark after the refused folder is
    // left out as well.
    EXPECT_EQ(ChildrenText(folder), "F last()");
}

class HotListFileWrite : public ::testing::Test {
protected:
    QString Path() const { return directory.filePath("tirel.adr"); }
    QByteArray Contents() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void WriteOld(mode_t mode)
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        // Set by chmod() and not at creation, where the umask of the test run would change the
        // bits. The file is closed by then, so a read-only mode does not hinder the write of
        // "old".
        ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), mode), 0);
    }
    mode_t Mode() const
    {
        struct stat info {};
        ::stat(QFile::encodeName(Path()).constData(), &info);
        // Keeps the permission bits with set-id and sticky and cuts off the file type: a plain
        // file of mode 0640 has st_mode 0100640.
        return info.st_mode & 07777;
    }

    QTemporaryDir directory;
    HotListRoots roots;
};

TEST_F(HotListFileWrite, ReplacesTheFileAndKeepsItsMode)
{
    roots.newBookmark(nullptr, "a", "u", QDateTime(), QDateTime(), QString());
    WriteOld(0640);
    QString error;
    qint64 bytes = 0;
    HotListWriter writer(&roots, "ISO-8859-1");
    ASSERT_TRUE(writer.writeHotListFile(Path(), roots.mainRoot(), &error, &bytes)) << error.toStdString();
    EXPECT_EQ(Contents(), writer.fileBytes(writer.hotListText(roots.mainRoot())));
    EXPECT_EQ(bytes, Contents().size());
    EXPECT_EQ(Mode(), 0640u);
    // Nothing else may remain in the directory, such as a temporary file used for the replacement.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList({"tirel.adr"}));
}

TEST_F(HotListFileWrite, RefusesAFileThatIsNotWritableAndKeepsIt)
{
    // The directory stays writable, so a replacement by renaming would succeed in spite of mode
    // 0444; the refusal has to come from looking at the file itself.
    WriteOld(0444);
    QString error;
    EXPECT_FALSE(HotListWriter(&roots).writeHotListFile(Path(), roots.mainRoot(), &error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(Contents(), "old");
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList({"tirel.adr"}));
}

TEST_F(HotListFileWrite, ReportsAMissingDirectory)
{
    QString error;
    EXPECT_FALSE(
        HotListWriter(&roots).writeHotListFile(directory.filePath("none/tirel.adr"), roots.mainRoot(), &error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(HotListFileWrite, SelectionFilesHoldTheSelectedItems)
{
    HotListItem* a = roots.newBookmark(nullptr, "a", "u", QDateTime(), QDateTime(), QString());
    roots.newBookmark(nullptr, "b", "v", QDateTime(), QDateTime(), QString());
    QString error;
    // Only a is passed, and b may not appear. The file has the same header as a full hot-list
    // file, so it can be read as one.
    ASSERT_TRUE(HotListWriter(&roots, "ISO-8859-1").writeSelection(Path(), {a}, &error));
    EXPECT_EQ(Bytes(Contents()),
              std::string(kHeader) + "#URL\n\tNAME=a\n\tURL=u\n\tCREATED=0\n\tVISITED=0\n\tORDER=0\n\n");
}

}  // namespace
