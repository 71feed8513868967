// tests/layout/RenderToolRun.h
// Runs tirel-render as a program with arguments and standard input, and keeps its exit code and output.
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace tirel::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline ToolRun Render(const QStringList& arguments, const std::string& input = std::string())
{
    QProcess process;
    process.start(QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-render/tirel-render"), arguments);
    process.waitForStarted();
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(120000);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace tirel::test
