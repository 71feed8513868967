// tests/net/PeerProcess.h
// Starts a test peer (a python3 fixture or nginx) on 127.0.0.1, learns its port, and stops it.
#pragma once

#include "tests/support/EventLoop.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace tirel::test {

// The python3 fixtures print "PORT <n>" first and log one line per event afterwards. The
// peer ends when it is destroyed (its standard input closes, then it is terminated).
class PeerProcess {
public:
    PeerProcess() = default;
    ~PeerProcess() { Stop(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts python3 with a fixture of tests/net/fixtures and its arguments; true once
    // the port is known.
    bool StartFixture(const QString& script, const QStringList& arguments)
    {
        QStringList all {QStringLiteral(TIREL_NET_FIXTURES "/") + script};
        all += arguments;
        m_process.setProgram(QStringLiteral(TIREL_PYTHON3));
        m_process.setArguments(all);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        return RunEventLoopUntil(
            [this] {
                ReadLines();
                return m_port != 0;
            },
            10000);
    }

    // Writes the script lines into the file and starts http_peer.py with it.
    bool StartHttpPeer(const QString& scriptPath, const std::vector<std::string>& script)
    {
        return StartScripted("http_peer.py", scriptPath, script);
    }

    // Writes the script lines to scriptPath and starts the fixture with it as its one argument.
    bool StartScripted(const QString& fixture, const QString& scriptPath, const std::vector<std::string>& script)
    {
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (const std::string& line : script)
            file.write((line + "\n").c_str());
        file.close();
        return StartFixture(fixture, {scriptPath});
    }

    uint16_t Port() const { return m_port; }

    // Every line logged so far (the port line excluded).
    const QStringList& Lines()
    {
        ReadLines();
        return m_lines;
    }
    int CountLines(const QString& prefix)
    {
        int n = 0;
        for (const QString& line : Lines())
            if (line.startsWith(prefix))
                ++n;
        return n;
    }

    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    void ReadLines()
    {
        m_pending += m_process.readAllStandardOutput();
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            if (m_port == 0 && line.startsWith(QStringLiteral("PORT ")))
                m_port = static_cast<uint16_t>(line.mid(5).toUInt());
            else
                m_lines << line;
        }
    }

    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
    uint16_t m_port = 0;
};

}  // namespace tirel::test
