// tests/ui/tst_PlaceTool.cpp
// tirel-ui's main dump of places: the hot list's flags and the workspace windows, before and after the hot list floats.
#include "tests/net/ToolProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

TEST(PlaceTool, TheHotListStartsHiddenAndFloatsInAWindowOfItsOwn)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string out =
        RunTool(QStringLiteral(TIREL_UI_TOOL), home,
                {"--size", "800x600", "main", "--do", "menu &Hotlist", "--do", "choose &Floating", "--do", "dump"}, 0);
    const size_t after = out.find("do dump\n");
    ASSERT_NE(after, std::string::npos) << out;
    const std::string before = out.substr(0, after);
    const std::string later = out.substr(after);
    EXPECT_NE(before.find("widget hotlist \"\" docked=1 left=1 shown=0 top=0 geom="), std::string::npos) << out;
    EXPECT_NE(before.find("window documentwindow \"About Tirel\" active=1 geom="), std::string::npos) << out;
    EXPECT_EQ(before.find("window hotlist "), std::string::npos) << out;
    EXPECT_NE(later.find("widget hotlist \"\" docked=0 left=1 shown=1 top=0 geom="), std::string::npos) << out;
    EXPECT_NE(later.find("window documentwindow \"About Tirel\" active=0 geom="), std::string::npos) << out;
    // At the workspace's top left, as high as the workspace less 20 pixels.
    EXPECT_NE(later.find("window hotlist \"Hotlist\" active=1 geom=10,10,300,"), std::string::npos) << out;
}

}  // namespace
}  // namespace tirel::test
