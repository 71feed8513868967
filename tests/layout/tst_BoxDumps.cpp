// tests/layout/tst_BoxDumps.cpp
// tirel-render's box dumps of fixture pages against their golden files, fed whole, in pieces and with budget 1; sheets from a server.
#include "tests/layout/RenderToolRun.h"
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GoldenFiles.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tirel::test::Render;
using tirel::test::ToolRun;

// Each folder of box-dump cases holds <case>.html beside <case>.txt, and optionally <case>.args
// with tirel-render options, one "OPTION [VALUE]" a line, given before the page. Every case runs
// the tool four times, so each folder is a suite of its own and the folders run side by side.
struct DumpCase {
    // Path below TIREL_TEST_DATA, as passed to DumpCases. It is kept beside the name because the
    // test body has to rebuild the fixture's full path from the parameter alone.
    std::string folder;
    // File name without its extension; .html, .args and .txt are each appended to it.
    std::string name;
};

// GoogleTest finds this by argument-dependent lookup and prints "blocks/name" for a failing case;
// without it the parameter would show as raw bytes.
void PrintTo(const DumpCase& c, std::ostream* out)
{
    *out << c.folder << '/' << c.name;
}

// Called while GoogleTest registers the tests, before any of them runs. A folder that does not
// exist yields an empty list, so its suite simply gets no cases.
std::vector<DumpCase> DumpCases(const char* folder)
{
    std::vector<DumpCase> cases;
    const fs::path path = fs::path(TIREL_TEST_DATA) / folder;
    if (fs::is_directory(path)) {
        for (const std::string& name : tirel::test::FixtureCaseNames(path, ".html"))
            cases.push_back({folder, name});
    }
    return cases;
}

// Called for each case whether or not it has an .args file, so it relies on ReadWholeFile giving
// no text for an absent one. Words are split at white space and quotes mean nothing: a line
// "--budget 1" becomes two arguments, and a value holding a space cannot be written.
QStringList CaseArguments(const fs::path& argsFile)
{
    QStringList arguments;
    std::istringstream lines(tirel::test::ReadWholeFile(argsFile));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        for (std::string word; words >> word;)
            arguments << QString::fromStdString(word);
    }
    return arguments;
}

class BoxDump : public testing::TestWithParam<DumpCase> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tool is not started with
    // an unusable home path.
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }
    // Puts the case's own options before those of the caller, and the page last. The four runs of
    // a case therefore differ in nothing but what the caller adds.
    ToolRun Dump(const QStringList& more) const
    {
        const fs::path base = fs::path(TIREL_TEST_DATA) / GetParam().folder / GetParam().name;
        QStringList arguments {QStringLiteral("--home"), m_home.path(), QStringLiteral("--boxes")};
        // The suffix is appended to the string rather than set as a path extension, so a case name
        // that has a dot in it stays whole.
        arguments += CaseArguments(base.string() + ".args");
        arguments += more;
        arguments << QString::fromStdString(base.string() + ".html");
        return Render(arguments);
    }

    // GoogleTest builds a new fixture object for each case, so the runs of one case share this
    // home and different cases do not.
    QTemporaryDir m_home;
};

TEST_P(BoxDump, MatchesItsGoldenFileHoweverThePageArrives)
{
    const fs::path expectedPath = fs::path(TIREL_TEST_DATA) / GetParam().folder / (GetParam().name + ".txt");
    // This run gets no delivery options. It is the one held against the golden file, and the
    // reference for the variants below.
    const ToolRun whole = Dump({});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    // When updating, the file is rewritten before it is read back, so the comparison below holds
    // by construction; the variants are still compared as usual. Binary mode keeps the line ends
    // exactly as the tool wrote them.
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(expectedPath, std::ios::binary) << whole.out;
    EXPECT_EQ(whole.out, tirel::test::ReadWholeFile(expectedPath));

    struct Variant {
        const char* name;
        QStringList arguments;
    };
    // The number for the random pieces is a hash of the case name cut to 0..999, so cases tend to
    // get different numbers without a list to keep up.
    const Variant variants[] = {
        {"one byte pieces", {QStringLiteral("--chunks"), QStringLiteral("1")}},
        {"random pieces",
         {QStringLiteral("--random-chunks"), QString::number(std::hash<std::string> {}(GetParam().name) % 1000)}},
        {"budget 1", {QStringLiteral("--budget"), QStringLiteral("1")}},
    };
    for (const Variant& v : variants) {
        const ToolRun run = Dump(v.arguments);
        // These checks do not stop the loop, so one failing variant does not hide the results of
        // the next.
        EXPECT_EQ(run.exitCode, 0) << v.name << ": " << run.err;
        // Compared with the whole run and not with the golden file: an outdated golden file then
        // fails once, while a failure here means that the way of delivery changed the layout.
        EXPECT_EQ(run.out, whole.out) << v.name;
    }
}

// GoogleTest accepts only ASCII letters, digits and underscores in a test name, and names must be
// unique within a suite. Fixture files have to be named accordingly.
std::string DumpCaseName(const testing::TestParamInfo<DumpCase>& info)
{
    return info.param.name;
}

// The first macro argument becomes a prefix of the test name, as in Blocks/BoxDump, which keeps
// equal case names in two folders apart. A new folder of fixtures needs a line of its own here.
INSTANTIATE_TEST_SUITE_P(Blocks, BoxDump, testing::ValuesIn(DumpCases("blocks")), DumpCaseName);
INSTANTIATE_TEST_SUITE_P(Lines, BoxDump, testing::ValuesIn(DumpCases("lines")), DumpCaseName);
INSTANTIATE_TEST_SUITE_P(Heights, BoxDump, testing::ValuesIn(DumpCases("heights")), DumpCaseName);
INSTANTIATE_TEST_SUITE_P(Tables, BoxDump, testing::ValuesIn(DumpCases("tables")), DumpCaseName);
INSTANTIATE_TEST_SUITE_P(Replaced, BoxDump, testing::ValuesIn(DumpCases("replaced")), DumpCaseName);

// Runs on pages written into a folder of their own.
class LayoutSteps : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Returns the full path, ready to be passed to Run. Writing the same name twice replaces the
    // first file. The QFile closes when it goes out of scope, so the contents are on disk before
    // the tool starts.
    std::string Write(const char* name, const std::string& text) const
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }
    // The page goes in as plain text, so it may be a file path or an http address; the tests with
    // a page server pass the latter.
    ToolRun Run(QStringList arguments, const std::string& page) const
    {
        // The + binds tighter than the <<, so the lists are joined first and the page is appended
        // to the result, after the options.
        return Render(QStringList {QStringLiteral("--home"), m_dir.path()} + arguments << QString::fromStdString(page));
    }

    // Holds the pages and also serves as the tool's home folder.
    QTemporaryDir m_dir;
};

// Zero or fewer times gives an empty string; the ragged-row pages use this for rows without cells.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// One malformed table page. The name doubles as the GoogleTest name, so it is limited to letters,
// digits and underscores.
struct BadTableCase {
    const char* name;
    // Called inside the test, so the large pages are built when their case runs. Plain functions
    // and lambdas both fit.
    std::function<std::string()> page;
    // How many TABLE boxes the dump shows, anonymous ones too.
    size_t tables;
};

// The rows cycle through 0 to 6 cells: row 0 is empty, row 6 has six cells and row 7 is empty
// again. No row has an end tag, so each is ended by the next TR or by the end of the table.
std::string RaggedRows()
{
    std::string page = "<table border=1>";
    for (int i = 0; i < 1000; ++i)
        page += "<tr>" + Repeat("<td>c</td>", i % 7);
    return page + "</table>";
}

// The second row has a single cell that spans all 1000 columns made by the first.
std::string ManyColumns()
{
    std::string page = "<table border=1><tr>";
    for (int i = 0; i < 1000; ++i)
        page += "<td>" + std::to_string(i) + "</td>";
    return page + "</tr><tr><td colspan=1000>w</td></tr></table>";
}

const BadTableCase kBadTables[] = {
    {"huge_and_negative_spans",
     [] {
         return std::string("<table border=1><tr><td colspan=100000 rowspan=1000000>a</td>"
                            "<td colspan=-3 rowspan=-7>b</td></tr><tr><td colspan=0>c</td></tr></table>");
     },
     1},
    {"rowspan_past_the_last_row",
     [] { return std::string("<table border=1><tr><td rowspan=65534>tall</td><td>a</td></tr><tr><td>b</td></table>"); },
     1},
    {"zero_negative_and_huge_widths",
     [] {
         return std::string("<table width=-50><tr><td width=0>a</td><td width=-20>b</td><td width=99999999>c</td>"
                            "<td width=\"300%\">d</td><td width=\"-40%\">e</td></tr></table>"
                            "<table width=0 cellspacing=-5 cellpadding=-3><tr><td>x</td></tr></table>"
                            "<table width=999999999 height=-5><tr><td height=99999999>y</td></tr></table>");
     },
     3},
    {"a_thousand_columns", ManyColumns, 1},
    {"rows_with_more_or_fewer_cells", RaggedRows, 1},
    {"a_hundred_levels", [] { return Repeat("<table><tr><td>", 100) + "deep" + Repeat("</td></tr></table>", 100); },
     100},
    {"stray_parts",
     [] {
         // There is one TABLE tag here but two tables are expected: the other is an anonymous one
         // made for the parts that stand outside a table.
         return std::string("<td>lone cell</td><div><tr><td>row in a div</td></tr></div><col width=50>"
                            "<caption>stray caption</caption><tbody>text</tbody>"
                            "<table><col span=100000 width=-3><colgroup span=-1></colgroup><tr><td>x</td></tr>");
     },
     2},
    {"tables_never_closed", [] { return std::string("<table><tr><td>a<table><tr><td>b<table><tr><td>c"); }, 3},
    // Fixed layout lays its later rows out as they arrive: spans, ragged rows, nesting and a
    // table never closed take that walk too.
    {"fixed_spans_and_ragged_rows",
     [] {
         // The first row sets up 3 + 1 = 4 columns. The 200 rows after it hold 0 to 4 cells of
         // span 7, so from one cell on they reach past those columns, and the rowspan of the first
         // cell covers them all.
         std::string page = "<table style=\"table-layout:fixed\" width=200><tr><td colspan=3 rowspan=100000>a</td>"
                            "<td>b</td></tr>";
         for (int i = 0; i < 200; ++i)
             page += "<tr>" + Repeat("<td colspan=7 rowspan=2>c</td>", i % 5) + "</tr>";
         return page + "<tr><td colspan=100000>d</td></tr></table>";
     },
     1},
    {"fixed_nested_and_never_closed",
     [] {
         // Three tables: the outer one, a nested one that is closed, and a nested one in the
         // second row that is still open, like the outer one, when the data ends.
         return std::string("<table style=\"table-layout:fixed\" width=300><tr><td>a</td><td>"
                            "<table style=\"table-layout:fixed\"><tr><td>in</td></tr><tr><td>in2</td></tr></table>"
                            "</td></tr><tr><td>b<table style=\"table-layout:fixed\"><tr><td>c</td></tr><tr><td>d");
     },
     3},
    {"collapsed_spans",
     [] {
         // The cell in the second row asks for five rows where two are left, and the last row's
         // cell for 100 columns where the first row makes 4.
         return std::string("<table style=\"border-collapse:collapse\" border=3><tr><td colspan=3 rowspan=2 "
                            "style=\"border:9px double red\">a</td><td>b</td></tr><tr><td rowspan=5>c</td></tr>"
                            "<tr><td colspan=100>d</td></tr></table>");
     },
     1},
};

// LayoutSteps already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BadTables : public LayoutSteps, public testing::WithParamInterface<BadTableCase> {};

TEST_P(BadTables, LayOutTheSameWholeAndWithBudgetOne)
{
    const std::string page = Write("page.html", "<html><body>" + GetParam().page() + "</body></html>");
    const ToolRun whole = Run({QStringLiteral("--boxes")}, page);
    // Has to be fatal: two failed runs could both print nothing and then pass as equal.
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    size_t tables = 0;
    // Both labels are counted since the expected number includes anonymous tables. The space at
    // the end of a label ends the box name, so a longer name that begins with TABLE does not
    // match.
    for (const char* label : {"block TABLE ", "block (TABLE) "}) {
        // The search resumes one character past the last match, so each box is counted once, and
        // stops at npos.
        for (size_t at = whole.out.find(label); at != std::string::npos; at = whole.out.find(label, at + 1))
            ++tables;
    }
    EXPECT_EQ(tables, GetParam().tables);
    const ToolRun budget = Run({QStringLiteral("--boxes"), QStringLiteral("--budget"), QStringLiteral("1")}, page);
    ASSERT_EQ(budget.exitCode, 0) << budget.err;
    EXPECT_EQ(budget.out, whole.out);
}

INSTANTIATE_TEST_SUITE_P(Tables, BadTables, testing::ValuesIn(kBadTables),
                         [](const testing::TestParamInfo<BadTableCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutSteps, EachPieceGetsACallAndTheBudgetRepeatsThemUntilComplete)
{
    // The two pages differ only in the text inside the DIVs, which decides whether layout can
    // start before the data ends.
    std::string empty = "<body>";
    std::string text = "<body>";
    for (int i = 0; i < 30; ++i) {
        empty += "<div></div>";
        text += "<div>x</div>";
    }
    const std::string emptyPage = Write("empty.html", empty);
    const std::string textPage = Write("text.html", text);
    struct Case {
        const char* name;
        const std::string& page;
        QStringList arguments;
        // One line for each layout call. In the outputs expected in this file 3 is a completed
        // layout, 4 a stop at a run-in, 5 a wait for the parser, 6 a used-up budget and 7 a wait
        // for a sheet.
        const char* steps;
    };
    // Budget 9 has 33 pieces of work, done as 10 + 10 + 10 + 3, which gives three lines with 6 and
    // one with 3. The text page is 6 + 30 * 12 = 366 bytes, so it comes in four pieces of up to
    // 100: three waits, then the finishing call.
    const Case cases[] = {
        {"whole at once", emptyPage, {}, "layout 3\n"},
        {"budget 0 in one call", emptyPage, {"--budget", "0"}, "layout 3\n"},
        // 30 DIVs, BODY, HTML's level, the root: with budget 9 each call finishes 10.
        {"budget 9", emptyPage, {"--budget", "9"}, "layout 6\nlayout 6\nlayout 6\nlayout 3\n"},
        // Mid-document the walk waits for the parser.
        {"pieces of 100 bytes", textPage, {"--chunks", "100"}, "layout 5\nlayout 5\nlayout 5\nlayout 3\n"},
        // Empty blocks are no visible content: until the data ends the page could still be a
        // frameset, and the document is laid out only then.
        {"pieces of 100 bytes without content", emptyPage, {"--chunks", "100"}, "layout 3\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(QStringList {QStringLiteral("--steps")} + c.arguments, c.page);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.steps) << c.name;
    }
}

TEST_F(LayoutSteps, TheBoxesShowWhatTheRunMade)
{
    // The odd width makes the centring inexact. BODY's content is 784 - 2 * 8 = 768 wide, the auto
    // margins share 768 - 201 = 567, and the left one gets 283 of it, so the DIV starts at 8 + 283
    // = 291.
    const std::string page = Write("page.html", "<body><div style=\"width:201px;height:10px;margin:0 auto\"></div>");
    const ToolRun run = Run({QStringLiteral("--boxes"), QStringLiteral("--steps")}, page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole output is compared, so this also pins that the step lines come before the boxes.
    // The height 26 is the DIV's 10 plus 8 above and below.
    EXPECT_EQ(run.out,
              "layout 3\n"
              "[boxes]\n"
              "block - 0 0 784 26 abs=0,0\n"
              "  block #root 0 0 784 26 abs=0,0\n"
              "    block BODY 0 0 784 26 abs=0,0\n"
              "      block DIV 291 8 201 10 abs=291,8\n");
}

TEST_F(LayoutSteps, ARunInElementStopsTheWalkUntilItsNextSiblingIsKnown)
{
    // The white space between the heading and the DIV does not settle what follows the heading, so
    // in small pieces the walk reaches the run-in before its sibling has arrived.
    const std::string page =
        Write("page.html", "<body><div><h3 style=\"display:run-in\">T</h3>  <div style=\"height:4px\"></div></div>");
    const ToolRun run = Run({QStringLiteral("--steps"), QStringLiteral("--chunks"), QStringLiteral("5")}, page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Just the presence of the stop is checked, not how often it happens, since that depends on
    // where the 5-byte pieces fall.
    EXPECT_NE(run.out.find("layout 4\n"), std::string::npos) << run.out;
    // "layout 3\n" is 9 characters long, so this compares the last line.
    EXPECT_EQ(run.out.substr(run.out.size() - 9), "layout 3\n");
}

// A table of 40 rows arriving in pieces: with fixed layout the first row gives the columns and
// rows show in the runs that wait for the rest; with automatic layout none shows before the end.
TEST_F(LayoutSteps, FixedLayoutShowsRowsBeforeTheTableEnds)
{
    std::string rows;
    for (int i = 0; i < 40; ++i)
        rows += "<tr><td>row " + std::to_string(i) + "</td><td>b</td></tr>\n";
    struct Case {
        const char* name;
        const char* layout;
        // Whether rows are expected to show in the runs that wait for more data.
        bool early;
    };
    const Case cases[] = {{"fixed", "fixed", true}, {"automatic", "auto", false}};
    for (const Case& c : cases) {
        // The two pages have names of their own and differ only in the table-layout value.
        const std::string page = Write((std::string(c.name) + ".html").c_str(),
                                       std::string("<body><table style=\"table-layout:") + c.layout +
                                           "\" width=300 border=1>" + rows + "</table><p>after</p>");
        const ToolRun run =
            Run({QStringLiteral("--step-rows"), QStringLiteral("--chunks"), QStringLiteral("200")}, page);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        // Every run but the last waits for the parser; the counts never fall.
        std::istringstream lines(run.out);
        std::string line;
        // Runs that waited for the parser, those among them that showed some but not all rows, and
        // the row count of the previous run.
        int waits = 0, shown = 0, last = 0;
        while (std::getline(lines, line)) {
            int status = 0, count = 0;
            // sscanf returns the number of values it read, so 2 means that the line had both; any
            // other line ends the test and is shown.
            ASSERT_EQ(std::sscanf(line.c_str(), "layout %d rows %d", &status, &count), 2) << line;
            EXPECT_GE(count, last) << c.name << ": " << run.out;
            last = count;
            if (status == 5) {
                ++waits;
                shown += count > 0 && count < 40;
            }
        }
        // The fixed page is 1469 bytes, which makes eight pieces of up to 200, so up to seven runs
        // can wait. Requiring five makes sure that the checks on shown rows have something to
        // count.
        EXPECT_GE(waits, 5) << c.name << ": " << run.out;
        EXPECT_EQ(last, 40) << c.name;
        // One waiting run may show no row, as the first piece may end before a row can be laid
        // out. With automatic layout a single early row is a failure.
        if (c.early)
            EXPECT_GE(shown, waits - 1) << c.name << ": " << run.out;
        else
            EXPECT_EQ(shown, 0) << c.name << ": " << run.out;
    }
}

TEST_F(LayoutSteps, AnUnreadablePageIsAnError)
{
    // The file was not written, so opening it fails. An error must leave the output empty and not
    // give a partial dump.
    const ToolRun run = Run({QStringLiteral("--boxes")}, m_dir.filePath(QStringLiteral("missing.html")).toStdString());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tirel-render: cannot read"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(LayoutSteps, ALocalSheetLoadsBeforeTheWalk)
{
    // The link names the sheet without a folder, so it has to lie beside the page.
    Write("local.css", "div { height: 30px }");
    const std::string page = Write("page.html", "<link rel=stylesheet href=local.css><body><div></div>");
    const ToolRun run = Run({QStringLiteral("--boxes")}, page);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The empty DIV would be 0 high without the sheet, so the 30 proves that it was applied before
    // layout. The space after it keeps 300 from matching.
    EXPECT_NE(run.out.find("      block DIV 8 8 768 30 "), std::string::npos) << run.out;
}

// A page linking a sheet on a python3 peer on 127.0.0.1 that answers after a pause, or never.
class SheetServer : public LayoutSteps {
protected:
    // Must succeed before SheetPage is called, because the page carries the port of the running
    // peer.
    bool StartPeer(const std::string& answer)
    {
        return m_peer.StartHttpPeer(m_dir.filePath(QStringLiteral("script")), {answer});
    }
    std::string SheetPage() const
    {
        return Write("page.html",
                     "<link rel=stylesheet href=\"http://127.0.0.1:" + std::to_string(m_peer.Port()) +
                         "/s.css\"><body><div></div>");
    }

    // Being a member of the derived class, it is destroyed before m_dir, so the folder with its
    // script outlasts the peer.
    tirel::test::PeerProcess m_peer;
};

TEST_F(SheetServer, TheWalkWaitsForTheSheetThenStartsFromTheRoot)
{
    const std::string css = "div { height: 30px }";
    // The doubled backslashes put the characters \r\n into the script as text, not as real line
    // breaks. Content-Length is taken from the sheet itself, so it stays right when the sheet is
    // edited.
    ASSERT_TRUE(StartPeer("@wait=700 HTTP/1.1 200 OK\\r\\nContent-Type: text/css\\r\\nContent-Length: " +
                          std::to_string(css.size()) + "\\r\\nConnection: close\\r\\n\\r\\n" + css));
    const ToolRun run = Run({QStringLiteral("--steps"), QStringLiteral("--boxes")}, SheetPage());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 can match only at the start, so this says that the first call waited
    // for the sheet.
    EXPECT_EQ(run.out.rfind("layout 7\n", 0), 0u) << run.out;
    // The finishing call follows directly on a waiting one: once the sheet is there a single call
    // completes the layout.
    EXPECT_NE(run.out.find("layout 7\nlayout 3\n[boxes]\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("      block DIV 8 8 768 30 "), std::string::npos) << run.out;
    // The peer's lines come in through the event loop, which has to run before they can be
    // counted. The exact count after it then shows that the sheet was asked for once.
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([this] { return m_peer.CountLines(QStringLiteral("REQUEST")) > 0; }));
    EXPECT_EQ(m_peer.CountLines(QStringLiteral("REQUEST")), 1);
}

TEST_F(SheetServer, ASheetThatNeverComesStopsAtTheTimeout)
{
    // The pause is far longer than the one second the tool is given, so the timeout ends the run.
    ASSERT_TRUE(StartPeer("@wait=60000 HTTP/1.1 204 No Content\\r\\n\\r\\n"));
    const ToolRun run = Run({QStringLiteral("--steps"), QStringLiteral("--timeout"), QStringLiteral("1")}, SheetPage());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tirel-render: stopped after 1 seconds (layout 7)"), std::string::npos) << run.err;
    // The step line printed before the timeout stays, and no second one follows.
    EXPECT_EQ(run.out, "layout 7\n");
}

// Pages from addresses on a python3 peer on 127.0.0.1: the peer answers the requests in turn.
class PageServer : public LayoutSteps {
protected:
    // Builds one entry of the peer's script. The length counts the body's bytes as passed in.
    static std::string Answer(const char* type, const std::string& body)
    {
        return std::string("HTTP/1.1 200 OK\\r\\nContent-Type: ") + type +
            "\\r\\nContent-Length: " + std::to_string(body.size()) + "\\r\\nConnection: close\\r\\n\\r\\n" + body;
    }
    // The order of the answers matters: they must be listed in the order in which the tool will
    // make its requests.
    bool StartPeer(const std::vector<std::string>& answers)
    {
        return m_peer.StartHttpPeer(m_dir.filePath(QStringLiteral("script")), answers);
    }
    // Usable once the peer has started, since its port is part of the address. The path must begin
    // with a slash.
    std::string Address(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_peer.Port()) + path; }

    tirel::test::PeerProcess m_peer;
};

TEST_F(PageServer, APageFromAnAddressLaysOutAsItsFileDoes)
{
    std::string page = "<body>";
    for (int i = 0; i < 30; ++i)
        page += "<div></div>";
    const std::string file = Write("page.html", page);
    // Two equal answers, because the loop below loads the address once for each case; the runs
    // from the file ask the peer for nothing.
    ASSERT_TRUE(StartPeer({Answer("text/html", page), Answer("text/html", page)}));
    struct Case {
        const char* name;
        QStringList arguments;
    };
    const Case cases[] = {{"whole", {}}, {"pieces of 100 bytes", {QStringLiteral("--chunks"), QStringLiteral("100")}}};
    for (const Case& c : cases) {
        const QStringList arguments = QStringList {QStringLiteral("--steps"), QStringLiteral("--boxes")} + c.arguments;
        const ToolRun fromFile = Run(arguments, file);
        ASSERT_EQ(fromFile.exitCode, 0) << c.name << ": " << fromFile.err;
        const ToolRun fromAddress = Run(arguments, Address("/page.html"));
        ASSERT_EQ(fromAddress.exitCode, 0) << c.name << ": " << fromAddress.err;
        // The step lines are compared too, so loading from an address must not add layout calls.
        EXPECT_EQ(fromAddress.out, fromFile.out) << c.name;
        // Equality alone would also hold for two outputs that are wrong in the same way, so one
        // expected box is checked as well.
        EXPECT_NE(fromAddress.out.find("      block DIV 8 8 768 0 abs=8,8\n"), std::string::npos) << fromAddress.out;
    }
}

TEST_F(PageServer, ASheetNamedRelativeToTheAddressComesFromTheServer)
{
    ASSERT_TRUE(StartPeer({Answer("text/html", "<link rel=stylesheet href=s.css><body><div></div>"),
                           Answer("text/css", "div { height: 30px }")}));
    // The folder in the path makes the link relative to /dir/. The peer answers in turn, so what
    // is checked is that a second request came and its sheet was applied, not which path it named.
    const ToolRun run = Run({QStringLiteral("--boxes")}, Address("/dir/page.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("      block DIV 8 8 768 30 "), std::string::npos) << run.out;
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([this] { return m_peer.CountLines(QStringLiteral("REQUEST")) >= 2; }));
    EXPECT_EQ(m_peer.CountLines(QStringLiteral("REQUEST")), 2);
}

TEST_F(PageServer, ALinkedSheetThatImportsAnotherLoadsBoth)
{
    // The imported sheet's load is added to the host's loads while it hands the first sheet
    // to the document.
    Write("page.html", "<link rel=stylesheet href=s.css><body><div></div><p>x</p>");
    Write("s.css", "@import \"t.css\";\ndiv { height: 30px }");
    Write("t.css", "p { height: 40px; margin: 0 }");
    // This peer is given the folder to serve instead of a list of answers, so the order of the
    // requests does not matter here.
    ASSERT_TRUE(m_peer.StartFixture("page_peer.py", {m_dir.path()}));
    const ToolRun run =
        Run({QStringLiteral("--boxes"), QStringLiteral("--timeout"), QStringLiteral("20")}, Address("/page.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("      block DIV 8 8 768 30 "), std::string::npos) << run.out;
    // The P starts at 38, the 8 of BODY's margin plus the 30 the first sheet gives the DIV, and
    // its own 40 comes from the imported one. The two lines together need both sheets.
    EXPECT_NE(run.out.find("      block P 8 38 768 40 "), std::string::npos) << run.out;
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([this] { return m_peer.CountLines(QStringLiteral("REQUEST")) >= 3; }));
    EXPECT_EQ(m_peer.CountLines(QStringLiteral("REQUEST")), 3);
}

TEST_F(PageServer, ANetworkPageGetsNoLocalSheet)
{
    // The sheet really exists, and the same rule gives a DIV 30 high when a local page links it,
    // so the height of 0 below comes from the refusal and not from a missing file.
    const std::string sheet = Write("local.css", "div { height: 30px }");
    ASSERT_TRUE(StartPeer({Answer("text/html", "<link rel=stylesheet href=file://" + sheet + "><body><div></div>")}));
    const ToolRun run = Run({QStringLiteral("--boxes")}, Address("/page.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("      block DIV 8 8 768 0 "), std::string::npos) << run.out;
}

TEST_F(PageServer, ANetworkPagesFramesShowItsPagesButNoLocalFile)
{
    const std::string local = Write("local.html", "<body><p>local</p>");
    // Three frames: a page from the same server, an existing local file, and the page itself,
    // which would nest without end if it were loaded.
    Write("page.html",
          "<iframe src=sub.html width=100 height=50></iframe><iframe src=\"file://" + local +
              "\" width=100 height=50></iframe><iframe src=page.html></iframe>");
    Write("sub.html", "<body><p>served</p>");
    ASSERT_TRUE(m_peer.StartFixture("page_peer.py", {m_dir.path()}));
    const ToolRun run = Run({QStringLiteral("--set"), QStringLiteral("Extensions|IFrames=1"), QStringLiteral("--boxes"),
                             QStringLiteral("--timeout"), QStringLiteral("20")},
                            Address("/page.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The served frame shows its page; the local file and the page itself load in none.
    const size_t first = run.out.find("[frame 1]\n");
    // One search covers both empty frames, and as the text is contiguous it also pins that they
    // follow each other with nothing between.
    const size_t second = run.out.find("[frame 2]\nnone\n[frame 3]\nnone\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    // Looks only at the part between the first frame's heading and the second's, so the text must
    // belong to frame 1.
    EXPECT_NE(run.out.substr(first, second - first).find("\"served\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"local\""), std::string::npos) << run.out;
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([this] { return m_peer.CountLines(QStringLiteral("REQUEST")) >= 2; }));
    // The page and sub.html. A third request would mean that the page was loaded again for its own
    // frame.
    EXPECT_EQ(m_peer.CountLines(QStringLiteral("REQUEST")), 2);
}

TEST_F(PageServer, AnEmbedsSourceLoadsButNoLocalFile)
{
    const std::string local = Write("local.swf", "local data");
    ASSERT_TRUE(StartPeer(
        {Answer("text/html",
                "<p><embed src=clip.swf width=20 height=10><embed src=\"file://" + local + "\" width=20 height=10>"),
         Answer("application/x-shockwave-flash", "clip data")}));
    const ToolRun run =
        Run({QStringLiteral("--boxes"), QStringLiteral("--timeout"), QStringLiteral("20")}, Address("/page.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("embed EMBED 0 0 20 10 abs=8,8"), std::string::npos) << run.out;
    // The refused source still gets its box, placed right after the first one: 8 + 20 = 28.
    EXPECT_NE(run.out.find("embed EMBED 20 0 20 10 abs=28,8"), std::string::npos) << run.out;
    // The page and the served source: the local file is never asked for.
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([this] { return m_peer.CountLines(QStringLiteral("REQUEST")) >= 2; }));
    EXPECT_EQ(m_peer.CountLines(QStringLiteral("REQUEST")), 2);
    // Ties the second request to the clip's path; the space after the name ends the path.
    EXPECT_EQ(m_peer.CountLines(QStringLiteral("REQUEST 2 GET /clip.swf ")), 1);
}

TEST_F(PageServer, AnObjectWhoseDataNamesNoTypeWaitsForItsAnswer)
{
    // Neither TYPE nor an extension tells: the answer's type makes one object a frame and
    // leaves the other showing its content.
    const std::string page = "<p><object data=/thing width=100 height=50>fallback</object>"
                             "<object data=/other width=100 height=50>other fallback</object>";
    // The thing page is listed twice: once for the request that finds out its type, and once for
    // the frame that then loads it.
    ASSERT_TRUE(StartPeer({Answer("text/html", page), Answer("text/html", "<p>thing page"),
                           Answer("application/x-nothing", "xyz"), Answer("text/html", "<p>thing page")}));
    const ToolRun run = Run({QStringLiteral("--set"), QStringLiteral("Extensions|IFrames=1"), QStringLiteral("--boxes"),
                             QStringLiteral("--timeout"), QStringLiteral("20")},
                            Address("/page.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("frame OBJECT "), std::string::npos) << run.out;
    // The quotes are part of the search, so the text "other fallback", which has to be there, does
    // not match.
    EXPECT_EQ(run.out.find("\"fallback\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"other fallback\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[frame 1]\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"thing page\""), std::string::npos) << run.out;
}

TEST_F(PageServer, AnAddressThatDoesNotLoadIsAnError)
{
    // Nothing listens on port 1.
    const ToolRun run = Run({QStringLiteral("--boxes")}, "http://127.0.0.1:1/page.html");
    // As with an unreadable file, the tool gives exit code 1, a message naming the address, and no
    // output.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tirel-render: \"http://127.0.0.1:1/page.html\" did not load"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
