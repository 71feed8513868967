// tests/ui/ScreenFixture.h
// Test fixture that starts an X server (Xvfb) and drives the real program on it with xdotool, xwd and convert.
#pragma once

#include "tests/support/EventLoop.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tirel::test {

// The smallest rectangle holding every pixel of the colour; empty when there is none.
inline QRect Extent(const QImage& image, const QColor& colour)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                found |= QRect(x, y, 1, 1);
    return found;
}

// On a page of rows 20 pixels high where row i is the colour (i, 255 - i, 128), the rows a
// screenshot's column shows: the first row shown, the last and how many pixels show rows.
struct RowsShown {
    int first = -1;
    int last = -1;
    int pixels = 0;
};

inline RowsShown ReadRows(const QImage& image, int x)
{
    RowsShown shown;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() != 128 || c.red() + c.green() != 255 || c.red() > 99)
            continue;
        if (shown.first < 0)
            shown.first = c.red();
        shown.last = c.red();
        ++shown.pixels;
    }
    return shown;
}

// How long a window may take to show a page. The browser under test is the sanitized build,
// which on a busy machine (the whole suite runs in parallel) can take tens of seconds to start.
inline constexpr int kWindowWaitMs = 90000;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is missing";
        ASSERT_TRUE(home.isValid());
        // Every server this process starts takes a display number of its own (from the
        // process id and a count), never one an earlier test of the process used: a server
        // that ends late removes its number's socket, and a new server at that number could
        // then not be reached. A number in use, or a server that does not answer, moves on.
        static int started = 0;
        for (int attempt = 0; attempt < 5 && display.isEmpty(); ++attempt)
            StartServer(100 + static_cast<int>((QCoreApplication::applicationPid() * 37 + started++ * 211) % 800));
        ASSERT_FALSE(display.isEmpty()) << "no X server could be started";
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("http_proxy"));
        environment.remove(QStringLiteral("HTTP_PROXY"));
        // The X keyboard library reads atom names with strndup from buffers without a final
        // NUL; the sanitizers' strict string checks would stop the program there, in a system
        // library, before its first window.
        QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!sanitizer.isEmpty()) {
            sanitizer.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
            environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
        }
    }

    void StartServer(int wanted)
    {
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({QStringLiteral(":%1").arg(wanted), QStringLiteral("-displayfd"), QStringLiteral("1"),
                           QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        xvfb.start();
        if (!xvfb.waitForStarted(5000))
            return;
        if (!RunEventLoopUntil(
                [this] {
                    return xvfb.canReadLine() || xvfb.state() == QProcess::NotRunning || xvfb.waitForReadyRead(10);
                },
                20000) ||
            !xvfb.canReadLine()) {
            xvfb.kill();
            xvfb.waitForFinished(5000);
            return;
        }
        const QString number = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), number);
        const QByteArray size = Tool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).trimmed();
        if (size == "1024 768" && xvfb.state() == QProcess::Running) {
            display = number;
            return;
        }
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }

    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(5000);
        }
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        xvfb.terminate();
        if (!xvfb.waitForFinished(5000)) {
            xvfb.kill();
            xvfb.waitForFinished(5000);
        }
    }

    // Waits for the program to end by itself with exit code 0. The test's own event loop may
    // already have seen it end (a quit key followed by a pause), so an ended program counts.
    ::testing::AssertionResult ProgramEnded(int milliseconds = 60000)
    {
        if (program.state() != QProcess::NotRunning && !program.waitForFinished(milliseconds))
            return ::testing::AssertionFailure() << "the program is still running";
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            return ::testing::AssertionFailure() << "the program ended with status " << program.exitCode() << ":\n"
                                                 << program.readAllStandardError().right(4000).toStdString();
        return ::testing::AssertionSuccess();
    }

    // Runs a tool of the X server's display to its end; its standard output.
    QByteArray Tool(const QString& name, const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(name, arguments);
        tool.waitForFinished(20000);
        return tool.readAllStandardOutput();
    }

    // The X window whose name holds the text, or empty.
    QString FindWindow(const QString& name)
    {
        return QString::fromLatin1(
                   Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), name}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .value(0);
    }

    // Starts a python3 server script that prints its port on its first line; its address.
    QString StartPythonServer(const QString& script)
    {
        server.start(QStringLiteral(TIREL_PYTHON3), {script});
        if (!server.waitForStarted(10000) ||
            !RunEventLoopUntil([this] { return server.canReadLine() || server.waitForReadyRead(10); }, 20000))
            return QString();
        return QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(server.readLine().trimmed()));
    }

    // The shown window whose name matches, or empty: a prompt answered is hidden before it goes.
    QString FindShown(const QString& name)
    {
        return QString::fromLatin1(
                   Tool(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .value(0);
    }

    // Waits for a shown window whose name matches; its id or empty.
    QString WaitWindow(const QString& name, int milliseconds = kWindowWaitMs)
    {
        QString id;
        RunEventLoopUntil([&] { return !(id = FindShown(name)).isEmpty(); }, milliseconds);
        return id;
    }

    // Sends the keys to the window: xdotool key names, or "=TEXT" typed.
    void Keys(const QString& window, const QStringList& keys)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        // A window just shown may not take keys at once on a loaded machine.
        RunEventLoopUntil([] { return false; }, 300);
        for (const QString& key : keys) {
            if (key.startsWith(QLatin1Char('=')))
                Tool(QStringLiteral("xdotool"),
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), key.mid(1)});
            else
                Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        }
    }

    // The window's title as the X server has it.
    QString Caption(const QString& window)
    {
        return QString::fromLocal8Bit(Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}))
            .trimmed();
    }

    bool WaitCaption(const QString& window, const QString& caption, int milliseconds = kWindowWaitMs)
    {
        return RunEventLoopUntil([&] { return Caption(window) == caption; }, milliseconds);
    }

    // Presses keys (xdotool names, blank-separated: a sequence) in the window, with the pauses
    // a loaded machine needs before and after.
    void Key(const QString& window, const QString& keys)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        RunEventLoopUntil([] { return false; }, 200);
        Tool(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys.split(QLatin1Char(' ')));
        RunEventLoopUntil([] { return false; }, 300);
    }

    // The whole screen as the user sees it, also kept as a PNG beside the test's home.
    QImage Screenshot(const QString& name)
    {
        QProcess xwd;
        QProcess convert;
        xwd.setProcessEnvironment(environment);
        xwd.setStandardOutputProcess(&convert);
        xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
        convert.start(QStringLiteral("convert"), {QStringLiteral("xwd:-"), QStringLiteral("png:-")});
        xwd.waitForFinished(20000);
        convert.waitForFinished(20000);
        const QByteArray png = convert.readAllStandardOutput();
        QFile file(QDir::tempPath() + QStringLiteral("/tirel-screen-") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(png);
        return QImage::fromData(png, "PNG");
    }

    QTemporaryDir home;
    QProcess xvfb;
    QProcess program;
    QProcess server;
    QString display;
    QProcessEnvironment environment;
};

}  // namespace tirel::test
