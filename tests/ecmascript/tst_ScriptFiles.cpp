// tests/ecmascript/tst_ScriptFiles.cpp
// Every data/*.js script run through tirel-js, its output and exit status compared with the data/*.txt beside it.
//
// With TIREL_UPDATE_GOLDEN=1 in the environment the expected files are
// rewritten from what the tool printed; review the diff like code.
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTool = TIREL_BUILD_DIR "/tools/tirel-js/tirel-js";

std::vector<std::string> ScriptNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TIREL_TEST_DATA))
        if (entry.path().extension() == ".js")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The tool's standard output and error together, then its exit status.
std::string RunTool(const std::string& script)
{
    std::string command = "'" + kTool + "' '" + script + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "cannot run " + kTool;
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = pclose(pipe);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return output + "exit " + std::to_string(code) + "\n";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScriptFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptFileTest, PrintsTheExpectedOutput)
{
    std::string base = std::string(TIREL_TEST_DATA) + "/" + GetParam();
    std::string actual = RunTool(base + ".js");
    // Messages name the script by its path: write the data folder as "DATA"
    // so the expected text holds in every checkout.
    const std::string folder = TIREL_TEST_DATA;
    for (std::size_t at = actual.find(folder); at != std::string::npos; at = actual.find(folder, at))
        actual.replace(at, folder.size(), "DATA");
    if (tirel::test::UpdateGoldenFiles()) {
        std::ofstream(base + ".txt", std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, ReadFile(base + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFileTest, ::testing::ValuesIn(ScriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
