// tests/app/tst_Program.cpp
// Starts the tirel program offscreen and asks it to terminate: it closes its window and exits 0.
#include "tests/support/EventLoop.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// True once the process has its own handler for the signal (the SigCgt mask of
// /proc/<pid>/status), so that a signal sent now is caught, not fatal.
bool CatchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (quint64(1) << (signal - 1)));
        }
    }
    return false;
}

class ProgramTest : public ::testing::TestWithParam<int> {};

TEST_P(ProgramTest, TerminationSignalClosesTheWindowAndExitsZero)
{
    const int signal = GetParam();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TIREL_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(30000)) << program.errorString().toStdString();

    const qint64 pid = program.processId();
    ASSERT_TRUE(tirel::test::RunEventLoopUntil([&] { return CatchesSignal(pid, signal); }, 30000));
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0);

    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramTest, ::testing::Values(SIGTERM, SIGINT), [](const auto& info) -> std::string {
    switch (info.param) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    }
    return "signal_" + std::to_string(info.param);
});

}  // namespace
