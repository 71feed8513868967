// tests/layout/tst_RenderTool.cpp
// tirel-render run as a program: the font list, device-test scripts and their pictures, and bad input.
#include "tests/layout/RenderToolRun.h"
#include "tests/net/PeerProcess.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestNames.h"

#include <QDir>
#include <QRegularExpression>
#include <QFontDatabase>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tirel::test::Render;
using tirel::test::ToolRun;

// Runs the tool as a child program through Render and checks what comes back: exit code, standard
// output, standard error and, for device tests, the picture. The fixture holds a temporary folder
// that serves both as the --home argument and as the place for pages, sheets and out.png. The
// parameterised classes derive from it, so the tables of bad input, style pages and repeat runs
// share its set-up. ElementBlock and TimeLines cut the tool's text down to the lines a test
// compares.
class RenderTool : public testing::Test {
protected:
    // A fatal failure or a skip here keeps the test body from running. The metrics, widths and
    // family names expected below hold for this font; another would give other numbers.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    QStringList Args(QStringList more) const { return QStringList {QStringLiteral("--home"), m_home.path()} + more; }
    QString Png() const { return m_home.filePath(QStringLiteral("out.png")); }

    // Deleted with its contents when the fixture object goes. GoogleTest builds a new fixture for
    // each test, so no out.png or page.html carries over.
    QTemporaryDir m_home;
};

TEST_F(RenderTool, DeviceTestPrintsMetricsAndUpdatesAndWritesThePicture)
{
    const std::string script = "# a border and the font\n"
                               "\n"
                               "family DejaVu Sans\n"
                               "size 16\n"
                               "print metrics\n"
                               "print width 0000\n"
                               "border 10 20 100 6 155 808080 h start\n"
                               "update 790 10 50 50\n"
                               "update -10 -10 5 5\n"
                               "bold 1\n"
                               "print weight\n"
                               "print bold\n"
                               "print family\n";
    const ToolRun run = Render(Args({QStringLiteral("--device-test"), Png()}), script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The picture is 800 by 600, so the update at x 790 with width 50 is cut to 800 - 790 = 10
    // columns and keeps its height. The one from -10 with size 5 ends at -5, outside the picture,
    // and reports none. Weight 700 is the effect of bold 1.
    EXPECT_EQ(run.out,
              "metrics 15 5 19\n"
              "width 41\n"
              "update 790 10 10 50\n"
              "update none\n"
              "weight 700\n"
              "bold 1\n"
              "family DejaVu Sans\n");
    QImage image(Png());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
    // Row 19 is just above the border and row 200 far below it. Comparing them with each other
    // tests for background without naming its colour.
    EXPECT_EQ(QColor(image.pixel(50, 19)).name(), QColor(image.pixel(50, 200)).name());
    // The border starts at y 20 and is 6 thick, so it covers rows 20 to 25, and row 26 is outside.
    // Column 50 lies within its span, which starts at x 10 and is 100 long. The expected grey is
    // 64, half of the 128 (hex 80) in the script.
    for (int y = 20; y <= 25; ++y)
        EXPECT_EQ(image.pixel(50, y), qRgb(64, 64, 64)) << y;
    EXPECT_NE(image.pixel(50, 26), qRgb(64, 64, 64));
}

TEST_F(RenderTool, ZoomScalesTheBorder)
{
    // At 150 percent the border's 10 20 100 6 becomes 15 30 150 9, so it covers rows 30 to 38 and
    // rows 29 and 39 must differ. --width and --height are not scaled. Column 75 is the 50 of the
    // unscaled test times 1.5.
    const ToolRun run =
        Render(Args({QStringLiteral("--zoom"), QStringLiteral("150"), QStringLiteral("--width"), QStringLiteral("300"),
                     QStringLiteral("--height"), QStringLiteral("80"), QStringLiteral("--device-test"), Png()}),
               "border 10 20 100 6 155 808080 h start\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImage image(Png());
    EXPECT_EQ(image.size(), QSize(300, 80));
    EXPECT_NE(image.pixel(75, 29), qRgb(64, 64, 64));
    for (int y = 30; y <= 38; ++y)
        EXPECT_EQ(image.pixel(75, y), qRgb(64, 64, 64)) << y;
    EXPECT_NE(image.pixel(75, 39), qRgb(64, 64, 64));
}

TEST_F(RenderTool, FontsListsFamiliesTheCursorAndTheDefaultFont)
{
    const ToolRun run = Render(Args({QStringLiteral("--fonts")}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("family 0 "), std::string::npos);
    EXPECT_NE(run.out.find(" DejaVu Sans\n"), std::string::npos);
    EXPECT_NE(run.out.find("\ncursor hand 16 16 2 0\n"), std::string::npos);
    const size_t defaultLine = run.out.find("\ndefault ");
    ASSERT_NE(defaultLine, std::string::npos);
    // defaultLine is the newline before the default entry, so the search starts one further on and
    // finds the newline that ends it. That being the last character shows the entry is the final
    // line of the output.
    EXPECT_EQ(run.out.find('\n', defaultLine + 1), run.out.size() - 1);
}

// Bad input: exit 2, a message on stderr, no picture.
struct BadCase {
    const char* name;
    // The word PNG stands for the output path, which is not known until the fixture has its
    // folder; the test body swaps it in.
    QStringList arguments;
    const char* script;
    const char* message;
};

// WithParamInterface supplies GetParam without a second testing::Test base, which TestWithParam
// would bring in beside the one RenderTool already has.
class RenderToolBadInput : public RenderTool, public testing::WithParamInterface<BadCase> {};

TEST_P(RenderToolBadInput, ExitsWithTwo)
{
    const BadCase& c = GetParam();
    QStringList arguments = c.arguments;
    for (QString& a : arguments) {
        if (a == QStringLiteral("PNG"))
            a = Png();
    }
    const ToolRun run = Render(Args(arguments), c.script);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(QFile::exists(Png()));
}

const BadCase kBadCases[] = {
    {"unknown_command", {"--device-test", "PNG"}, "size 12\nwobble 1 2\n", "tirel-render: line 2: wobble 1 2"},
    {"too_few_numbers", {"--device-test", "PNG"}, "rect 1 2 3\n", "tirel-render: line 1: rect 1 2 3"},
    {"too_many_numbers", {"--device-test", "PNG"}, "hline 1 2 3 4\n", "line 1: hline 1 2 3 4"},
    {"bad_colour", {"--device-test", "PNG"}, "bg 12345G\n", "line 1: bg 12345G"},
    {"number_out_of_range", {"--device-test", "PNG"}, "\n\nrect 1 2 3 99999999999\n", "line 3:"},
    {"bad_print", {"--device-test", "PNG"}, "print nothing\n", "line 1: print nothing"},
    {"flag_not_0_or_1", {"--device-test", "PNG"}, "bold 2\n", "line 1: bold 2"},
    {"zoom_out_of_range", {"--zoom", "10", "--fonts"}, "", "--zoom"},
    {"width_not_a_number", {"--width", "wide", "--fonts"}, "", "--width"},
    {"address_without_a_dump", {"page.html"}, "", "tirel-render: URL|FILE is not built yet"},
    {"chunks_of_zero_bytes", {"--chunks", "0", "page.html"}, "", "--chunks wants a number"},
    {"negative_budget", {"--budget", "-1", "page.html"}, "", "--budget wants a number"},
    {"fixed_and_random_pieces", {"--chunks", "3", "--random-chunks", "1", "page.html"}, "", "exclude each other"},
    {"boxes_without_a_page", {"--boxes"}, "", "--steps, --boxes, --at and --png want a URL or FILE"},
    {"png_without_a_page", {"--png", "PNG"}, "", "want a URL or FILE"},
    {"full_without_png", {"--full", "page.html"}, "", "--full wants --png FILE"},
    {"point_without_comma", {"--at", "5", "page.html"}, "", "--at wants a document point X,Y"},
    {"point_not_a_number", {"--at", "5,y", "page.html"}, "", "--at wants a document point X,Y"},
    {"nothing_asked", {}, "", "usage:"},
    {"style_without_address", {"--style"}, "", "tirel-render: --style wants a URL or FILE"},
    {"two_addresses", {"--style", "a.html", "b.html"}, "", "one URL or FILE at most"},
    {"timeout_not_a_number", {"--timeout", "soon", "--style", "a.html"}, "", "--timeout wants"},
    {"repeat_of_none", {"--repeat", "0", "--text", "a.html"}, "", "--repeat wants a number of runs"},
    {"repeat_not_a_number", {"--repeat", "ten", "--text", "a.html"}, "", "--repeat wants a number of runs"},
    {"repeat_without_a_dump", {"--repeat", "3", "--fonts"}, "", "--repeat wants --style, --text or a layout dump"},
};

INSTANTIATE_TEST_SUITE_P(RenderTool, RenderToolBadInput, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The lines of one element's block in a --style dump: from its "N LABEL" line to the next
// element's.
std::string ElementBlock(const std::string& dump, const std::string& label)
{
    // The space before and the newline after make the label match in full: P finds the line "4 P"
    // but not "4 P::before" or "4 P (generated text)". The first match wins, and a label that does
    // not occur gives an empty string.
    size_t at = dump.find(' ' + label + '\n');
    if (at == std::string::npos)
        return std::string();
    // Steps back to the start of the line so that the number is kept. On the very first line rfind
    // gives npos, and npos + 1 wraps to 0.
    at = dump.rfind('\n', at) + 1;
    size_t end = at;
    // Property lines are indented and element lines are not, so the walk passes a newline followed
    // by a space and stops at the one before the next element, or at the end of the dump.
    while ((end = dump.find('\n', end)) != std::string::npos && end + 1 < dump.size() && dump[end + 1] == ' ')
        ++end;
    return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

struct StyleCase {
    const char* name;
    const char* page;
    const char* sheet;  // s.css beside the page, or null
    const char* label;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
};

class RenderToolStyle : public RenderTool, public testing::WithParamInterface<StyleCase> {};

TEST_P(RenderToolStyle, PrintsEachElementsComputedStyle)
{
    const StyleCase& c = GetParam();
    const QString page = m_home.filePath(QStringLiteral("page.html"));
    {
        // The inner scope closes the file, and so writes out its buffer, before the tool opens the
        // page by name.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.page);
    }
    if (c.sheet) {
        QFile file(m_home.filePath(QStringLiteral("s.css")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.sheet);
    }
    const ToolRun run = Render(Args({QStringLiteral("--style"), page}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.out.rfind("[style]\n", 0), 0u) << run.out;
    const std::string block = ElementBlock(run.out, c.label);
    // Without this stop, an element that was not dumped would pass the check of absent lines.
    ASSERT_FALSE(block.empty()) << run.out;
    // The indent and the closing newline make it a whole-line match: margin-bottom 2 would not be
    // found in margin-bottom 21.
    for (const std::string& line : c.lines)
        EXPECT_NE(block.find("\n  " + line + "\n"), std::string::npos) << line << " in\n" << block;
    for (const std::string& line : c.absent)
        EXPECT_EQ(block.find("\n  " + line + "\n"), std::string::npos) << line << " in\n" << block;
}

// The first row shows that an H1 without a sheet has margin-bottom 21, so the linked-sheet rows
// want 7 present and 21 absent. In the second row the paragraph that opens the page has margin-top
// 0 and still 18 below. For a local file the ?v=2 is left off and s.css is read.
const StyleCase kStyleCases[] = {
    {"heading_margins", "<p>x</p><h1 id=h>T</h1>", nullptr, "H1#h", {"font-size 32", "margin-bottom 21"}, {}},
    {"first_paragraph_loses_its_top_margin",
     "<p>x</p><h1 id=h>T</h1>",
     nullptr,
     "P",
     {"margin-top 0", "margin-bottom 18"},
     {}},
    {"linked_sheet_is_loaded",
     "<link rel=stylesheet href=s.css><h1 id=h>T</h1>",
     "h1 { margin-bottom: 7px }",
     "H1#h",
     {"margin-bottom 7"},
     {"margin-bottom 21"}},
    {"linked_sheet_named_with_a_query_is_the_file_before_it",
     "<link rel=stylesheet href=\"s.css?v=2\"><h1 id=h>T</h1>",
     "h1 { margin-bottom: 7px }",
     "H1#h",
     {"margin-bottom 7"},
     {"margin-bottom 21"}},
};

INSTANTIATE_TEST_SUITE_P(RenderTool, RenderToolStyle, testing::ValuesIn(kStyleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTool, StylesComeFromTheLayoutRunInTheOrderItComputesThem)
{
    // Pseudo levels follow their element's own; the anonymous TR and TABLE a lone cell gets
    // are computed after the cell, once the run has put them above it.
    const QString page = m_home.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<style>p:before { content: \"x\" } p:first-letter { color: red } p:first-line { color: blue }"
                   "</style><p>ab</p><div style=\"display: table-cell\">c</div>");
    }
    const ToolRun run = Render(Args({QStringLiteral("--style"), page}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string labels;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ')
            labels += line + '\n';
    }
    // The number belongs to the element, not the level: P's pseudo levels and its generated text
    // repeat 4, and the anonymous TR and TABLE carry BODY's 3 though they come after DIV's 5.
    EXPECT_EQ(labels,
              "[style]\n1 #root\n2 STYLE\n3 BODY\n4 P\n4 P::before\n4 P::first-line\n4 P (generated text)\n"
              "4 P::first-letter\n5 DIV\n3 BODY (TR)\n3 BODY (TABLE)\n");
    // The generated level carries the rule's content; its element's own level does not.
    EXPECT_NE(ElementBlock(run.out, "P::before").find("\n  content set\n"), std::string::npos) << run.out;
    EXPECT_NE(ElementBlock(run.out, "P").find("\n  content none\n"), std::string::npos) << run.out;
}

TEST_F(RenderTool, StyleOfAMissingFileCannotLoad)
{
    const std::string missing = m_home.filePath(QStringLiteral("none.html")).toStdString();
    const ToolRun run = Render(Args({QStringLiteral("--style"), QString::fromStdString(missing)}));
    // 1 stands for a load that failed, where wrong arguments give 2. Standard output stays empty,
    // without even the [style] header.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tirel-render: cannot load " + missing + ": No such file or directory\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

// A page and its linked sheet from an HTTP peer on 127.0.0.1: the address loads through the
// registry, and the sheet with it.
TEST_F(RenderTool, StyleOfAnAddressLoadsThePageAndItsSheetThroughTheRegistry)
{
    const QString folder = m_home.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [name, text] : {std::pair {"page.html", "<link rel=stylesheet href=s.css><h1 id=h>T</h1>"},
                                     std::pair {"s.css", "h1 { margin-bottom: 7px }"}}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    tirel::test::PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture(QStringLiteral("page_peer.py"), {folder}));
    const QString address = QStringLiteral("http://127.0.0.1:%1/page.html").arg(peer.Port());
    const ToolRun run =
        Render(Args({QStringLiteral("--style"), QStringLiteral("--timeout"), QStringLiteral("20"), address}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string block = ElementBlock(run.out, "H1#h");
    EXPECT_NE(block.find("\n  margin-bottom 7\n"), std::string::npos) << run.out;
    // The peer is another process, and its request line can reach this one after the tool has
    // exited, hence the wait in the event loop. The count of 1 ties the margin above to a sheet
    // that was requested over HTTP.
    EXPECT_TRUE(
        tirel::test::RunEventLoopUntil([&] { return peer.CountLines(QStringLiteral("REQUEST /s.css")) == 1; }, 5000));

    // Nobody listens on the port: the load fails.
    const tirel::test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/page.html").arg(refusing.Port());
    const ToolRun failed =
        Render(Args({QStringLiteral("--style"), QStringLiteral("--timeout"), QStringLiteral("20"), refused}));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("tirel-render: cannot load " + refused.toStdString() + ": "), std::string::npos)
        << failed.err;
    EXPECT_EQ(failed.out, "");
}

TEST_F(RenderTool, TextWritesTheSavedTextOrSaysWhyNot)
{
    const QString page = m_home.filePath(QStringLiteral("end.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<body style=\"margin:0;padding:0\"><div style=\"text-align:right\">end</div>");
    // The file object lives to the end of the test, so it is closed by hand; text still in its
    // buffer would not be seen by the tool.
    file.close();
    const ToolRun run = Render(Args({QStringLiteral("--text"), page}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Right-aligned in a line of 80 columns: 77 spaces and the 3 letters of "end", closed by a
    // carriage return and a line feed.
    EXPECT_EQ(run.out, std::string(77, ' ') + "end\r\n");
    const std::string missing = m_home.filePath(QStringLiteral("none.html")).toStdString();
    const ToolRun none = Render(Args({QStringLiteral("--text"), QString::fromStdString(missing)}));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("tirel-render: cannot load " + missing + ": No such file or directory\n"),
              std::string::npos)
        << none.err;
}

// --repeat N: the page's dump runs N times in one process; standard output holds the last run's
// dump, byte for byte the dump of a single run, and standard error one "run I MS" line per run
// and "median MS" last.
// The lines of standard error that give times ("run ..." and "median ..."), in order; the
// toolkit may add its own lines.
std::string TimeLines(const std::string& err)
{
    std::string lines;
    // Takes one line with its newline at a time; a last line without one runs to the end of the
    // text. end is at least at + 1, so the loop moves on even over blank lines.
    for (size_t at = 0; at < err.size();) {
        size_t end = err.find('\n', at);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string line = err.substr(at, end - at);
        if (line.rfind("run ", 0) == 0 || line.rfind("median ", 0) == 0)
            lines += line;
        at = end;
    }
    return lines;
}

struct RepeatCase {
    const char* name;
    QStringList dump;
};

class RenderToolRepeat : public RenderTool, public testing::WithParamInterface<RepeatCase> {};

TEST_P(RenderToolRepeat, KeepsTheLastRunsDumpAndTimesEachRun)
{
    const QString page = m_home.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The style rule, the float and the table give several places where state left by an
        // earlier run would show in the third dump.
        file.write("<style>p { margin-left: 3em }</style><h1>Title</h1><p>One <b>two</b> three"
                   "<div style=\"float:left;width:40px\">f</div><table><tr><td>a<td>b</table>");
    }
    const ToolRun once = Render(Args(GetParam().dump + QStringList {page}));
    ASSERT_EQ(once.exitCode, 0) << once.err;
    ASSERT_FALSE(once.out.empty());
    const ToolRun repeated = Render(
        Args(QStringList {QStringLiteral("--repeat"), QStringLiteral("3")} + GetParam().dump + QStringList {page}));
    ASSERT_EQ(repeated.exitCode, 0) << repeated.err;
    EXPECT_EQ(repeated.out, once.out);
    const QRegularExpression form(QStringLiteral("^run 1 (\\d+\\.\\d{3})\nrun 2 (\\d+\\.\\d{3})\n"
                                                 "run 3 (\\d+\\.\\d{3})\nmedian (\\d+\\.\\d{3})\n$"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(TimeLines(repeated.err)));
    ASSERT_TRUE(match.hasMatch()) << repeated.err;
    std::vector<double> runs {match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble()};
    // Sorted, the middle of three is the median: 5.120, 4.900 and 6.010 give 5.120. Both sides are
    // parsed from printed decimals of the same form, so the doubles can be compared for equality.
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(match.captured(4).toDouble(), runs[1]) << repeated.err;
    EXPECT_EQ(TimeLines(once.err), "") << once.err;
}

const RepeatCase kRepeatCases[] = {
    {"text", {"--text"}},
    {"boxes", {"--boxes"}},
    {"style", {"--style"}},
};

INSTANTIATE_TEST_SUITE_P(RenderTool, RenderToolRepeat, testing::ValuesIn(kRepeatCases), tirel::test::NameField());

TEST_F(RenderTool, RepeatStopsAtTheFirstFailedRunWithoutAMedian)
{
    const std::string missing = m_home.filePath(QStringLiteral("none.html")).toStdString();
    const ToolRun run = Render(Args(
        {QStringLiteral("--repeat"), QStringLiteral("4"), QStringLiteral("--text"), QString::fromStdString(missing)}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tirel-render: cannot load " + missing + ": No such file or directory\n"), std::string::npos)
        << run.err;
    // The failed run gets no "run" line either, and without times there is no median, though four
    // runs were asked for.
    EXPECT_EQ(TimeLines(run.err), "") << run.err;
}

}  // namespace
