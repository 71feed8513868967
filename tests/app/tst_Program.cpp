// tests/app/tst_Program.cpp
// The program run whole: the order of its start-up and shutdown, the files of a first start, and the signals that end it.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <string>

namespace {

using tirel::test::ProgramFixture;
using tirel::test::ReadFileText;

const QString TraceData = QStringLiteral(TIREL_TEST_DATA "/trace/");

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class ProgramTest : public ProgramFixture {};

TEST_F(ProgramTest, FirstStartRunsItsStepsInOrder)
{
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    const std::string trace = Joined(run->TraceLines());
    const QString expected = TraceData + "first_start.txt";
    // TIREL_UPDATE_GOLDEN=1 rewrites the expected file; review the diff like code.
    if (qEnvironmentVariableIntValue("TIREL_UPDATE_GOLDEN") == 1)
        tirel::test::WriteFileText(expected, trace);
    EXPECT_EQ(trace, ReadFileText(expected));
    EXPECT_EQ(run->StandardOutput(), "");
}

TEST_F(ProgramTest, FirstStartLeavesAPrivateConfigurationFolder)
{
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    const auto files = tirel::test::Snapshot(Home());
    EXPECT_EQ(files.at(".tirel"), "0700 folder");
    // The hot list's entry list stores its sort order on the first start.
    EXPECT_EQ(files.at(".tirel/tirel.ini"),
              "0600 \n[User Prefs]\nTirel Directory=" + ConfigPath() + "\n\n[HotListWindow]\nsortBy=0\nsortAsc=1\n");
    EXPECT_EQ(files.at(".tirel/tirel.adr"), "0600 Tirel Hotlist version 2.0\n\n");
    EXPECT_EQ(files.at(".tirel/tirel.lock"), "0600 ");
    EXPECT_EQ(files.at(".tirel/cache4"), "0700 folder");
    EXPECT_EQ(files.count(".tirel/vlink4.dat"), 1u);
    EXPECT_EQ(files.count(".tirel/cache4/dcache4.url"), 1u);
    EXPECT_EQ(files.count(".tirel/cookies4.dat"), 0u);
    for (const auto& [name, entry] : files)
        EXPECT_TRUE(entry.rfind("0600 ", 0) == 0 || entry.rfind("0700 folder", 0) == 0) << name << ": " << entry;
    // Nothing went to the working directory or stayed in the temporary folder.
    EXPECT_TRUE(QDir(run->Work()).isEmpty());
    EXPECT_TRUE(QDir(run->Temporary()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
}

// SIGTERM, SIGINT and SIGHUP each end the program cleanly, with its state saved.
class TerminationTest : public ProgramFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationTest, EndsTheProgramSavedAndWithStatusZero)
{
    auto run = Run();
    ASSERT_TRUE(run->Start());
    EXPECT_EQ(run->Stop(GetParam()), 0) << run->StandardError();
    EXPECT_TRUE(run->TraceHas("destroy Prefs"));
    EXPECT_TRUE(run->TraceHas("exit 0"));
    EXPECT_NE(ReadFileText(Config() + "/tirel.ini").find("Tirel Directory="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM      ? "SIGTERM"
                                                    : info.param == SIGINT ? "SIGINT"
                                                                           : "SIGHUP");
                         });

}  // namespace
