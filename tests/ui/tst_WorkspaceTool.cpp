// tests/ui/tst_WorkspaceTool.cpp
// tirel-ui workspace: the dump and the lines its steps print, run as a user runs the tool.
#include "tests/support/TestNames.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

const QString kTool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-ui/tirel-ui");

struct ToolCase {
    const char* name;
    QStringList arguments;
    // Lines that must appear, in this order (others may come between them).
    QStringList lines;
};

class WorkspaceToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(WorkspaceToolTest, PrintsTheExpectedLines)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(kTool, GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList output = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    int at = 0;
    for (const QString& line : GetParam().lines) {
        while (at < output.size() && output[at] != line)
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
      "  item - \"&Restore\" enabled=1 id=1", "  item - \"&Move\" enabled=0 id=2",
      "  item - \"Mi&nimize\" enabled=0 id=4", "  separator", "  item - \"Close\\tCtrl+W\" enabled=1 id=6",
      "do choose Restore", "state w1 normal", "icon w1 hidden"}},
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
};

INSTANTIATE_TEST_SUITE_P(Runs, WorkspaceToolTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tirel::test
