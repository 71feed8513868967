// tests/doc/tst_ParseTool.cpp
// The tirel-parse developer tool run as a program: its commands, output forms and statuses.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

// Runs the built tirel-parse program as a child process and compares its standard output and exit
// status with the expected ones. Inputs are small files written to a temporary directory, which
// must outlive the runs that read them, or pages served by a Python child process on the loopback
// address. Many tests take one run over the whole input as the reference and repeat it with the
// input cut into chunks, since the result must not depend on where the cuts fall. Status 0 means
// success, 1 an input that cannot be read and 2 bad usage.
const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-parse/tirel-parse");

// Waits up to 60 seconds, checks the exit status and returns standard output only; standard error
// appears in the message when the status is wrong. The checks are EXPECTs, so after a failure the
// caller still goes on with whatever output there was.
std::string RunTool(const QStringList& arguments, int expectedExit = 0)
{
    QProcess process;
    process.start(Tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), expectedExit) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// Binary mode keeps CR LF and bytes above 127 as given. The stream is a temporary that is closed
// at the end of its statement, so the tool sees the complete file. The path is valid only while
// dir exists.
QString WriteFile(const QTemporaryDir& dir, const char* name, const std::string& text)
{
    const QString path = dir.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
}

TEST(ParseTool, PrintsTokensAlikeForEveryChunkSize)
{
    QTemporaryDir dir;
    const QString page =
        WriteFile(dir, "page.html", "<p class=x>a &amp; b\r\n</p><!-- c --><script>if(a<b)</script><br/>\x01");
    const std::string whole = RunTool({"tokens", page});
    // An end code is the start code plus 1024: P is 257 and 1281, SCRIPT 336 and 1360. The comment
    // comes out as a start with 358, the code of unknown tags. The script's content is one raw
    // token, so its '<' opens no tag, and references stay unreplaced at this stage.
    EXPECT_EQ(whole,
              "start 257 P 45:class=\"x\"\n"
              "text \"a &amp; b\"\n"
              "end 1281 P\n"
              "start 358 -\n"
              "start 336 SCRIPT\n"
              "raw \"if(a<b)\"\n"
              "end 1360 SCRIPT\n"
              "start 276 BR 1:/\n"
              "text \"\\x01\"\n");
    // Chunks of one byte cut inside the tags, the reference, the comment's end and the CR LF.
    for (const char* n : {"1", "2", "3", "7", "64"})
        EXPECT_EQ(RunTool({"tokens", "--chunks", n, page}), whole) << n;
    // With --pre the line end before the end tag is kept; without it the text stops at "b".
    EXPECT_NE(RunTool({"tokens", "--pre", page}).find("\ntext \"a &amp; b\\r\\n\"\n"), std::string::npos);
}

TEST(ParseTool, PrintsCssTokens)
{
    QTemporaryDir dir;
    const QString sheet = WriteFile(dir, "a.css", "p{margin:.5em}");
    // Single characters are printed as their character codes: 123 is '{', 58 is ':' and 125 is
    // '}'.
    EXPECT_EQ(RunTool({"css-tokens", sheet}), "2048 \"p\"\n123\n2048 \"margin\"\n58\n2064 \"5em\"\n125\n");
    // The same bytes split differently by mode: in value mode ".5" is a number, otherwise the
    // token is the name "5em".
    EXPECT_EQ(RunTool({"css-tokens", "--value-mode", sheet}),
              "2048 \"p\"\n123\n2048 \"margin\"\n58\n387 \".5\"\n125\n");
}

TEST(ParseTool, PrintsStoredAttributeValues)
{
    // Red is in the low byte. The three short digits are not doubled in an HTML attribute: a, b
    // and c become 0A, 0B and 0C.
    EXPECT_EQ(RunTool({"attr", "td", "bgcolor", "#abc"}), "0x020C0B0A\n");
    // An attribute given without a value still stores something: 1 for BORDER, true for CHECKED.
    EXPECT_EQ(RunTool({"attr", "table", "border"}), "1\n");
    EXPECT_EQ(RunTool({"attr", "input", "checked"}), "true\n");
    EXPECT_EQ(RunTool({"attr", "p", "id", "a&lt;b"}), "\"a<b\"\n");
    EXPECT_EQ(RunTool({"attr", "--base", "http://h/d/x.html", "a", "href", "#top"}), "<http://h/d/x.html#top>\n");
    EXPECT_EQ(RunTool({"attr", "area", "coords", "1,2"}), "(1,2)\n");
    EXPECT_EQ(RunTool({"attr", "--script", "ol", "type", "n"}), "99\n");
    EXPECT_EQ(RunTool({"attr", "p", "bogus", "x"}), "none\n");
}

TEST(ParseTool, ReplacesReferencesAndParsesColours)
{
    EXPECT_EQ(RunTool({"refs", "&copy &lt;"}), "\"\\xa9 <\"\n");
    // Strict mode leaves "&copy" alone because a blank follows it instead of a semicolon, but
    // still replaces "&lt" at the very end of the text.
    EXPECT_EQ(RunTool({"refs", "--strict", "&copy &lt"}), "\"&copy <\"\n");
    EXPECT_EQ(RunTool({"colour", "red", "#abc", "nothing"}), "0x020000FF\n0x020C0B0A\n-1\n");
    // CSS doubles the short digits, so the same "#abc" gives AA, BB and CC where the HTML form
    // gave 0A, 0B and 0C.
    EXPECT_EQ(RunTool({"colour", "--css", "#abc"}), "0x02CCBBAA\n");
    // Percentages are cut, not rounded: 50% of 255 is 127.5 and gives 7F. Two components instead
    // of three give -1.
    EXPECT_EQ(RunTool({"rgb", "100%, 50%, 0%", "1,2"}), "0x00007FFF\n-1\n");
}

TEST(ParseTool, LooksUpNames)
{
    // A miss is printed as the table's own code for unknown names, here 358, one above
    // BLOCKQUOTE's 357.
    EXPECT_EQ(RunTool({"lookup", "tag", "blockquote", "blink"}), "357\n358\n");
    EXPECT_EQ(RunTool({"lookup", "attr", "accept-charset", "data-x"}), "163\n1\n");
    EXPECT_EQ(RunTool({"lookup", "keyword", "pushbutton"}), "41\n");
    EXPECT_EQ(RunTool({"lookup", "css-property", "z-index"}), "23\n");
    EXPECT_EQ(RunTool({"lookup", "css-value", "xx-large"}), "134\n");
    EXPECT_EQ(RunTool({"lookup", "pseudo", "first-letter", "nope"}), "32\n256\n");
    // The plain media lookup minds case, so "PRINT" gives 8, the unknown code; the nocase form
    // finds print, which is 1.
    EXPECT_EQ(RunTool({"lookup", "media", "PRINT"}), "8\n");
    EXPECT_EQ(RunTool({"lookup", "media-nocase", "PRINT"}), "1\n");
    EXPECT_EQ(RunTool({"lookup", "colour", "aliceblue", "liceBlue"}), "EFF7FF\n-1\n");
    EXPECT_EQ(RunTool({"lookup", "entity", "thetasym", "Thetasym"}), "977\n-1\n");
    // A code without a name and an argument that is not a number both print null, and the run
    // still succeeds.
    EXPECT_EQ(RunTool({"lookup", "css-value-name", "4107", "45", "x"}), "red\nnull\nnull\n");
}

TEST(ParseTool, RefusesBadUsageAndUnreadableFiles)
{
    RunTool({}, 2);
    RunTool({"frobnicate"}, 2);
    RunTool({"tokens"}, 2);
    // A chunk size of zero is refused as bad usage, not reported as an unreadable file, which
    // would give 1.
    RunTool({"tokens", "--chunks", "0", "x"}, 2);
    RunTool({"lookup", "planet", "x"}, 2);
    RunTool({"attr", "p"}, 2);
    RunTool({"tokens", "/nonexistent/file.html"}, 1);
    RunTool({"css-tokens", "/nonexistent/file.css"}, 1);
    QTemporaryDir dir;
    RunTool({"tokens", dir.path()}, 1);  // a directory opens but cannot be read
}

TEST(ParseTool, ReadsEmptyFilesAndFilesOfUnknownSize)
{
    QTemporaryDir dir;
    EXPECT_EQ(RunTool({"tokens", WriteFile(dir, "empty.html", "")}), "");
    // A pipe has no size: it is read in pieces to its end, longer than one piece.
    std::string page;
    // The digits take 88890 bytes and the tags and line ends 80000, so the page is 168890 bytes
    // long.
    for (int i = 0; i < 20000; ++i)
        page += "<p>" + std::to_string(i) + "\n";
    const std::string fromFile = RunTool({"parse", WriteFile(dir, "long.html", page)});
    // The 20000 paragraphs plus the root and BODY make 20002 elements.
    EXPECT_EQ(fromFile, "elements 20002 texts 20000\n");
    QProcess process;
    process.start(Tool, {"parse", "/dev/stdin"});
    ASSERT_TRUE(process.waitForStarted());
    process.write(page.data(), static_cast<qint64>(page.size()));
    // Closing the channel marks the end of the input once the written data has gone out; without
    // it the tool would wait for more and the wait below would time out.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), fromFile);
}

}  // namespace

namespace {

TEST(ParseTool, PrintsTheTreeAlikeForEveryChunking)
{
    QTemporaryDir dir;
    const QString page =
        WriteFile(dir, "page.html", "<title>T</title><p class=c>a <b>b</b>\n</p><meta http-equiv=refresh content=3>");
    const std::string whole = RunTool({"tree", "--base", "http://h/p.html", "--doc", page});
    // The BODY is marked as implied because the page has no such tag. The blank after "a" stays,
    // while the line end before the closing P tag is dropped. META's attributes are not printed in
    // the order they were written. The lines starting with @ come from --doc.
    EXPECT_EQ(whole,
              "#root\n"
              "  TITLE\n"
              "    #text \"T\"\n"
              "  BODY [implied]\n"
              "    P CLASS=\"c\"\n"
              "      #text \"a \"\n"
              "      B\n"
              "        #text \"b\"\n"
              "    META CONTENT=\"3\" HTTP-EQUIV=\"refresh\"\n"
              "@base <http://h/p.html>\n"
              "@target none\n"
              "@refresh 3 <>\n"
              "@basefont 3\n"
              "@visible 1\n"
              "@frameset 0\n"
              "@isindex 0\n"
              "@charset none\n"
              "@title \"T\"\n"
              "@colours -1 -1 -1 -1\n"
              "@input iso-8859-1\n");
    for (const char* n : {"1", "5", "64"})
        EXPECT_EQ(RunTool({"tree", "--base", "http://h/p.html", "--doc", "--chunks", n, page}), whole) << n;
    EXPECT_EQ(RunTool({"tree", "--base", "http://h/p.html", "--doc", "--random-chunks", "7", page}), whole);
    // Without --base the page takes its own file address, so links inside it resolve against its
    // directory.
    const std::string local = RunTool({"tree", "--doc", page});
    EXPECT_NE(local.find("@base <file://localhost/"), std::string::npos) << local;
}

TEST(ParseTool, NamesCharsetsAndFeedsThroughTheConverter)
{
    // Aliases turn into one standard name; a name that is not known comes back unchanged and is no
    // error.
    EXPECT_EQ(RunTool({"charset", "latin1", "UTF8", "x-sjis", "Other"}), "iso-8859-1\nutf-8\nshift_jis\nOther\n");
    RunTool({"charset"}, 2);
    QTemporaryDir dir;
    // The META names UTF-8: the bytes are converted whatever the cuts, the euro sign to 128.
    const QString page =
        WriteFile(dir, "utf8.html",
                  "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"><p>\xc3\xa9\xe2\x82\xac</p>");
    const std::string whole = RunTool({"tree", "--doc", page});
    EXPECT_NE(whole.find("#text \"\\xe9\\x80\""), std::string::npos) << whole;
    EXPECT_NE(whole.find("@input utf-8\n"), std::string::npos) << whole;
    // These sizes cut inside the two bytes of the first character and the three of the euro sign,
    // so an unfinished character has to be carried over to the next chunk.
    for (const char* n : {"1", "2", "3", "7"})
        EXPECT_EQ(RunTool({"tree", "--doc", "--chunks", n, page}), whole) << n;
    // The response's charset comes first.
    const std::string latin = RunTool({"tree", "--doc", "--charset", "ISO_8859-1", page});
    // Read as Latin-1, the five bytes stay five characters although the META says UTF-8.
    EXPECT_NE(latin.find("#text \"\\xc3\\xa9\\xe2\\x82\\xac\""), std::string::npos) << latin;
    EXPECT_NE(latin.find("@input iso-8859-1\n"), std::string::npos) << latin;
    const std::string koi = RunTool({"tree", "--doc", "--charset", "koi8-r", page});
    EXPECT_NE(koi.find("@input koi8-r\n"), std::string::npos) << koi;
    // Plain text keeps its references; a stopped load says so; XML goes to expat unconverted.
    const QString text = WriteFile(dir, "t.txt", "a &amp; b");
    const std::string plain = RunTool({"tree", "--type", "text/plain", "--stop", text});
    EXPECT_EQ(plain,
              "#root\n  BODY\n    PRE\n      #text \"a &amp; b\"\n    HR\n    H2\n"
              "      #text \"  Transmission stopped!\"\n");
    const QString xml = WriteFile(dir, "d.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><doc>\xc3\xa9</doc>");
    const std::string xmlTree = RunTool({"tree", "--type", "text/xml", "--doc", xml});
    // The two UTF-8 bytes end up as the single byte E9 in the tree. No input charset is reported,
    // as the converter takes no part.
    EXPECT_NE(xmlTree.find("#text \"\\xe9\""), std::string::npos) << xmlTree;
    EXPECT_NE(xmlTree.find("@input none\n"), std::string::npos) << xmlTree;
}

TEST(ParseTool, SetsPreferencesForTheParse)
{
    QTemporaryDir dir;
    const QString page = WriteFile(dir, "page.html", "<noscript><b>x</b></noscript>");
    // With scripting on, the content of NOSCRIPT is dropped; with it off, the content is parsed as
    // if the tag were not there. A setting is written as section, bar, key, equals sign and value.
    EXPECT_EQ(RunTool({"tree", "--set", "Extensions|Scripting=1", page}), "#root\n  NOSCRIPT\n");
    EXPECT_EQ(RunTool({"tree", "--set", "Extensions|Scripting=0", page}),
              "#root\n  BODY [implied]\n    B\n      #text \"x\"\n");
    RunTool({"tree", "--set", "nonsense", page}, 2);
}

TEST(ParseTool, CountsTheParsedNodes)
{
    QTemporaryDir dir;
    const QString page = WriteFile(dir, "page.html", "<p>a<b>b</b></p>");
    // Counts are for one parse and are not added up over the repeats. The four elements are the
    // root, BODY, P and B.
    EXPECT_EQ(RunTool({"parse", "--repeat", "3", page}), "elements 4 texts 2\n");
    EXPECT_EQ(RunTool({"parse", "--chunks", "1", page}), "elements 4 texts 2\n");
    RunTool({"parse", "--repeat", "0", page}, 2);
    RunTool({"tree", "/nonexistent.html"}, 1);
}

}  // namespace

namespace {

TEST(ParseTool, ReadsXmlKindsAlikeForEveryChunking)
{
    QTemporaryDir dir;
    const QString doc = WriteFile(dir, "doc.wml", "<wml><card title=\"\xe9\"><input name=\"q\"/></card></wml>");
    const std::string whole = RunTool({"xml", "--kind", "wml", "--base", "http://h/d.wml", "--doc", doc});
    // Elements that are not HTML get code 358 and keep their name in attribute 212. Attribute 216
    // holds name and value of an unknown attribute with a zero byte between them. INPUT is known,
    // so it is printed by name. Only the part before the document lines is compared here.
    EXPECT_EQ(whole.substr(0, whole.find("@base")),
              "#root\n"
              "  358 #212=\"wml\"\n"
              "    358 #212=\"card\" #216=\"title\\x00\\xe9\"\n"
              "      INPUT NAME=\"q\" #206=1 #207=0 #212=\"input\"\n");
    EXPECT_NE(whole.find("@namespace 0 \"http://www.w3.org/TR/REC-html40\"\n"), std::string::npos);
    for (const char* n : {"1", "4"})
        EXPECT_EQ(RunTool({"xml", "--kind", "wml", "--base", "http://h/d.wml", "--doc", "--chunks", n, doc}), whole);
    // The response's charset names the encoding before the document does.
    const std::string utf8 = RunTool({"xml", "--kind", "wml", "--charset", "utf-8", "--doc", doc});
    // In UTF-8 the byte E9 must be followed by two continuation bytes; here a quote follows, so
    // the parse has to report an error.
    EXPECT_NE(utf8.find("@xml-error"), std::string::npos) << "the Latin-1 byte is not UTF-8" << utf8;
    RunTool({"xml", "--kind", "html", doc}, 2);
    RunTool({"xml", "/nonexistent.xml"}, 1);
}

TEST(ParseTool, PrintsSheetsAndStyleAttributes)
{
    QTemporaryDir dir;
    const QString sheet =
        WriteFile(dir, "a.css", "@import url(x.css) print;\np, h1 { color: red }\n@media print { b { width: 1px } }");
    const std::string whole = RunTool({"css", "--base", "http://h/a.html", sheet});
    // The import's address is resolved against the base. The selector list "p, h1" becomes two
    // rules, and the rules are not printed in source order. Media 4095 is 0xFFF, for a rule
    // without restriction; 1 is print.
    EXPECT_EQ(whole,
              "import http://h/x.css media=1\n"
              "rule p spec=1 media=4095\n  color long 0x020000FF\n"
              "rule b spec=1 media=1\n  width num 1 px\n"
              "rule h1 spec=1 media=4095\n  color long 0x020000FF\n");
    for (const char* n : {"1", "5"})
        EXPECT_EQ(RunTool({"css", "--base", "http://h/a.html", "--chunks", n, sheet}), whole) << n;
    // The owner's MEDIA narrows every rule.
    EXPECT_NE(RunTool({"css", "--base", "http://h/a.html", "--media", "print", sheet}).find("rule p spec=1 media=1\n"),
              std::string::npos);
    const QString attribute = WriteFile(dir, "s.txt", "color red; width: 2px !important");
    // "color red" lacks its colon, so it is skipped up to the semicolon and the next declaration
    // is still read. The output shows no mark for !important.
    EXPECT_EQ(RunTool({"css", "--attr", attribute}), "  width num 2 px\n");
    RunTool({"css", "--attr", "--xml", attribute}, 2);
}

TEST(ParseTool, PrintsTheCascadeWithTheUserSheetAndMedia)
{
    QTemporaryDir dir;
    const QString page = WriteFile(dir, "p.html",
                                   "<style>a { color: red } a:hover { color: blue }"
                                   " @media print { p { width: 1px } }</style><a id=x href=y>t</a><p>p</p>");
    const QString user = WriteFile(dir, "u.css", "p { height: 2px } a { color: green }");
    // Elements are numbered in tree order, the root being 1. The hover rule comes first with its
    // larger weight and its pseudo class noted, so that it can be told from the plain rule. P has
    // no lines because its only rule is for print.
    EXPECT_EQ(RunTool({"cascade", page}),
              "1 #root\n2 STYLE\n3 BODY\n4 A#x\n"
              "  color long 0x02FF0000 pseudo=8 weight=26 from=author1\n"
              "  color long 0x020000FF weight=1 from=author1\n"
              "5 P\n");
    const QString sheetKey = "User Prefs|Local CSS File=" + user;
    // Naming the user sheet is not enough: this run also switches it on with User CSS. With the
    // print medium the author's width now applies as well, listed before the user's height.
    const std::string print =
        RunTool({"cascade", "--set", sheetKey, "--set", "User Mode|User CSS=1", "--media", "print", page});
    EXPECT_NE(print.find("5 P\n  width num 1 px weight=1 from=author1\n  height num 2 px weight=1 from=user\n"),
              std::string::npos)
        << print;
    // The mode without author sheets: only the user's rules.
    const std::string mode = RunTool({"cascade", "--set", sheetKey, "--set", "User Prefs|Document Mode=0", page});
    EXPECT_NE(mode.find("4 A#x\n  color long 0x02008000 weight=1 from=user\n5 P"), std::string::npos) << mode;
    RunTool({"cascade", "--media", "tv", page}, 2);
    RunTool({"cascade", "--set", "nobar", page}, 2);
}

// Linked sheets load through the tool's stand-in loader and count where their LINK stands;
// an @import loads its sheet as a LINK before the importing element; a network page never
// loads a local sheet, and a missing sheet gives up.
TEST(ParseTool, AppliesLinkedAndImportedSheetsInDocumentOrder)
{
    QTemporaryDir dir;
    WriteFile(dir, "first.css", "p { color: red } a { color: green }");
    WriteFile(dir, "imported.css", "p { width: 1px }");
    WriteFile(dir, "late.css", "@import url(imported.css); p { color: blue }");
    const QString page = WriteFile(dir, "p.html",
                                   "<link rel=stylesheet href=first.css><style>p { color: black }</style>"
                                   "<link rel=stylesheet href=late.css><link rel=stylesheet href=missing.css>"
                                   "<p>p</p>");
    // No --base is given, so the page counts as local and may load the sheets beside it.
    const std::string out = RunTool({"cascade", page});
    // The later sheets win: the last LINK's colour, and its import's width over nothing.
    const size_t p = out.find(" P\n");
    ASSERT_NE(p, std::string::npos) << out;
    // Sheets are numbered in the order they count: first.css 1, the STYLE 2, imported.css 3 and
    // late.css 4. P is the last element, so the rest of the output is its lines alone.
    EXPECT_EQ(out.substr(p),
              " P\n"
              "  color long 0x02FF0000 weight=1 from=author4\n"
              "  width num 1 px weight=1 from=author3\n")
        << out;
    // Without the last LINK the STYLE's black wins over the first sheet's red.
    const QString earlier =
        WriteFile(dir, "q.html", "<link rel=stylesheet href=first.css><style>p { color: black }</style><p>p</p>");
    const std::string before = RunTool({"cascade", earlier});
    // Both rules have weight 1, so position alone decides.
    EXPECT_NE(before.find(" P\n  color long 0x02000000 weight=1 from=author"), std::string::npos) << before;
    // A network page never loads a local sheet.
    const QString local =
        WriteFile(dir, "n.html",
                  "<link rel=stylesheet href=\"file://localhost" + dir.path().toStdString() + "/first.css\"><p>p</p>");
    const std::string network = RunTool({"cascade", "--base", "http://127.0.0.1:1/n.html", local});
    // Finding P shows that the tree was printed, so the missing colour below means the sheet was
    // not applied and not that the run gave nothing.
    EXPECT_NE(network.find(" P\n"), std::string::npos) << network;
    EXPECT_EQ(network.find("color"), std::string::npos) << network;
}

TEST(ParseTool, PrintsTheFontListSizesAndSteps)
{
    const std::string out = RunTool({"fonts", "--step", "16", "--step", "5"});
    // A result of 0 from rfind with start 0 means that the output begins with this text. The value
    // after 0x is left open.
    EXPECT_EQ(out.rfind("font 0 serif 0x", 0), 0u) << out;
    EXPECT_NE(out.find("\nfont 4 monospace 0x"), std::string::npos);
    EXPECT_NE(out.find("\ngeneric serif "), std::string::npos);
    // The root font is 16 pixels by default; the minimum font size (12) raises sizes 0 and 1.
    EXPECT_NE(out.find("\nsize 0 12\nsize 1 12\nsize 2 13\nsize 3 16\n"), std::string::npos) << out;
    // A step line holds the size asked for, then a larger and a smaller one: from 16 the steps go
    // to 18 and 13.
    EXPECT_NE(out.find("\nstep 16 18 13\nstep 5 13 10\n"), std::string::npos) << out;
    const std::string bigger =
        RunTool({"fonts", "--set", "Font.Normal|Height=20", "--set", "User Prefs|Minimum Font Size=0"});
    // The size used need not equal the preference: a height of 20 gives 21.
    EXPECT_NE(bigger.find("\nsize 3 21\n"), std::string::npos) << bigger;
    RunTool({"fonts", "--step", "x"}, 2);
}

// The charset fixture server on a free port of 127.0.0.1; it ends when its standard input closes.
class CharsetServer {
public:
    // Starts the script and waits for its first line, which tells the port. If the process does
    // not start or the line is different, the port stays 0, which the caller has to check before
    // using an address.
    CharsetServer()
    {
        m_process.start(QStringLiteral(TIREL_PYTHON3), {QStringLiteral(TIREL_DOC_FIXTURES "/charset_server.py")});
        if (!m_process.waitForStarted(5000))
            return;
        // Waits at most about ten seconds, 100 times 100 ms, and stops as soon as a complete line
        // is there, so that the port number is not read in part.
        for (int wait = 0; wait < 100 && !m_process.canReadLine(); ++wait)
            m_process.waitForReadyRead(100);
        const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
        // "PORT 8123" gives 8123: the five characters before the number are cut off.
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
    }
    // Closing the input asks the server to end. If it has not done so within three seconds it is
    // killed, and the second wait keeps the QProcess from being destroyed while its child still
    // runs.
    ~CharsetServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    QString Address(const char* path) const { return QString("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

TEST(ParseTool, LoadsAddressesThroughTheRegistryWithTheResponsesCharset)
{
    // As a local object the server lives through all the cases and is also shut down when an
    // ASSERT leaves the test early.
    CharsetServer server;
    ASSERT_NE(server.Port(), 0);
    struct Case {
        const char* path;
        const char* text;   // the line of the text that tells the conversion
        const char* input;  // the charset the converter used
    };
    // The doubled backslashes match the escapes the tool prints, so "\\xe9" is four characters of
    // output, not one byte. A converted page shows E9 for the accented letter; one read as Latin-1
    // shows its two UTF-8 bytes, C3 and A9.
    const Case cases[] = {
        {"/utf8-header.html", "      #text \"caf\\xe9 \\x80\"\n", "utf-8"},
        // The response's charset comes before the META.
        {"/latin1-header.html", "      #text \"caf\\xc3\\xa9\"\n", "iso-8859-1"},
        {"/cp1252-header.html", "      #text \"\\x80 \\x99 \\xe9\"\n", "windows-1252"},
        // Without one, a META after the first hundred bytes still chooses.
        {"/meta.html", "      #text \"caf\\xe9\"\n", "utf-8"},
        {"/no-charset.html", "      #text \"caf\\xc3\\xa9\"\n", "iso-8859-1"},
        {"/sheet.css", "p { content: \\\"caf\\xe9\\\" }\\n\"\n", "utf-8"},
        {"/text.txt", "      #text \"caf\\xe9 &amp; <b>\\n\"\n", "utf-8"},
        // A redirect is followed to its target.
        {"/moved", "      #text \"caf\\xe9\"\n", "utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string out = RunTool({"tree", "--doc", server.Address(c.path)});
        // Only the telling lines are searched for, as the tree around them is not what this test
        // is about.
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("@input ") + c.input + "\n"), std::string::npos) << out;
    }
}

}  // namespace

namespace {

TEST(ParseTool, PrintsElementQueriesAndAreas)
{
    QTemporaryDir dir;
    const QString page = WriteFile(dir, "e.html",
                                   "<table><tr><th>h</table><ol><li>x</ol><form><select><option>a</select></form>"
                                   "<img id=i usemap=\"#m\"><map name=m><area id=r coords=\"0,0,9,9\"></map>");
    // The form number counts forms and is not the element number: FORM is element 8 but form 1.
    // Collection 0 has the twelve elements below the root. An --area argument is the image's name
    // and a point: 4,4 lies inside the rectangle 0,0,9,9 and finds r, while 40,4 lies outside and
    // finds none.
    EXPECT_EQ(RunTool({"elements", "--area", "i:4:4", "--area", "i:40:4", page}),
              "1 #root\n2 BODY\n3 TABLE align=4\n4 TR align=4\n5 TH align=6\n6 OL list=99\n7 LI list=99\n"
              "8 FORM form=1\n9 SELECT form=1 value=\"0\"\n10 OPTION\n11 IMG#i\n12 MAP\n13 AREA#r\n"
              "collection 0 12: BODY TABLE TR TH OL LI FORM SELECT OPTION IMG#i MAP AREA#r\n"
              "collection 1 1: OPTION\ncollection 2 1: IMG#i\ncollection 3 2: SELECT OPTION\ncollection 4 0:\n"
              "collection 5 0:\ncollection 6 1: FORM\ncollection 7 0:\ncollection 8 2: FORM IMG#i\n"
              "area i 4 4 AREA#r\narea i 40 4 none\n");
    // The point needs two numbers; "i:x" is refused as bad usage.
    RunTool({"elements", "--area", "i:x", page}, 2);
}

}  // namespace
