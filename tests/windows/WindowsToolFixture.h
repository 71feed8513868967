// tests/windows/WindowsToolFixture.h
// Test fixture that runs tirel-window against a python3 page peer serving a folder of pages.
#pragma once

#include "tests/net/PeerProcess.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace tirel::test {

struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// The peer serves a.html, b.html and c.html of its folder; tests write more pages.
class WindowsToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WritePage("a.html", "<title>A</title><p>page a <a href=\"b.html\">b</a>\n");
        WritePage("b.html", "<title>B</title><p>page b\n");
        WritePage("c.html", "<title>C</title><p>page c\n");
        ASSERT_TRUE(peer.StartFixture("page_peer.py", {pages.path()}));
        port = std::to_string(peer.Port());
    }

    void WritePage(const char* name, const std::string& text)
    {
        QFile file(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    std::string Base() const { return "http://127.0.0.1:" + port; }

    static std::vector<std::string> Lines(QProcess& process, const std::string& port)
    {
        std::vector<std::string> lines;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            std::string text = line.toStdString();
            if (text.empty())
                continue;
            for (size_t at; (at = text.find(":" + port)) != std::string::npos;)
                text.replace(at, port.size() + 1, ":P");
            lines.push_back(text);
        }
        return lines;
    }

    // Waits up to a minute, or longer for a run given a longer --timeout.
    ToolRun RunProgram(const QString& program, const QStringList& arguments, int waitMs = 60000)
    {
        QProcess process;
        if (!environment.isEmpty())
            process.setProcessEnvironment(environment);
        process.start(program, arguments);
        ToolRun run;
        if (!process.waitForStarted(5000) || !process.waitForFinished(waitMs))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.lines = Lines(process, port);
        return run;
    }

    // The tool with a private home and no system files; "P" stands for the peer's port.
    ToolRun Run(const std::vector<std::string>& arguments, const char* timeout = "20")
    {
        QStringList all {
            "--home",    home.path(), "--global", home.filePath("no-global"), "--fixed", home.filePath("no-fixed"),
            "--timeout", timeout};
        for (std::string argument : arguments) {
            for (size_t at; (at = argument.find("@P@")) != std::string::npos;)
                argument.replace(at, 3, Base());
            all << QString::fromStdString(argument);
        }
        return RunProgram(QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-window/tirel-window"), all,
                          std::max(60000, (std::atoi(timeout) + 30) * 1000));
    }

    // The lines that start with the prefix, in order.
    static std::vector<std::string> Matching(const ToolRun& run, const std::string& prefix)
    {
        std::vector<std::string> out;
        std::copy_if(run.lines.begin(), run.lines.end(), std::back_inserter(out),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return out;
    }

    int Requests() { return peer.CountLines("REQUEST "); }

    // The tool's environment when not empty (TZ for date tests).
    QProcessEnvironment environment;
    QTemporaryDir home;
    QTemporaryDir pages;
    PeerProcess peer;
    std::string port;
};

}  // namespace tirel::test
