// tests/app/ProgramRun.h
// Runs the built tirel program with a private home folder and its start-up trace, and ends it.
#pragma once

#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tirel::test {

inline std::string ReadFileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

inline void WriteFileText(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// Every file and folder below a folder, with its permission bits, as sorted
// "MODE PATH" lines relative to it ("0600 .tirel/tirel.ini"), and the files' texts.
inline std::map<std::string, std::string> Snapshot(const QString& root)
{
    std::map<std::string, std::string> entries;
    QDir base(root);
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        for (const QFileInfo& info :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const std::string name = base.relativeFilePath(info.filePath()).toStdString();
            char mode[8];
            struct stat st = {};
            ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
            std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
            if (info.isSymLink())
                entries[name] = std::string("link ") + info.symLinkTarget().toStdString();
            else if (info.isDir()) {
                entries[name] = std::string(mode) + " folder";
                walk(info.filePath());
            } else
                entries[name] = std::string(mode) + " " + ReadFileText(info.filePath());
        }
    };
    walk(root);
    return entries;
}

// One run of the program: HOME is a folder of the test (or another path given), TMPDIR a
// private folder, the trace a file beside them; the working directory is a folder of its own.
class ProgramRun {
public:
    explicit ProgramRun(const QString& home, const QString& scratch) : m_home(home), m_scratch(scratch)
    {
        m_trace = scratch + "/trace-" + QString::number(s_count) + ".txt";
        m_work = scratch + "/work";
        m_temporary = scratch + "/tmp";
        ++s_count;
        QDir().mkpath(m_work);
        QDir().mkpath(m_temporary);
        QFile::remove(m_trace);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("HOME", home);
        m_environment.insert("TMPDIR", m_temporary);
        m_environment.insert("TIREL_TRACE", m_trace);
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_environment.insert("XDG_RUNTIME_DIR", m_temporary);
        m_environment.remove("LANG");
        m_environment.remove("LC_ALL");
    }

    QProcessEnvironment& Environment() { return m_environment; }

    // Starts the program and waits until its trace says "running" (false when it never did).
    bool Start(const QStringList& arguments = {})
    {
        QFile::setPermissions(m_temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_process.setProcessEnvironment(m_environment);
        m_process.setWorkingDirectory(m_work);
        m_process.start(TIREL_PROGRAM, arguments);
        if (!m_process.waitForStarted(30000))
            return false;
        return RunEventLoopUntil(
                   [&] {
                       return TraceText().find("\nrunning\n") != std::string::npos ||
                           m_process.state() == QProcess::NotRunning;
                   },
                   60000) &&
            TraceText().find("\nrunning\n") != std::string::npos;
    }

    // Sends the signal and waits for the end; the exit code, or -1 when it did not exit.
    int Stop(int signal = SIGTERM)
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(m_process.processId()), signal);
        if (!m_process.waitForFinished(60000))
            return -1;
        m_stdout = m_process.readAllStandardOutput().toStdString();
        m_stderr = WithoutPlatformNotes(m_process.readAllStandardError().toStdString());
        if (m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    // Starts and stops at once: the exit code.
    int StartAndStop(const QStringList& arguments = {})
    {
        if (!Start(arguments)) {
            Stop(SIGKILL);
            return -2;
        }
        return Stop();
    }

    std::string TraceText() const { return "\n" + ReadFileText(m_trace); }
    // The trace, line by line.
    std::vector<std::string> TraceLines() const
    {
        std::vector<std::string> lines;
        for (const QString& line : QString::fromStdString(ReadFileText(m_trace)).split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }
    bool TraceHas(const std::string& line) const { return TraceText().find("\n" + line + "\n") != std::string::npos; }
    const std::string& StandardOutput() const { return m_stdout; }
    const std::string& StandardError() const { return m_stderr; }
    QString Home() const { return m_home; }
    QString Work() const { return m_work; }
    QString Temporary() const { return m_temporary; }
    qint64 ProcessId() const { return m_process.processId(); }

private:
    // The offscreen platform's own notes on window calls it leaves out are no output of
    // the program's.
    static std::string WithoutPlatformNotes(const std::string& text)
    {
        static const std::string kNote = "This plugin does not support propagateSizeHints()\n";
        std::string result = text;
        for (size_t at = result.find(kNote); at != std::string::npos; at = result.find(kNote))
            result.erase(at, kNote.size());
        return result;
    }

    static inline int s_count = 0;
    QString m_home;
    QString m_scratch;
    QString m_trace;
    QString m_work;
    QString m_temporary;
    QProcessEnvironment m_environment;
    QProcess m_process;
    std::string m_stdout;
    std::string m_stderr;
};

// A test with a fresh home folder and a scratch folder for traces and working directories.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("home");
        QDir(root.path()).mkpath("scratch");
    }
    QString Home() const { return root.filePath("home"); }
    QString Config() const { return root.filePath("home/.tirel"); }
    std::string ConfigPath() const { return QFile::encodeName(Config()).toStdString(); }
    std::unique_ptr<ProgramRun> Run(const QString& home = QString())
    {
        return std::make_unique<ProgramRun>(home.isEmpty() ? Home() : home, root.filePath("scratch"));
    }

    QTemporaryDir root;
};

}  // namespace tirel::test
