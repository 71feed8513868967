// tests/windows/TwoOriginsToolFixture.h
// Test fixture that runs tirel-window against two page peers on two ports (two origins) and reads the eval lines and the peers' requests.
#pragma once

#include "tests/support/EventLoop.h"
#include "tests/windows/WindowsToolFixture.h"

#include <string>
#include <vector>

namespace tirel::test {

// A second peer on another port serves the same folder: another origin.
class WindowObjectsToolTest : public WindowsToolTest {
protected:
    void SetUp() override
    {
        WindowsToolTest::SetUp();
        ASSERT_TRUE(other.StartFixture("page_peer.py", {pages.path()}));
        otherPort = std::to_string(other.Port());
    }

    // "@Q@" stands for the other origin's base address, ":Q" for its port in the lines.
    ToolRun RunBoth(std::vector<std::string> arguments, const char* timeout = "20")
    {
        const std::string otherBase = "http://127.0.0.1:" + otherPort;
        for (std::string& argument : arguments)
            for (size_t at; (at = argument.find("@Q@")) != std::string::npos;)
                argument.replace(at, 3, otherBase);
        ToolRun run = Run(arguments, timeout);
        for (std::string& line : run.lines)
            for (size_t at; (at = line.find(":" + otherPort)) != std::string::npos;)
                line.replace(at, otherPort.size() + 1, ":Q");
        return run;
    }

    // The text of the eval lines of window W, in order.
    static std::vector<std::string> Evals(const ToolRun& run, const std::string& window = "1")
    {
        std::vector<std::string> out;
        for (const std::string& line : Matching(run, window + " eval "))
            out.push_back(line.substr(window.size() + 6));
        return out;
    }

    // The peer's lines that start with the prefix (its output is read for a moment first).
    static std::vector<std::string> PeerLines(PeerProcess& peer, const char* prefix)
    {
        tirel::test::RunEventLoopUntil([] { return false; }, 300);
        std::vector<std::string> out;
        for (const QString& line : peer.Lines())
            if (line.startsWith(QLatin1String(prefix)))
                out.push_back(line.toStdString());
        return out;
    }

    PeerProcess other;
    std::string otherPort;
};

}  // namespace tirel::test
