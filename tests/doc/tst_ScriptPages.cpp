// tests/doc/tst_ScriptPages.cpp
// Pages whose scripts write while they are parsed, run by tirel-parse tree --scripts on the script engine.
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-parse/tirel-parse");
const fs::path Folder = fs::path(TIREL_TEST_DATA) / "scripts";

struct ToolRun {
    std::string out;
    std::string err;
};

// The data folder's place in the output is written as DATA, so that the expected files hold
// no path of the machine.
std::string Portable(std::string text)
{
    const std::string folder = Folder.string();
    for (size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "DATA");
    return text;
}

ToolRun RunTool(const QStringList& arguments)
{
    QProcess process;
    process.start(Tool, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return {Portable(process.readAllStandardOutput().toStdString()),
            Portable(process.readAllStandardError().toStdString())};
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pages of the folder (NAME.html; NAME.typed.html is the page with the written text
// typed in, NAME.args holds extra tool arguments one a line).
std::vector<std::string> PageCases()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".html" && name.find(".typed.") == std::string::npos)
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

QStringList ExtraArguments(const std::string& name)
{
    QStringList arguments;
    std::ifstream in(Folder / (name + ".args"));
    for (std::string line; std::getline(in, line);)
        arguments << QString::fromStdString(line);
    return arguments;
}

void CompareWithGolden(const std::string& got, const fs::path& path)
{
    if (tirel::test::UpdateGoldenFiles()) {
        if (got.empty() && path.extension() == ".err")
            fs::remove(path);
        else
            std::ofstream(path, std::ios::binary) << got;
    }
    EXPECT_EQ(got, ReadAll(path)) << path;
}

class ScriptPages : public testing::TestWithParam<std::string> {};

// The dump and the error lines are the same whole, byte by byte and in random pieces; the
// dump equals that of the page with the written text typed in, parsed without scripts.
TEST_P(ScriptPages, DumpAsThePageWithTheWrittenTextTypedIn)
{
    const std::string name = GetParam();
    const QString page = QString::fromStdString((Folder / (name + ".html")).string());
    const QStringList extra = ExtraArguments(name);
    const ToolRun whole = RunTool(QStringList({"tree", "--scripts"}) + extra + QStringList({page}));
    CompareWithGolden(whole.out, Folder / (name + ".txt"));
    CompareWithGolden(whole.err, Folder / (name + ".err"));
    const QStringList pieces[] = {{"--chunks", "1"}, {"--chunks", "7"}, {"--random-chunks", "1"}};
    for (const QStringList& how : pieces) {
        const ToolRun run = RunTool(QStringList({"tree", "--scripts"}) + extra + how + QStringList({page}));
        EXPECT_EQ(run.out, whole.out) << how.join(' ').toStdString();
        EXPECT_EQ(run.err, whole.err) << how.join(' ').toStdString();
    }
    const fs::path typed = Folder / (name + ".typed.html");
    if (fs::exists(typed)) {
        const QString typedPage = QString::fromStdString(typed.string());
        EXPECT_EQ(RunTool(QStringList({"tree"}) + extra + QStringList({typedPage})).out, whole.out);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ScriptPages, testing::ValuesIn(PageCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Without --scripts nothing runs or is reported: the dump is that of the page as it stands.
TEST(ScriptPagesWithoutScripts, RunNothing)
{
    const QString page = QString::fromStdString((Folder / "errors.html").string());
    const ToolRun run = RunTool({"tree", page});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("#text \"[before]"), std::string::npos);
    EXPECT_NE(run.out.find("#text \"b\""), std::string::npos);
}

// A page that writes a new script from every script without end is stopped after its
// 10,000th script (which wrote a 10,001st that does not run), and its parsing still ends.
TEST(ScriptPagesWithoutEnd, StopAfterTenThousandScripts)
{
    const fs::path page = fs::temp_directory_path() / "tirel_scripts_without_end.html";
    std::ofstream(page, std::ios::binary)
        << "<p>a<script>function w() { document.write('<scr' + 'ipt>w()</scr' + 'ipt>') } w()</script>b";
    const ToolRun run = RunTool({"tree", "--scripts", QString::fromStdString(page.string())});
    fs::remove(page);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4 + 10001 + 1);
    EXPECT_NE(run.out.find("#text \"b\"\n"), std::string::npos);
    EXPECT_EQ(run.err.rfind("script stopped: file://localhost/", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

// A script that runs a thousand slices without writing is stopped; the page goes on.
TEST(ScriptPagesWithoutEnd, StopARunawayScript)
{
    const fs::path page = fs::temp_directory_path() / "tirel_runaway_script.html";
    std::ofstream(page, std::ios::binary)
        << "<p>a<script>var i = 0; while (i >= 0) { i = i + 1 }</script>b<script>document.write('c')</script>";
    const ToolRun run = RunTool({"tree", "--scripts", QString::fromStdString(page.string())});
    fs::remove(page);
    EXPECT_NE(run.out.find("#text \"b\"\n      SCRIPT #200=false #201=\"document.write('c')\"\n      #text \"c\""),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err.rfind("script stopped: file://localhost/", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

}  // namespace
