// tests/ui/tst_WorkspaceTool.cpp
// tirel-ui workspace: the dump and the lines its steps print, run as a user runs the tool.
#include "tests/support/LinePattern.h"
#include "tests/support/TestNames.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

const QString kTool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-ui/tirel-ui");

struct ToolCase {
    const char* name;
    QStringList arguments;
    // Lines that must appear, in this order (others may come between them); "*" matches any text.
    QStringList lines;
};

class WorkspaceToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(WorkspaceToolTest, PrintsTheExpectedLines)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QTemporaryDir home;
    QStringList arguments = GetParam().arguments;
    // The program's own main window reads and writes under a home of the test's.
    if (arguments.contains(QStringLiteral("--main")))
        arguments =
            QStringList {"--home", home.path(), "--global", home.filePath("none"), "--fixed", home.filePath("none")} +
            arguments;
    process.start(kTool, arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList output = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    int at = 0;
    for (const QString& line : GetParam().lines) {
        // "*" in a line matches any text (times and sizes vary).
        const QRegularExpression pattern(Pattern(line));
        while (at < output.size() && !pattern.match(output[at]).hasMatch())
            ++at;
        ASSERT_LT(at, output.size()) << "missing: " << line.toStdString() << "\n"
                                     << output.join(QLatin1Char('\n')).toStdString();
        ++at;
    }
}

const ToolCase kCases[] = {
    {"cascade_of_four",
     {"--do", "cascade", "workspace", "4"},
     {"workspace mdimanager \"\" size=800x600 active=w4 maximized=- interval=200 animation=1 icons=1 bypass=1 first=0 "
      "autotile=0 overlap=0 fromcenter=1 autominimize=0 background=0",
      "  frame w1 \"Window 1\" geom=20,40,308,230 state=normal active=0 normal=20,40,308,230 restore=0 anchors=- z=0 "
      "fw=2 th=18 buttons=iconify,maximize,close",
      "  frame w4 \"Window 4\" geom=80,160,308,230 state=normal active=1 normal=80,160,308,230 restore=0 anchors=- z=3 "
      "fw=2 th=18 buttons=iconify,maximize,close",
      "do cascade", "signal windowActivated(w4,0)", "geom w1 0,0,752,520", "geom w4 36,60,752,520"}},
    {"maximize_controls_and_close",
     {"--do", "setting animation 0", "--do", "maximize 1", "--do", "dump", "--do", "control close", "workspace", "2"},
     {"setting animation=0", "do maximize 1", "signal windowActivated(w1,0)", "state w1 maximized", "do dump",
      "  menu - \"\" icon=1", "  menu - \"&Window\"", "  group mditoolbar \"\"", "    button minimize \"\"",
      "do control close", "signal closed(w1)", "signal windowActivated(w2,0)", "state w2 maximized"}},
    {"kept_window_and_flags",
     {"--do", "close 1", "--do", "dump", "workspace", "--window", "Kept|200x100|keep,nominmax"},
     {"  frame w1 \"Kept\" geom=20,40,208,130 state=normal active=1 normal=20,40,208,130 restore=0 anchors=- z=0 fw=2 "
      "th=18 buttons=close",
      "do close 1", "signal hidden(w1)", "state w1 hidden", "do dump",
      "  frame w1 \"Kept\" geom=20,40,208,130 state=hidden active=0 normal=20,40,208,130 restore=0 anchors=- z=0 fw=2 "
      "th=18 buttons=close"}},
    {"action_menu_of_a_minimized_window",
     {"--do", "setting animation 0", "--do", "minimize 1", "--do", "actionmenu 1", "--do", "choose Restore",
      "workspace", "2"},
     {"do minimize 1", "state w1 minimized", "icon w1 0,576,200,24", "menu action \"\" window=w1",
      "  item - \"&Restore\" id=1 enabled=1", "  item - \"&Move\" id=2 enabled=0",
      "  item - \"Mi&nimize\" id=4 enabled=0", "  separator - \"\"",
      "  item - \"Close\" id=6 enabled=1 shortcut=\"Ctrl+W\"", "do choose Restore", "state w1 normal",
      "icon w1 hidden"}},
    {"geometry_held_and_refused",
     {"--do", "geometry 1 -5,-5,1000000000,-3", "--do", "geometry 1 5000,5000,300,300", "workspace", "1"},
     {"do geometry 1 -5,-5,1000000000,-3", "geom w1 0,0,800,96", "do geometry 1 5000,5000,300,300"}},
    {"drag_the_bottom_right_corner",
     {"--do", "press frame 1 300,220", "--do", "move 400,350", "--do", "release", "workspace", "2"},
     {"do press frame 1 300,220", "signal windowActivated(w1,0)", "cursor sizeFDiag mode=2", "do move 400,350",
      "pointer 400,350", "geom w1 20,40,388,320", "do release"}},
    // Alt+W closes the active window each time, though the menu bar's "&Window" has the same key.
    {"alt_w_closes_the_active_window_before_the_window_menu",
     {"--do", "key Alt+W", "--do", "key Alt+W", "workspace", "2"},
     {"do key Alt+W", "signal closed(w2)", "signal windowActivated(w1,0)", "do key Alt+W", "signal closed(w1)",
      "signal empty()"}},
    // The outline of an animation, from the frame on, and its end.
    {"outline_of_a_minimize",
     {"--do", "minimize 1", "workspace", "2"},
     {"do minimize 1", "outline 20,40,308,230 t=0", "outline *", "outline end t=*", "signal hidden(w1)",
      "state w1 minimized", "icon w1 0,576,200,24"}},
    // A step from a timer runs inside the animation: the window goes, the outline ends early.
    {"later_close_during_an_animation",
     {"--do", "setting interval 400", "--do", "later 60 close 2", "--do", "minimize 2", "workspace", "2"},
     {"do minimize 2", "outline 40,80,308,230 t=0", "do close 2", "signal closed(w2)", "outline end t=*"}},
    // A right click on the empty workspace pops up the Window menu, which choose picks from.
    {"window_menu_on_the_empty_workspace",
     {"--do", "setting animation 0", "--do", "setting icons 0", "--do", "rclick 700,500", "--do",
      "choose M&inimize all", "workspace", "2"},
     {"do rclick 700,500", "menu - \"&Window\" at=*", "  item - \"M&inimize all\" id=- enabled=1",
      "do choose M&inimize all", "signal empty()", "state w1 minimized", "state w2 minimized"}},
    // The program's main window: its document windows named as they come, its Window menu
    // on a right click, with the windows' entries.
    {"main_window_workspace",
     {"--do", "setting animation 0", "--do", "key Ctrl+N", "--do", "normalize 2", "--do", "rclick 700,500", "--do",
      "choose M&inimize all", "workspace", "--main"},
     {"workspace mdimanager \"\" size=* active=w1 maximized=w1 *", "  frame w1 \"About Tirel\" * state=maximized *",
      "do key Ctrl+N", "signal windowActivated(w2,0)", "state w2 maximized", "do normalize 2", "state w2 normal",
      "do rclick 700,500", "menu - \"&Window\" at=*", "  item - \"M&inimize all\" id=10812 enabled=1",
      "  item - \"Untitled\" id=40001 enabled=1 checked=1 shortcut=\"Alt+2\"", "do choose M&inimize all",
      "signal empty()"}},
};

INSTANTIATE_TEST_SUITE_P(Runs, WorkspaceToolTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tirel::test
