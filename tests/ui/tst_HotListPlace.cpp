// tests/ui/tst_HotListPlace.cpp
// Where the docked hot list goes: its side of the splitter and a width of at most a third of the window.
#include "tests/support/TestNames.h"
#include "tests/ui/UiFixture.h"
#include "ui/seams/HotListViewFactory.h"
#include "ui/seams/HotListViewInterface.h"

#include <QSplitter>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// The stand-in hot list: its flags and a preferred size of 300 x 400.
class StandInHotList : public HotListViewInterface {
public:
    explicit StandInHotList(QWidget* parent) : HotListViewInterface(parent)
    {
        setObjectName(QStringLiteral("hotlist"));
    }
    QSize sizeHint() const override { return {300, 400}; }
    bool isDocked() const override { return m_docked; }
    void setDocked(bool docked) override { m_docked = docked; }
    bool isDockedLeft() const override { return m_left; }
    void setDockedLeft(bool left) override { m_left = left; }
    bool isShown() const override { return m_shown; }
    void setShown(bool shown) override { m_shown = shown; }
    bool stayOnTop() const override { return false; }
    void setStayOnTop(bool) override {}
    int dockedWidth() const override { return m_width; }
    void rememberDockedWidth() override
    {
        if (isVisible() && m_docked)
            m_width = width();
    }
    QRect geometryHint() const override { return {}; }
    void setGeometryHint(const QRect&) override {}
    void reconfigure() override {}
    void slotAddCurrent() override {}
    void setBookmarkMenu(QMenu*) override {}

    bool m_docked = true;
    bool m_left = true;
    bool m_shown = false;
    int m_width = -1;
};

class StandInFactory : public HotListViewFactory {
public:
    HotListViewInterface* CreateHotListView(MainWindow*, QWidget* parent) override
    {
        return new StandInHotList(parent);
    }
};

struct PlaceCase {
    const char* name;
    int windowWidth;
    bool left;
    int width;
};

class DockedHotList : public UiFixture, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        if (HasFatalFailure())
            return;
        HotListViewFactory::Install(&factory);
    }
    void TearDown() override
    {
        main.reset();
        HotListViewFactory::Install(nullptr);
        UiFixture::TearDown();
    }
    StandInFactory factory;
};

TEST_P(DockedHotList, TakesItsSideAndAtMostAThird)
{
    MainWindow& window = MakeMain();
    window.resize(GetParam().windowWidth, 600);
    RunEventLoopFor(20);
    auto* hotList = static_cast<StandInHotList*>(window.hotList());
    ASSERT_NE(hotList, nullptr);
    hotList->setDockedLeft(GetParam().left);
    window.hotlistVisibilityToggle();
    RunEventLoopFor(20);
    auto* splitter = qobject_cast<QSplitter*>(window.centralWidget());
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(hotList->isVisible());
    EXPECT_TRUE(hotList->isShown());
    EXPECT_EQ(splitter->indexOf(hotList), GetParam().left ? 0 : 1);
    EXPECT_EQ(hotList->width(), GetParam().width);
    // Hidden and shown again, it keeps the width it had.
    window.hotlistVisibilityToggle();
    EXPECT_FALSE(hotList->isShown());
    EXPECT_EQ(hotList->dockedWidth(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Place, DockedHotList,
                         ::testing::Values(PlaceCase {"left_900_third", 900, true, 300},
                                           PlaceCase {"left_901_third", 901, true, 300},
                                           PlaceCase {"right_600_third", 600, false, 200},
                                           PlaceCase {"left_1200_own_width", 1200, true, 300}),
                         [](const auto& info) { return NameFromText(info.param.name); });

}  // namespace
}  // namespace tirel::test
