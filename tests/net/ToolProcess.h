// tests/net/ToolProcess.h
// Runs a developer tool as a program with a private home and no system preference files.
#pragma once

#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace tirel::test {

// Runs the tool with --home, --global and --fixed pointing into the folder (the two files do
// not exist), expects the exit code, and returns the standard output; the standard error goes
// to errors when asked. The event loop runs meanwhile, so the peers' pipes stay drained.
inline std::string RunTool(const QString& tool, const QTemporaryDir& home, const QStringList& arguments,
                           int expectedExit, std::string* errors = nullptr)
{
    const QStringList all =
        QStringList {"--home", home.path(), "--global", home.filePath("none"), "--fixed", home.filePath("none")} +
        arguments;
    QProcess process;
    process.start(tool, all);
    EXPECT_TRUE(RunEventLoopUntil([&] { return process.state() == QProcess::NotRunning; }, 60000));
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), expectedExit) << err;
    if (errors)
        *errors = err;
    return process.readAllStandardOutput().toStdString();
}

}  // namespace tirel::test
